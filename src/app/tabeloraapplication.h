#pragma once

#include "mensagens.h"
#include "relatoriodeerros.h"

#include <QApplication>
#include <QTranslator>

// The application object. Every exception that escapes an event, show, creation or timer
// handler ends here and goes to the general error report; the program then goes on.
class TabeloraApplication : public QApplication {
    Q_OBJECT
public:
    // Settings that must be made before the application object exists.
    static void prepararAmbiente();

    TabeloraApplication(int& argc, char** argv);

    Mensagens& mensagens() { return *mensagens_; }
    // Tests answer the boxes themselves.
    void setMensagens(Mensagens& mensagens);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void carregarTraducoes();

    MensagensNaTela naTela_;
    Mensagens* mensagens_ = &naTela_;
    RelatorioDeErros relatorio_;
    QTranslator traducaoDoQt_;
};
