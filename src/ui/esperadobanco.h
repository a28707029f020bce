#pragma once

#include "espera.h"

#include <QCoreApplication>

// Waits for a statement held on the server with the windows painted: a wait cursor at once and,
// after a moment, a small window "Aguardando o banco de dados…" whose Cancelar asks the server
// to end the statement. Meanwhile the user's input reaches no other window, so nothing else can
// be started on the busy connection.
class EsperaDoBanco : public Espera {
    Q_DECLARE_TR_FUNCTIONS(EsperaDoBanco)
public:
    static constexpr int kAntesDoAvisoMs = 2000;

    // `texto` says what the server is doing; by default, that the program waits for it.
    explicit EsperaDoBanco(QString texto = {});

    void aguardar(const std::function<void()>& trabalho,
                  const std::function<void()>& cancelar) override;

private:
    QString texto_;
};
