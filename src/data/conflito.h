#pragma once

#include "dberror.h"

#include <QString>
#include <functional>
#include <vector>

// Another user changed or deleted the record that this user is saving or deleting.
struct Conflito {
    enum class Tipo {
        Alterado,                // fields this user changed were changed on the server meanwhile
        Excluido,                // the record was deleted on the server
        AlteradoAntesDeExcluir,  // the record to delete was changed on the server meanwhile
    };
    struct Campo {
        QString nome;
        QString lido;      // as this user read it
        QString atual;     // as the server holds it now
        QString digitado;  // as this user typed it (empty when deleting)
    };
    Tipo tipo = Tipo::Alterado;
    std::vector<Campo> campos;
};

// What the user chose to do with a conflict.
enum class Decisao {
    ManterMinhas,    // write this user's values over, now knowingly (delete anyway)
    UsarAtuais,      // drop this user's change of the conflicting fields
    Cancelar,        // stay in editing, nothing written
    GravarComoNovo,  // save the deleted record again as a new one
    Descartar,       // drop the change of the deleted record
};

using ResolvedorDeConflito = std::function<Decisao(const Conflito&)>;

// Raised when there is no one to ask: nothing was written.
class ConflitoDeEdicao : public DbError {
public:
    explicit ConflitoDeEdicao(const QString& texto, Conflito conflito)
        : DbError(texto), conflito_(std::move(conflito))
    {
    }
    const Conflito& conflito() const { return conflito_; }

private:
    Conflito conflito_;
};
