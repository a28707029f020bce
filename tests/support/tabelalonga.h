#pragma once

#include "alteracaodetabela.h"
#include "connection.h"
#include "estrutura.h"

// A cadastro of 300,000 records, and the change of its field Codigo, a text of digits, into a
// Número Inteiro: a change that takes the server long enough to be caught running.
inline AlteracaoPedida tabelaLonga(Connection& conexao, const QString& nome)
{
    conexao.execute(QStringLiteral("CREATE TABLE tabelora.%1 (`index` BIGINT AUTO_INCREMENT "
                                   "PRIMARY KEY, Nome VARCHAR(255), Codigo VARCHAR(255)) "
                                   "ENGINE=InnoDB")
                        .arg(nome));
    conexao.execute(QStringLiteral("INSERT INTO tabelora.%1 (Nome, Codigo) SELECT CONCAT('nome ', "
                                   "seq), seq FROM seq_1_to_300000")
                        .arg(nome));
    return {nome,
            nome,
            LerEstrutura(conexao, nome),
            {{QStringLiteral("Nome"), QStringLiteral("Nome"), TipoDeCampo::Texto},
             {QStringLiteral("Codigo"), QStringLiteral("Codigo"), TipoDeCampo::Inteiro}},
            {}};
}

// Whether the server that `olhando` reaches runs the change's ALTER TABLE now.
inline bool alteracaoEmCurso(Connection& olhando)
{
    return olhando.select(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                         "WHERE INFO LIKE '%ALTER TABLE%CHANGE COLUMN%' AND ID <> "
                                         "CONNECTION_ID()"),
                          {})[0][0] != QByteArray("0");
}
