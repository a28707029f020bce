#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

// Results that follow what the user types: the work for a text starts once the keys pause
// (about 150 ms), and the answer for a text is shown only while no key came after it. A key
// typed while a search is still running makes that search's answer stale, whatever order the
// answers arrive in, so an older text's result never replaces a newer one's.
//
// Use: connect the box's textEdited to digitado(); do the work in a slot of pedido(texto, vez),
// on the window's thread or started from it; before showing its answer, ask atual(vez) and drop
// the answer when it is false. Enter (or a button) calls agora() to run at once. A work that
// runs on another thread may also watch atual(vez) to give up early; atual() is only to be asked
// on the window's thread (hand the check back to it through a queued call).
//
//     connect(caixa, &QLineEdit::textEdited, &seguir, &SeguirDigitacao::digitado);
//     connect(&seguir, &SeguirDigitacao::pedido, this, [this](const QString& t, uint64_t vez) {
//         auto resultado = procurar(t);     // or start it, and come back with vez
//         if (seguir.atual(vez))
//             mostrar(resultado);
//     });
class SeguirDigitacao : public QObject {
    Q_OBJECT
public:
    static constexpr int kPausaMs = 150;

    explicit SeguirDigitacao(QObject* parent = nullptr, int pausaMs = kPausaMs);

    // The pause after the last key; none: the request goes out as soon as the keys are handled.
    void setPausa(int ms) { pausa_.setInterval(ms); }
    // Whether the answer of the request `vez` is still wanted: no text came after it.
    bool atual(uint64_t vez) const { return vez == vez_; }

public Q_SLOTS:
    // The text as it stands after a key: what was asked before is stale from now on, and the
    // request for this text goes out when the keys pause.
    void digitado(const QString& texto);
    // The request for `texto` at once, without waiting for a pause.
    void agora(const QString& texto);
    // Nothing pending, and every answer asked for stale: the text was put aside.
    void esquecer();

Q_SIGNALS:
    void pedido(const QString& texto, uint64_t vez);

private:
    QTimer pausa_;
    QString texto_;
    uint64_t vez_ = 0;
};
