/*
 * Strips and shortens a name for a workbook's sheet, with a fallback when nothing is left.
 */
#include "escritadeplanilha.h"

QString nomeDeFolha(const QString& nome)
{
    QString feito;
    for (const QChar c : nome)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            feito += c;
    // Cut first and trimmed after, so that a space left at the cut goes too.
    feito = feito.left(31).trimmed();
    return feito.isEmpty() ? QStringLiteral("Registros") : feito;
}
