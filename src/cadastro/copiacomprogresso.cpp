#include "copiacomprogresso.h"

#include "esperadobanco.h"

#include <QCoreApplication>

CopiaFeita CopiarComProgresso(Connection& principal, const PastaDeCopias& pasta, TipoDeCopia tipo)
{
    EsperaDoBanco espera(
        QCoreApplication::translate("CopiarComProgresso", "Fazendo a cópia de segurança…"));
    std::atomic<qint64> porMil = 0;
    // A copy takes seconds: its window comes almost at once.
    espera.mostrarProgresso(&porMil, 1000, 300);
    return fazerCopia(principal, pasta, tipo, &espera, &porMil);
}
