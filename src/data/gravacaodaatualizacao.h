#pragma once

#include "valores.h"

#include <QString>
#include <atomic>
#include <utility>
#include <vector>

class AtualizacaoPelaPlanilha;
class Connection;
class Espera;

// What of a file compared with the records is written.
enum class GravarDaPlanilha { Tudo, SoNovos, SoAlteracoes };

// What an update from a file wrote: the new records, and each record changed by its key with
// the values it held before, field by field, so that the whole update can be undone.
struct AtualizacaoGravada {
    struct Alterado {
        BoundValue chave;
        std::vector<std::pair<QString, BoundValue>> antes;  // field name, value before
    };
    int novos = 0;
    std::vector<Alterado> alterados;
};

// Writes the lines of `comparada` that `oQue` names, on a link of its own behind `espera`, in
// one transaction: all of them or none. A record that another user changed or deleted since
// the comparison is never written over: nothing is written, and the error names its lines.
// `feitos` counts the records written. Raises DbError, whose text says whether nothing was
// written, the user cancelled, or it cannot be known.
AtualizacaoGravada gravarAtualizacao(const AtualizacaoPelaPlanilha& comparada,
                                     GravarDaPlanilha oQue, Connection& conexao,
                                     const QString& tabela, Espera* espera,
                                     std::atomic<qint64>& feitos);
