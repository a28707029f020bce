/*
 * Fills a database with a fixed set of tables and rows, and turns a database into text that a test
 * can compare before and after a copy. `criarTabelas` runs the statements of `kTabelas`, then
 * those of `kRegistros`, which need the tables in place. `banco` calls `conteudo` for each table
 * the connection names. The statements name no schema while the catalogue queries name `tabelora`,
 * so the connection must have that database as its current one.
 */
#pragma once

#include "bancodeteste.h"
#include "connection.h"
#include "identificador.h"

#include <QMap>
#include <QStringList>

// Every table a copy must bring back as it was: each type a cadastro has or another tool may
// give a column, the values at their limits and the awkward ones, comments on the table and its
// columns, an invisible and a generated column, a history kept by the server in partitions of
// its own, and a table with no rows whose next key is not the first.
inline const char* const kTabelas[] = {
    "CREATE TABLE `Tipos` (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Texto VARCHAR(255) COMMENT 'tipo=texto; nome=\"Observações\"\\nsegunda linha', "
    "Inteiro INT(11), Valor DECIMAL(18,2), Dia DATE, Hora TIME, Grande BIGINT, "
    "Moeda DECIMAL(15,2), Percentual DECIMAL(9,4), SimNao TINYINT(1), Longo LONGTEXT, "
    "Cpf CHAR(11), Bytes VARBINARY(300), Figura LONGBLOB, Real_ DOUBLE, Curto FLOAT, "
    "Momento DATETIME(6), Carimbo TIMESTAMP(6) NULL DEFAULT NULL, "
    "Opcao ENUM('a','b é','c''d'), Conjunto SET('x','y'), Bits BIT(10), Ano YEAR, "
    "Antigo VARCHAR(20) CHARACTER SET latin1, Documento JSON, Quem VARCHAR(40) INVISIBLE, "
    "Dobro BIGINT AS (Inteiro * 2) VIRTUAL) ENGINE=InnoDB AUTO_INCREMENT=1000 "
    "COMMENT='Tipos – com acentos, \"aspas\" e ''apóstrofos'''",
    "CREATE TABLE Historico (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(50) "
    "COMMENT 'tipo=texto', Quem VARCHAR(40) INVISIBLE) COMMENT='Cadastro com histórico' "
    "WITH SYSTEM VERSIONING PARTITION BY SYSTEM_TIME (PARTITION antigas HISTORY, PARTITION "
    "atuais CURRENT)",
    "CREATE TABLE `Preços ``2024``` (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome "
    "VARCHAR(10)) AUTO_INCREMENT=77",
};

// The order matters: the SET governs the statements after it, and the UPDATE and DELETE turn
// inserted rows into history. Historico ends with three versions, 'Ana' and 'Bia' closed and 'Ana
// Maria' current. The keys given to Tipos stop at 4, so its next key stays 1000. 16777217 is 2^24
// + 1, the first whole number a FLOAT cannot hold exactly.
inline const char* const kRegistros[] = {
    "SET SESSION sql_mode = ''",  // zero dates, as an old server or another tool left them
    "INSERT INTO Tipos (`index`) VALUES (1)",
    "INSERT INTO Tipos (`index`, Texto, Inteiro, Valor, Dia, Hora, Grande, Moeda, Percentual, "
    "SimNao, Longo, Cpf, Bytes, Figura, Real_, Curto, Momento, Carimbo, Opcao, Conjunto, Bits, "
    "Ano, Antigo, Documento, Quem) VALUES (2, 'João \"Zé\" d''Ávila\\n\\tlinha 2\\r\\n\\\\fim "
    "😀 \\0 \\Z', -2147483648, 9999999999999999.99, '1000-01-01', '-838:59:59', "
    "-9223372036854775808, -9999999999999.99, 0.0001, 0, REPEAT('ç😀\\n', 20000), "
    "'12345678909', UNHEX('000102030405060708090A0B0C0D0E0F7F80FEFF'), '', 0.1, 16777217, "
    "'2024-02-29 23:59:59.999999', '1970-01-01 00:00:01.000000', 'c''d', 'x,y', b'1010101010', "
    "1901, 'ação', '{\"a\": \"ç\\\\n\"}', 'ana@pc')",
    "INSERT INTO Tipos (`index`, Texto, Inteiro, Valor, Dia, Hora, Grande, Real_, Curto, "
    "Momento, Carimbo, Opcao, Bits, Ano) VALUES (3, '', 2147483647, -9999999999999999.99, "
    "'0000-00-00', '838:59:59', 9223372036854775807, 1e308, -3.4e38, '0000-00-00 00:00:00', "
    "'2038-01-19 03:14:07.999999', 'b é', b'0', 2155)",
    "INSERT INTO Tipos (`index`, Texto, Dia, Real_, Bytes) VALUES (4, REPEAT('😀', 255), "
    "'9999-12-31', 1/3, '')",
    "INSERT INTO Historico (Nome, Quem) VALUES ('Ana', 'ana@pc'), ('Bia', 'ana@pc')",
    "UPDATE Historico SET Nome = 'Ana Maria', Quem = 'bia@note' WHERE `index` = 1",
    "DELETE FROM Historico WHERE `index` = 2",
};

