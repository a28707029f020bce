#pragma once

#include "espera.h"

#include <QCoreApplication>
#include <atomic>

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

    // A long piece of work that counts its way to `total`: the window comes after `antesMs`
    // and its bar follows `feito`.
    void mostrarProgresso(const std::atomic<qint64>* feito, qint64 total, int antesMs);

    void aguardar(const std::function<void()>& trabalho,
                  const std::function<void()>& cancelar) override;

private:
    QString texto_;
    const std::atomic<qint64>* feito_ = nullptr;
    qint64 total_ = 0;
    int antesMs_ = kAntesDoAvisoMs;
};
