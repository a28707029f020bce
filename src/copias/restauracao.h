#pragma once

#include "arquivodecopia.h"
#include "copiadobanco.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

class Connection;
class Espera;
class PastaDeCopias;

// Bringing tables of a copy back. Each table chosen is built beside the live ones under a name
// of its own, from the copy's statements (only its structure and its rows: nothing else in a
// file is run), and all of them take their places at the end in one RENAME, which the server
// makes wholly or not at all: a failure, a Cancelar or a server killed before it leaves every
// cadastro as it was. A copy of the current state is made before anything is replaced.

// A table of the copy, beside the one of its name in the database now, if any.
struct TabelaParaRestaurar {
    TabelaNaCopia naCopia;
    std::optional<qint64> registrosAgora;  // nothing when the database has no table of that name
};

struct PrevisaoDaRestauracao {
    QString arquivo;
    ResumoDaCopia resumo;
    QList<TabelaParaRestaurar> tabelas;
    QStringList existentes;  // every table of the database now
};

// Checks the copy whole, then compares its tables with the database's that `principal`
// reaches, behind `espera`; `lidos` counts the file's bytes read. Raises DbError.
PrevisaoDaRestauracao preverRestauracao(Connection& principal, const QString& arquivo,
                                        Espera* espera, std::atomic<qint64>* lidos = nullptr);

// A table of the copy to bring back, and the name it takes: its own (replacing the table of
// that name, when there is one) or another that no table has.
struct Restaurada {
    QString tabela;
    QString destino;
};

struct RestauracaoFeita {
    qint64 registros = 0;
    std::optional<CopiaFeita> copiaAntes;  // of what was replaced
};

// Brings `tabelas` of the copy back, on links of their own behind `espera`, whose Cancelar
// stops it with nothing changed; `aoAvancar` is told, from the waiting thread, how far it went,
// from 0 to 1000. Raises DbError (CopiaCancelada when the user cancelled), saying whether
// anything changed.
RestauracaoFeita restaurar(Connection& principal, const QString& arquivo,
                           const QList<Restaurada>& tabelas, const PastaDeCopias& pasta,
                           Espera* espera,
                           const std::function<void(qint64 porMil)>& aoAvancar = {});

// Drops the tables that a restore cut short left beside the live ones (the program or the
// server killed), unless a restore is running on the server now.
void limparRestauracaoInterrompida(Connection& conexao);

// The name of a table built, or set aside, by a restore: a name no typed name folds into.
bool ehDaRestauracao(const QString& tabela);
