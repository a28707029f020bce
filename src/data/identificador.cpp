/*
 * Writes names and texts as SQL tokens, escaping the characters that would end them early.
 */
#include "identificador.h"

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    // Done before the wrapping, or the outer backquotes would be doubled too: a`b becomes `a``b`.
    quoted.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString quoteText(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == u'\\' || c == u'\'')
            quoted += QLatin1Char('\\');
        if (c == QChar(0))
            quoted += QLatin1String("\\0");
        else
            quoted += c;
    }
    return quoted + QLatin1Char('\'');
}
