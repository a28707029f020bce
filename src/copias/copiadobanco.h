#pragma once

#include "arquivodecopia.h"

#include "dberror.h"

#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>

class Connection;
class Espera;
class PastaDeCopias;

// The user cancelled the copy; nothing of it was kept.
class CopiaCancelada : public DbError {
public:
    using DbError::DbError;
};

// How far a copy has gone, told from the thread that makes it.
struct AvancoDaCopia {
    int tabela = 0;  // the table being read, counted from 0
    int tabelas = 0;
    qint64 linhas = 0;           // the rows read so far, of every table
    qint64 linhasPrevistas = 0;  // the server's estimate of them all
};

struct CopiaFeita {
    QString arquivo;
    ResumoDaCopia resumo;
    qint64 tamanho = 0;
};

// Copies the whole database `tabelora` that `ligacao` reaches (a link of its own, which the
// copy leaves in a session of its own) into a new file of `pasta`, named for `quando`, or the
// next second free. Every table is read in one snapshot, as committed when the copy starts,
// holding no row: other users go on writing meanwhile. The file is written beside its final
// name, made to reach the disk, read back and checked, and only then renamed: a copy that
// stopped for any reason leaves no file that could be taken for one. `aoAvancar` is told after
// every block of rows; `cancelado` stops the copy between two. Raises DbError with what the
// user is told.
CopiaFeita copiarBanco(Connection& ligacao, const PastaDeCopias& pasta, TipoDeCopia tipo,
                       const QDateTime& quando,
                       const std::function<void(const AvancoDaCopia&)>& aoAvancar = {},
                       const std::atomic<bool>* cancelado = nullptr);

// A copy made now on a link of its own to the server that `principal` reaches, waited for
// behind `espera`, whose Cancelar stops it (raising CopiaCancelada); `porMil` follows it from 0
// to 1000.
CopiaFeita fazerCopia(Connection& principal, const PastaDeCopias& pasta, TipoDeCopia tipo,
                      Espera* espera, std::atomic<qint64>* porMil = nullptr);

// What keeps this user from copying every table, in the user's words; empty when nothing does.
QString motivoParaNaoCopiar(Connection& ligacao);
