#pragma once

#include "mensagens.h"
#include "relatoriodeerros.h"

#include <QApplication>
#include <QTranslator>

// Installs the translations of a language ("pt_BR" or "en") in the running application: the
// program's texts and Qt's own. Returns the language installed.
QString instalarIdioma(const QString& idioma, QTranslator& doPrograma, QTranslator& doQt);
// The language the user chose last; empty when none was.
QString idiomaSalvo();

// The application object. Handlers run inside the guard, which hands their errors to the general
// error report; an exception that a handler let escape all the same is caught here as a last
// resort, reported the same way and counted, since it has unwound through Qt.
class TabeloraApplication : public QApplication {
    Q_OBJECT
public:
    // Settings that must be made before the application object exists.
    static void prepararAmbiente();

    TabeloraApplication(int& argc, char** argv);

    Mensagens& mensagens() { return *mensagens_; }
    // Tests answer the boxes themselves.
    void setMensagens(Mensagens& mensagens);

    // The language the windows speak: "pt_BR" (the default) or "en", with Qt's own dialogs in
    // the same language. Every open window retranslates itself; values keep the Brazilian rules
    // either way. The choice is not kept here: see salvarIdioma.
    void setIdioma(const QString& idioma);
    const QString& idioma() const { return idioma_; }
    // Chooses the language and keeps the choice for the next start.
    void salvarIdioma(const QString& idioma);

    bool notify(QObject* receiver, QEvent* event) override;
    // Exceptions that reached the event loop past every guard.
    int excecoesSemGuarda() const { return excecoesSemGuarda_; }

private:
    MensagensNaTela naTela_;
    Mensagens* mensagens_ = &naTela_;
    RelatorioDeErros relatorio_;
    QTranslator traducaoDoQt_;
    QTranslator traducao_;  // the program's own texts, in English
    QString idioma_;
    int excecoesSemGuarda_ = 0;
};
