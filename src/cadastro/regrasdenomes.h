#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The designer's rules for names: why a typed name cannot become the name of a cadastro or of
// its fields. The server compares names without regard to case or accents, so names are
// checked both as typed and as they will reach it; a reader compares them by their look, so
// names that look alike are refused too (see NomesParecidos). Each answer is what the user is
// told; none means the names can be used.
class RegrasDeNomes {
    Q_DECLARE_TR_FUNCTIONS(RegrasDeNomes)
public:
    // A cadastro's name, as typed: empty or too long.
    static QString recusaDoNome(const QString& digitado);
    // The folded name `cadastro` clashes with an existing one other than `proprio`: the server
    // may take names that differ only in case for the same table.
    static QString recusaDeNomeExistente(const QString& cadastro, const QStringList& existentes,
                                         const QString& proprio = {});

    // A field as the designer's line holds it.
    struct CampoDigitado {
        QString nome;
        bool temTipo = false;
    };
    struct Recusa {
        QString texto;
        bool repetidos = false;  // names that clash, told as an error
    };
    // The fields of a cadastro, as typed; `chave` is the key column of a cadastro being changed.
    static std::optional<Recusa> recusaDosCampos(const QList<CampoDigitado>& campos,
                                                 const QString& chave = {});
};
