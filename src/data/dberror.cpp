/*
 * Builds the data layer's errors: the user's text and the server's message are joined for what(),
 * and a lost link is recognised from the server code alone.
 */
#include "dberror.h"

#include "codigosdoservidor.h"

#include <QCoreApplication>

namespace {

// What a window shows: the statement is for the log, never for the user's eyes.
QString fullText(const QString& userText, const QString& serverMessage)
{
    QString text = userText;
    if (!serverMessage.isEmpty())
        text += QLatin1Char('\n') + serverMessage;
    return text;
}

}  // namespace

// The joined text is made from the parameters, since the base is initialised before the members;
// what() holds it as UTF-8.
DbError::DbError(const QString& userText, const QString& serverMessage, unsigned serverCode,
                 const QString& statement)
    : std::runtime_error(fullText(userText, serverMessage).toStdString()),
      userText_(userText),
      serverMessage_(serverMessage),
      serverCode_(serverCode),
      statement_(statement)
{
}

bool DbError::connectionLost() const
{
    return ligacaoPerdida(serverCode_);
}

void respostaInesperada(const QString& statement)
{
    throw DbError(
        QCoreApplication::translate("DbError", "O servidor respondeu de forma inesperada."), {},
        codigo::kRespostaInesperada, statement);
}
