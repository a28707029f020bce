#pragma once

#include "campo.h"
#include "coluna.h"
#include "edicaodoregistro.h"
#include "valores.h"

#include <QString>
#include <optional>
#include <vector>

// A table's fields and every row, as one consistent whole.
struct TabelaLida {
    std::vector<Campo> campos;
    std::vector<Coluna> colunas;
};

// The record being saved or deleted, as the records in memory hold it.
struct RegistroEmGravacao {
    uint32_t linha = 0;  // which record: a write still pending is told by it
    // Its fields, as the records show them: their labels name them to the user.
    const std::vector<Campo>* campos = nullptr;
    BoundRow guardado;  // each field's stored value, in the server's text form
    EdicaoDoRegistro edicao;
    bool novo = false;  // not yet on the server
    // Set when the writing found on the server other values than `guardado` held (another
    // user's change, the row as written): the record shows them from then on.
    bool releu = false;
};

// Values that a write sent: the field's position and its server text (none: NULL).
using ValoresEscritos = std::vector<std::pair<int, BoundValue>>;

// What became of a write whose outcome was not known.
struct PendenteResolvido {
    std::optional<uint32_t> linha;  // none when the records were read again since
    bool gravado = false;           // it is on the server; otherwise nothing of it is
    bool exclusao = false;
    // Of a record written: the row as the server holds it, when it could be read; otherwise
    // the values written, which are what it holds.
    std::optional<BoundRow> relida;
    ValoresEscritos escritos;
};

// Where the records in memory come from and go to: a table on the server. Reads raise DbError
// and leave nothing half done; writes send each change at most once and bring the record to
// what the server holds.
class FonteDeRegistros {
public:
    virtual ~FonteDeRegistros() = default;

    // Reads `tabela` whole, forgetting the table read before.
    virtual TabelaLida ler(const QString& tabela) = 0;
    // Reads the same table again; raises DbError, and keeps what it knew, when another client
    // changed its columns or made it anew meanwhile: nothing can then be written until it is
    // read as another.
    virtual TabelaLida reler() = 0;
    virtual void fechar() = 0;
    // Raises DbError when another client changed the table since it was read: nothing is
    // written into it then.
    virtual void exigirMesmaEstrutura() const = 0;

    enum class Desfecho { Gravado, Descartado };
    // Writes the new record or the changes typed into it. Gravado: `registro` holds the row as
    // the server does now and no edit; Descartado: the user gave up a record that another user
    // deleted. Raises DbError when nothing was written, or when the outcome is not known (the
    // write is then pending).
    virtual Desfecho gravar(RegistroEmGravacao& registro) = 0;
    // Deletes the record; raises DbError when it was not deleted, or it is not known.
    virtual void excluir(RegistroEmGravacao& registro) = 0;

    virtual bool temPendente() const = 0;
    // Learns what became of the pending write; nothing when none was pending. Raises DbError
    // while it cannot be known.
    virtual std::optional<PendenteResolvido> resolverPendente() = 0;
    // The user gave up the record: a write of it still pending is left as the server holds it.
    virtual void esquecerPendente(uint32_t linha) = 0;
};
