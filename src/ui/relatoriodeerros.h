#pragma once

#include <QObject>
#include <QStringList>

#include <exception>

class DbError;
class Mensagens;

// The error's text as the report shows it: a full stop is appended when the last character's
// code is above that of the full stop (so after a letter, a digit, a colon or a question mark,
// but not after a full stop, a closing parenthesis, an exclamation mark or a blank).
QString comPontoFinal(const QString& texto);

// A statement as the log keeps it: one longer than kCaracteresNoRegistro characters (an
// import's, thousands of values long) is cut there, and its whole length noted.
inline constexpr qsizetype kCaracteresNoRegistro = 2000;
QString comandoParaORegistro(const QString& comando);

// Writes the statement that failed to the program's log (the error output); windows never show it.
void registrarComando(const DbError& erro);

// The text a window shows for an error: for the data layer's, the user's text and the server's
// message, with the statement written to the log.
QString textoParaOUsuario(const std::exception& erro);

// The general error report. Errors arrive from deep inside event handling; each is shown later,
// from the event loop, once the failing handler has unwound. One box is shown at a time, and a
// text already shown or waiting is not queued again, so a handler that keeps failing cannot bury
// the user under boxes.
class RelatorioDeErros : public QObject {
    Q_OBJECT
public:
    // The report made last is the program's general one, until it ends.
    RelatorioDeErros(Mensagens& mensagens, QString titulo, QObject* parent = nullptr);
    ~RelatorioDeErros() override;

    // Hands the text to the general report; without one, it is written to the error output.
    static void relatarGeral(const QString& texto);

    void setMensagens(Mensagens& mensagens) { mensagens_ = &mensagens; }
    void relatar(const QString& texto);

private:
    void mostrarProximo();

    Mensagens* mensagens_;
    QString titulo_;
    QStringList pendentes_;
    QString mostrando_;
    bool aberto_ = false;
};