// A table's structure and every version of every row, each value as its bytes.
inline QStringList conteudo(Connection& conexao, const QString& tabela)
{
    // The statement carries the table's AUTO_INCREMENT, so the next key is compared even when
    // there are no rows and this is the only entry.
    QStringList linhas{
        conexao.select(QStringLiteral("SHOW CREATE TABLE ") + quoteIdentifier(tabela), {})[0][1]
            .value_or(QByteArray())};
    const bool versionada =
        conexao
            .select(QStringLiteral("SELECT TABLE_TYPE FROM information_schema.TABLES WHERE "
                                   "TABLE_SCHEMA = 'tabelora' AND TABLE_NAME = ?"),
                    {tabela.toUtf8()})[0][0]
            .value_or(QByteArray()) == "SYSTEM VERSIONED";
    QStringList colunas;
    // Columns are named one by one because SELECT * leaves out invisible ones, such as Quem.
    for (const BoundRow& c :
         conexao.select(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                       "TABLE_SCHEMA = 'tabelora' AND TABLE_NAME = ? ORDER BY "
                                       "ORDINAL_POSITION"),
                        {tabela.toUtf8()}))
        colunas.append(quoteIdentifier(QString::fromUtf8(*c[0])));
    // The server adds these two without listing them among the columns; they tell the versions of
    // a row apart.
    if (versionada)
        colunas += {QStringLiteral("ROW_START"), QStringLiteral("ROW_END")};
    // Sorting by every position keeps storage order out of the result: Historico has three columns
    // and two period ones, so it gets "1,2,3,4,5".
    QStringList ordem;
    for (qsizetype i = 1; i <= colunas.size(); ++i)
        ordem.append(QString::number(i));
    // TIMESTAMP values are read in the session's zone, so a fixed one makes two connections agree.
    // It stays set afterwards.
    conexao.execute(QStringLiteral("SET SESSION time_zone = '+00:00'"));
    for (const BoundRow& linha :
         conexao.select(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                            .arg(colunas.join(u','), quoteIdentifier(tabela),
                                 versionada ? QStringLiteral(" FOR SYSTEM_TIME ALL") : QString(),
                                 ordem.join(u',')),
                        {})) {
        // 'Ana' becomes 416e61 and an empty text becomes nothing. Neither NULL nor the bar can be
        // mistaken for hex digits.
        QStringList valores;
        for (const BoundValue& valor : linha)
            valores.append(valor ? QString::fromLatin1(valor->toHex()) : QStringLiteral("NULL"));
        linhas.append(valores.join(u'|'));
    }
    return linhas;
}

// Keyed by table name, so a table missing from one side makes two maps differ.
inline QMap<QString, QStringList> banco(Connection& conexao)
{
    QMap<QString, QStringList> tabelas;
    for (const QString& tabela : conexao.tableNames())
        tabelas.insert(tabela, conteudo(conexao, tabela));
    return tabelas;
}

inline void criarTabelas(Connection& conexao)
{
    esvaziarBanco(conexao);
    for (const char* comando : kTabelas)
        conexao.execute(QString::fromUtf8(comando));
    for (const char* comando : kRegistros)
        conexao.execute(QString::fromUtf8(comando));
    // DEFAULT takes the server's global mode, not whatever this session had before.
    conexao.execute(QStringLiteral("SET SESSION sql_mode = DEFAULT"));
}
