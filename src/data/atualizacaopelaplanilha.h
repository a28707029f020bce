#pragma once

#include "campo.h"
#include "linhasguardadas.h"
#include "valores.h"

#include <QCoreApplication>
#include <QString>
#include <vector>

class Connection;
class Importacao;

// The lines of a checked file set against the records of the table by one unique field: each
// line is new (no record holds its value), changes the record that holds it (field by field,
// before and after), or is equal to it. A line whose value an earlier line of the file already
// gave is refused: the file would change the same record twice. Values are compared as the
// field reads them, so a CPF written with or without its points matches the record.
class AtualizacaoPelaPlanilha {
    Q_DECLARE_TR_FUNCTIONS(AtualizacaoPelaPlanilha)
public:
    struct Mudanca {
        int campo = 0;  // among the file's included fields (Importacao::camposConferidos)
        BoundValue antes;
        BoundValue depois;
    };
    struct Alterado {
        BoundValue chave;
        int linha = 0;   // of the file
        int indice = 0;  // among the valid lines read
        std::vector<Mudanca> mudancas;
        // The matched field as the record held it: a record another user gave another value
        // since is no longer the one the line names.
        BoundValue casado;
    };
    struct Recusado {
        int linha = 0;
        QString motivo;
    };

    // `campo`: the unique field matched, among the file's included fields.
    AtualizacaoPelaPlanilha(const Importacao& importacao, int campo);

    // Reads the table's records (the key and the included fields) and sorts the lines.
    void comparar(Connection& conexao, const QString& tabela);

    int campo() const { return campo_; }
    const std::vector<Campo>& campos() const { return campos_; }
    const QString& colunaChave() const { return colunaChave_; }
    // The valid lines read, each with one value per included field.
    const std::vector<std::vector<BoundValue>>& linhas() const { return linhas_; }
    const std::vector<int>& origens() const { return origens_; }
    const std::vector<int>& novos() const { return novos_; }  // indices into `linhas`
    const std::vector<Alterado>& alterados() const { return alterados_; }
    int iguais() const { return iguais_; }
    // The lines refused here; those the fields refused are the import's own.
    const std::vector<Recusado>& recusados() const { return recusados_; }

    // Whether two values of the field are the same value as it keeps them.
    static bool mesmoValor(const Campo& campo, const BoundValue& a, const BoundValue& b);

private:
    const Importacao& importacao_;
    int campo_;
    std::vector<Campo> campos_;
    QString colunaChave_;
    std::vector<std::vector<BoundValue>> linhas_;
    std::vector<int> origens_;
    std::vector<int> novos_;
    std::vector<Alterado> alterados_;
    int iguais_ = 0;
    std::vector<Recusado> recusados_;
};
