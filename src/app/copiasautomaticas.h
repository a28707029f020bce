#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class Connection;
class Mensagens;

// The copies the program makes on its own, into the copies' folder: one when the program ends,
// and one a day while it runs for long, whenever the last automatic copy is a day old; the
// folder then keeps the last 7 daily, 4 weekly and 12 monthly ones. On the private database
// they are made unless the user turned them off; on a network server only when the user turned
// them on. A copy that cannot be made (the folder missing or full) is said, never skipped in
// silence.
class CopiasAutomaticas : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervaloMs = 60 * 60 * 1000;

    // `particular` tells whether the program works on its private database now.
    CopiasAutomaticas(Connection& principal, std::function<bool()> particular, Mensagens& mensagens,
                      QObject* parent = nullptr);

    // At the program's end.
    void aoEncerrar();
    // The day's copy, when the last automatic one was made a day or more before `agora` and no
    // attempt was made since then. Waits while a window is open over the main one.
    void seForODia(const QDateTime& agora);

private:
    bool ligadas() const;
    void copiar();

    Connection& principal_;
    std::function<bool()> particular_;
    Mensagens& mensagens_;
    QTimer relogio_;
    std::optional<QDateTime> ultimaTentativa_;
};
