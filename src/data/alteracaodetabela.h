#pragma once

#include "estrutura.h"

#include <QHash>
#include <QString>

class Connection;
class Espera;

// A change of a cadastro's structure as the user confirmed it in the designer.
struct AlteracaoPedida {
    QString cadastro;
    QString novoNome;
    Estrutura antes;  // what the change was made from
    QList<CampoEditado> depois;
    // For each column dropped, how many values the user agreed to lose with it.
    QHash<QString, qint64> perdasAceitas;
    QString novoNomeDigitado = {};  // the name as the user typed it; empty: as it was
};

// Makes the change without locking the table, so that no server of a cluster waits on this
// program: the columns whose values the change converts or drops are first taken out of every
// other writer's reach, under a name of their own (another user's save that names them is
// refused as a change of the structure); their values are then checked again, and the change
// is one ALTER TABLE, which the server applies wholly or not at all. A value that another user
// saved since the checks the user saw, and that would not convert, or a count of values to be
// lost that grew, leaves the table as it was and raises DbError that says so; as do a failure,
// columns changed by another client, and the user's Cancelar.
// On a cluster a change that began runs on every node and cannot be stopped: the user's
// Cancelar then waits for its end, and the change is made all the same.
enum class AlteracaoFeita { Normalmente, ApesarDoCancelamento };
AlteracaoFeita AlterarTabela(Connection& conexao, const AlteracaoPedida& pedida, Espera* espera);

// Gives the columns of a change that was interrupted (the program or the link gone in the
// middle) their names back; their values were never touched.
void RestaurarAlteracaoInterrompida(Connection& conexao, const QString& cadastro);
