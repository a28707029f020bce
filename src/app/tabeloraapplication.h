#pragma once

#include "mensagens.h"
#include "relatoriodeerros.h"

#include <QApplication>
#include <QTranslator>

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

    bool notify(QObject* receiver, QEvent* event) override;
    // Exceptions that reached the event loop past every guard.
    int excecoesSemGuarda() const { return excecoesSemGuarda_; }

private:
    void carregarTraducoes();

    MensagensNaTela naTela_;
    Mensagens* mensagens_ = &naTela_;
    RelatorioDeErros relatorio_;
    QTranslator traducaoDoQt_;
    int excecoesSemGuarda_ = 0;
};
