#pragma once

#include <QDateTime>
#include <QList>

// How many automatic copies stay: the last copy of each of the last `diarias` days that have
// one, of each of the last `semanais` weeks (Monday to Sunday) and of the last `mensais`
// months. A copy may be kept for more than one of them; every other copy goes.
struct Retencao {
    int diarias = 7;
    int semanais = 4;
    int mensais = 12;
};

// For each copy made at `quando` (in any order), whether it stays.
QList<bool> copiasQueFicam(const QList<QDateTime>& quando, const Retencao& retencao = {});
