#include "dberror.h"

#include <QCoreApplication>

namespace {

QString fullText(const QString& userText, const QString& serverMessage, const QString& statement)
{
    QString text = userText;
    if (!serverMessage.isEmpty())
        text += QLatin1Char('\n') + serverMessage;
    if (!statement.isEmpty())
        text += QLatin1Char('\n') +
                QCoreApplication::translate("DbError", "Comando: %1").arg(statement);
    return text;
}

}  // namespace

DbError::DbError(const QString& userText, const QString& serverMessage, unsigned serverCode,
                 const QString& statement)
    : std::runtime_error(fullText(userText, serverMessage, statement).toStdString()),
      userText_(userText),
      serverMessage_(serverMessage),
      serverCode_(serverCode),
      statement_(statement)
{
}

bool DbError::connectionLost() const
{
    constexpr unsigned kServerGoneAway = 2006;
    constexpr unsigned kLostConnection = 2013;
    constexpr unsigned kConnectionKilled = 1927;
    return serverCode_ == kServerGoneAway || serverCode_ == kLostConnection ||
           serverCode_ == kConnectionKilled;
}
