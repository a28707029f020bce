/*
 * Builds and runs the SQL that makes a table versioned and that reads, restores and purges its
 * past rows. The private helpers write pieces of statement text shared by the queries;
 * colunasDaVersao fixes a column order that versoesLidas reads back by position, so the two must
 * change together. Names are spliced in through quoteIdentifier, while keys and moments travel as
 * bound parameters. The two restoring functions open their own transaction on the caller's
 * connection and close that connection on an error. Who wrote comes from the session variable
 * @tabelora_autor, read by the triggers that guardar creates.
 */
#include "historico.h"

#include "connection.h"
#include "dberror.h"
#include "identificador.h"

#include <pwd.h>
#include <unistd.h>
#include <QSet>
#include <QSysInfo>
#include <QUuid>

namespace historico {

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Historico)
};

// Takes the first field marked as key. Without one it throws, and the callers reach it before they
// send a statement or open a transaction.
QString colunaChave(const std::vector<Campo>& campos)
{
    for (const Campo& campo : campos)
        if (campo.chave)
            return campo.nome;
    throw DbError(
        Textos::tr("O cadastro não tem uma coluna-chave; o histórico dos seus registros "
                   "não pode ser lido."));
}

// The fields' columns of the versions `h` of `tabela`, then who wrote and the version's two
// moments, as the server keeps them to the microsecond; the end of the row that the table holds
// now comes as NULL.
QString colunasDaVersao(const std::vector<Campo>& campos, const QString& tabela)
{
    // For fields id (the key) and nome the list is id, nome, ~autor, ROW_START and the NULLIF
    // expression: the writer lands at index 2 and the two moments at 3 and 4.
    QStringList nomes;
    QString chave;
    for (const Campo& campo : campos) {
        nomes.append(QStringLiteral("h.") + quoteIdentifier(campo.nome));
        if (campo.chave)
            chave = quoteIdentifier(campo.nome);
    }
    nomes.append(QStringLiteral("h.") + quoteIdentifier(colunaDoAutor()));
    nomes.append(QStringLiteral("h.ROW_START"));
    // The subquery has no FOR SYSTEM_TIME, so it sees just the row held now, and NULLIF blanks an
    // end equal to that row's. For a deleted key the subquery gives NULL, NULLIF then returns
    // h.ROW_END unchanged, and the last version keeps its end.
    nomes.append(QStringLiteral("NULLIF(h.ROW_END, (SELECT c.ROW_END FROM %1 AS c WHERE c.%2 = "
                                "h.%2))")
                     .arg(quoteIdentifier(tabela), chave));
    return nomes.join(QStringLiteral(", "));
}

QDateTime momento(const BoundValue& valor)
{
    // "2026-12-20 01:43:54.672530": the server's local time; the microseconds past the
    // milliseconds do not show.
    if (!valor)
        return {};
    const QString texto = QString::fromLatin1(*valor);
    // In the example above the first 23 characters end at ".672", which is what zzz takes. A text
    // of another shape gives an invalid QDateTime, like the NULL case.
    return QDateTime::fromString(texto.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// `campos` is the number of field columns; a row must have three more after them, or the indexes
// below run past its end.
std::vector<Versao> versoesLidas(const BoundRows& linhas, size_t campos)
{
    std::vector<Versao> versoes;
    versoes.reserve(linhas.size());
    for (const BoundRow& linha : linhas) {
        Versao versao;
        // The range stops before index `campos`, which keeps the writer and the moments out of the
        // field values.
        versao.valores.assign(linha.begin(), linha.begin() + qsizetype(campos));
        versao.autor = QString::fromUtf8(linha[campos].value_or(QByteArray()));
        versao.inicio = momento(linha[campos + 1]);
        versao.fim = momento(linha[campos + 2]);
        versoes.push_back(std::move(versao));
    }
    return versoes;
}

// The last version of every key that the table no longer holds, as a derived table `u` of the
// keys and their end, to join with the versions; of `quantas` keys given as `?`, when not all.
QString ultimasDosExcluidos(const QString& tabela, const QString& chave, qsizetype quantas = 0)
{
    // For 3 keys this is "WHERE `id` IN (?, ?, ?) ", whose final space keeps it apart from GROUP
    // BY. The caller must bind as many values as `quantas`, in the same statement; for 0 there is
    // no mark to bind.
    const QString somente =
        quantas == 0
            ? QString()
            : QStringLiteral("WHERE %1 IN (%2) ")
                  .arg(quoteIdentifier(chave),
                       QStringList(quantas, QStringLiteral("?")).join(QStringLiteral(", ")));
    // The join on both key and greatest end picks one version per key, and NOT EXISTS drops the
    // keys that the table holds again. The text expects the outer versions to be called h and ends
    // inside a WHERE, so what follows it can be an ORDER BY but not another WHERE. The markers are
    // replaced in one pass, so a name that contains %2 is not substituted again.
    return QStringLiteral(
               "JOIN (SELECT %2 AS k, MAX(ROW_END) AS fim FROM %1 FOR SYSTEM_TIME ALL %3GROUP BY "
               "%2) AS u ON h.%2 = u.k AND h.ROW_END = u.fim WHERE NOT EXISTS (SELECT 1 FROM %1 AS "
               "c WHERE c.%2 = h.%2)")
        .arg(quoteIdentifier(tabela), quoteIdentifier(chave), somente);
}

// A BEFORE trigger, because NEW can still be assigned there. `momento` goes into the text
// unquoted, as a keyword: guardar passes INSERT or UPDATE. Trigger names are unique in a schema,
// not per table, hence the UUID; since the name cannot be foreseen, guardar finds existing
// triggers by their body.
QString gatilho(const QString& tabela, const char* momento)
{
    return QStringLiteral(
               "CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW SET NEW.%4 = "
               "COALESCE(@tabelora_autor, CURRENT_USER())")
        .arg(quoteIdentifier(QStringLiteral("~autor ") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces)),
             QLatin1String(momento), quoteIdentifier(tabela), quoteIdentifier(colunaDoAutor()));
}

}  // namespace

// The ALTER TABLE, the triggers and the queries share this name. Another value here would no
// longer match the column of tables already altered.
const QString& colunaDoAutor()
{
    static const QString nome = QStringLiteral("~autor");
    return nome;
}

// Joins login and computer, as in "ana@pc1". Nothing in it tells one link from another, so two
// links of the same login on the same computer declare the same writer.
QString autorDestaSessao()
{
    // Each later source is asked only while the login is still empty, so USER wins over LOGNAME,
    // and both over USERNAME and the system's account entry.
    QString login = qEnvironmentVariable("USER");
    if (login.isEmpty())
        login = qEnvironmentVariable("LOGNAME");
    if (login.isEmpty())
        login = qEnvironmentVariable("USERNAME");
    // A program started without a login's environment (a service, a bare shell) still has a user.
    if (login.isEmpty())
        if (const passwd* conta = getpwuid(geteuid()))
            login = QString::fromLocal8Bit(conta->pw_name);
    return login + QLatin1Char('@') + QSysInfo::machineHostName();
}

// The table's own type is asked first, so the server's capability matters only for a table that is
// not versioned yet.
Situacao situacao(Connection& conexao, const QString& tabela)
{
    const auto tipo = conexao.select(
        QStringLiteral("SELECT TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                       "DATABASE() AND TABLE_NAME = ?"),
        {tabela.toUtf8()});
    // No row comes for a table that the schema lacks; the test for empty must stand before
    // front(), and such a table goes on to the second question.
    if (!tipo.empty() && tipo.front().front() == QByteArrayLiteral("SYSTEM VERSIONED"))
        return {Situacao::Tipo::Guardado, {}};
    // A server that keeps versions has the setting that lets a change of the structure keep
    // them.
    const auto variavel =
        conexao.select(QStringLiteral("SHOW VARIABLES LIKE 'system_versioning_alter_history'"), {});
    // What counts is that the variable exists; its value is not looked at.
    if (variavel.empty())
        return {Situacao::Tipo::Indisponivel,
                Textos::tr("O servidor de banco de dados não guarda versões dos registros (é "
                           "preciso um servidor MariaDB 10.3 ou mais novo); o histórico, a "
                           "lixeira e a restauração de versões não estão disponíveis.")};
    return {Situacao::Tipo::NaoGuardado,
            Textos::tr("Este cadastro ainda não guarda o histórico dos seus registros.")};
}

// Can be called again: a table already versioned skips the ALTER and gets just the triggers it
// lacks. The server commits implicitly around ALTER TABLE and CREATE TRIGGER, so these steps
// cannot be rolled back together, and a transaction the caller had open would be committed here.
void guardar(Connection& conexao, const QString& tabela)
{
    const QString nome = quoteIdentifier(tabela);
    if (situacao(conexao, tabela).tipo == Situacao::Tipo::NaoGuardado)
        // One statement: the column of who wrote, the versions and their partition come
        // together or not at all.
        conexao.execute(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 VARCHAR(255) INVISIBLE NULL, ADD SYSTEM "
                           "VERSIONING PARTITION BY SYSTEM_TIME (PARTITION p_historico HISTORY, "
                           "PARTITION p_atual CURRENT)")
                .arg(nome, quoteIdentifier(colunaDoAutor())));
    // The triggers that fill the column, unless the table has them already (made again after a
    // link lost in the middle).
    const auto gatilhos = conexao.select(
        QStringLiteral("SELECT EVENT_MANIPULATION FROM information_schema.TRIGGERS WHERE "
                       "EVENT_OBJECT_SCHEMA = DATABASE() AND EVENT_OBJECT_TABLE = ? AND "
                       "ACTION_STATEMENT LIKE '%@tabelora_autor%'"),
        {tabela.toUtf8()});
    // DELETE has no trigger because it has no NEW row to fill; voltarAoMomento therefore marks the
    // writer with an UPDATE before it deletes.
    for (const char* momento : {"INSERT", "UPDATE"}) {
        const bool existe = std::any_of(gatilhos.begin(), gatilhos.end(), [&](const BoundRow& g) {
            return g.front() == QByteArray(momento);
        });
        if (!existe)
            conexao.execute(gatilho(tabela, momento));
    }
}

// Reads current and past rows together, so a deleted record still gives its versions, and a key
// deleted and later inserted again gives those of both lives in one list. A key the table never
// held gives an empty vector.
std::vector<Versao> versoesDoRegistro(Connection& conexao, const QString& tabela,
                                      const std::vector<Campo>& campos, const QByteArray& chave)
{
    const QString chaveDaTabela = quoteIdentifier(colunaChave(campos));
    return versoesLidas(
        conexao.select(
            QStringLiteral("SELECT %1 FROM %2 FOR SYSTEM_TIME ALL AS h WHERE h.%3 = ? "
                           "ORDER BY h.ROW_START DESC, h.ROW_END DESC")
                .arg(colunasDaVersao(campos, tabela), quoteIdentifier(tabela), chaveDaTabela),
            {chave}),
        campos.size());
}

// A record updated at 10:00 and deleted at 11:00 has versions ending at both moments; the greatest
// end, 11:00, selects the values it had when deleted.
std::vector<Versao> excluidos(Connection& conexao, const QString& tabela,
                              const std::vector<Campo>& campos)
{
    return versoesLidas(
        conexao.select(QStringLiteral("SELECT %1 FROM %2 FOR SYSTEM_TIME ALL AS h %3 ORDER BY "
                                      "h.ROW_END DESC")
                           .arg(colunasDaVersao(campos, tabela), quoteIdentifier(tabela),
                                ultimasDosExcluidos(tabela, colunaChave(campos))),
                       {}),
        campos.size());
}

// The author column is left out of the INSERT, so the trigger fills it with who restores, not with
// who wrote the old version.
qint64 restaurarExcluidos(Connection& conexao, const QString& tabela,
                          const std::vector<Campo>& campos, const std::vector<QByteArray>& chaves)
{
    const QString chave = colunaChave(campos);
    QStringList nomes;
    QStringList lidos;
    // Both lists grow in the same order because INSERT ... SELECT pairs columns by position. The
    // key is among them, which is how a record returns under its old key.
    for (const Campo& campo : campos) {
        nomes.append(quoteIdentifier(campo.nome));
        lidos.append(QStringLiteral("h.") + quoteIdentifier(campo.nome));
    }
    const auto comando = [&](qsizetype quantas) {
        return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 FOR SYSTEM_TIME ALL AS h %4")
            .arg(quoteIdentifier(tabela), nomes.join(QStringLiteral(", ")),
                 lidos.join(QStringLiteral(", ")), ultimasDosExcluidos(tabela, chave, quantas));
    };
    // The keys go in parts of a size that a statement takes, all in one transaction.
    constexpr size_t kPorComando = 1000;
    qint64 restaurados = 0;
    conexao.execute(QStringLiteral("START TRANSACTION"));
    try {
        // A count of 0 drops the IN clause and so means every deleted record. The loop below
        // cannot send 0 by accident, since `fim` is greater than `inicio` whenever it runs.
        if (chaves.empty())
            restaurados = qint64(conexao.execute(comando(0), {}));
        // 2500 keys go as 0 to 1000, 1000 to 2000 and 2000 to 2500; `fim` is exclusive.
        for (size_t inicio = 0; inicio < chaves.size(); inicio += kPorComando) {
            const size_t fim = std::min(chaves.size(), inicio + kPorComando);
            std::vector<BoundValue> parametros(chaves.begin() + qsizetype(inicio),
                                               chaves.begin() + qsizetype(fim));
            // Adds the rows the statement reports, which can be fewer than the keys sent: those
            // the table holds again are not inserted.
            restaurados += qint64(conexao.execute(comando(qsizetype(fim - inicio)), parametros));
        }
        conexao.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        conexao.close();  // rolls back whatever the transaction held
        throw;
    }
    return restaurados;
}

// Kept as text so that the six decimals return to the server intact; a QDateTime would cut them to
// three and shift comparisons with ROW_START.
QString agora(Connection& conexao)
{
    return QString::fromLatin1(
        conexao.select(QStringLiteral("SELECT NOW(6)"), {}).front().front().value_or(QByteArray()));
}

// Looks at where versions begin, so a record merely deleted in the interval is not listed. Both
// ends are inclusive.
std::vector<QByteArray> escritosEntre(Connection& conexao, const QString& tabela,
                                      const std::vector<Campo>& campos, const QString& inicio,
                                      const QString& fim)
{
    const QString chave = quoteIdentifier(colunaChave(campos));
    std::vector<QByteArray> chaves;
    // ALL is needed to find versions that were overwritten since, and DISTINCT gives a record
    // written three times once. Converting both sides to utf8mb4 with a binary collation makes the
    // writer's match exact, letter case included; <=> also matches NULL with NULL.
    for (const BoundRow& linha : conexao.select(
             QStringLiteral(
                 "SELECT DISTINCT %1 FROM %2 FOR SYSTEM_TIME ALL WHERE ROW_START >= ? "
                 "AND ROW_START <= ? AND CONVERT(%3 USING utf8mb4) COLLATE utf8mb4_bin <=> "
                 "CONVERT(@tabelora_autor USING utf8mb4) COLLATE utf8mb4_bin ORDER BY "
                 "%1")
                 .arg(chave, quoteIdentifier(tabela), quoteIdentifier(colunaDoAutor())),
             {inicio.toLatin1(), fim.toLatin1()}))
        chaves.push_back(linha.front().value_or(QByteArray()));
    return chaves;
}

// Undoes what was written between `momento` and `desde`. If records 1 and 2 existed at `momento`
// and 1 and 3 exist now, 1 is updated, 3 is deleted and 2 is inserted. `chaves` should have no
// repeats: a key given twice in one part is counted twice in `voltaram`.
Volta voltarAoMomento(Connection& conexao, const QString& tabela, const std::vector<Campo>& campos,
                      const std::vector<QByteArray>& chaves, const QString& momento,
                      const QString& desde)
{
    const QString nome = quoteIdentifier(tabela);
    const QString chave = quoteIdentifier(colunaChave(campos));
    QStringList nomes;
    QStringList lidos;
    QStringList atribuicoes;
    for (const Campo& campo : campos) {
        const QString coluna = quoteIdentifier(campo.nome);
        nomes.append(coluna);
        lidos.append(QStringLiteral("o.") + coluna);
        // The key is what the UPDATE joins on, so it is not assigned. With no other field the list
        // stays empty and that UPDATE is skipped, as its SET would have nothing in it.
        if (!campo.chave)
            atribuicoes.append(QStringLiteral("t.%1 = o.%1").arg(coluna));
    }
    Volta volta;
    constexpr size_t kPorComando = 1000;
    conexao.execute(QStringLiteral("START TRANSACTION"));
    try {
        for (size_t inicio = 0; inicio < chaves.size(); inicio += kPorComando) {
            const size_t fim = std::min(chaves.size(), inicio + kPorComando);
            const std::vector<BoundValue> parte(chaves.begin() + qsizetype(inicio),
                                                chaves.begin() + qsizetype(fim));
            const QString lista = QStringList(qsizetype(parte.size()), QStringLiteral("?"))
                                      .join(QStringLiteral(", "));
            // Changed after `desde`: a version begun since, or one ended since that the table
            // no longer holds (deleted). The rows held now are locked first, so that no write
            // slips in between the check and ours; the versions themselves take no lock.
            conexao.select(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3) FOR UPDATE")
                               .arg(chave, nome, lista),
                           parte);
            // Values are bound by position: `desde` for its two marks, then the keys.
            std::vector<BoundValue> parametros{desde.toLatin1(), desde.toLatin1()};
            parametros.insert(parametros.end(), parte.begin(), parte.end());
            std::vector<QByteArray> livres;
            QSet<QByteArray> alterados;
            // With `desde` at 10:00, a row begun at 09:00 and deleted at 10:05 fails the first
            // test and is caught by its end. An untouched row also ends after `desde`, in the far
            // future, and the NOW(6) bound is what excludes it.
            for (const BoundRow& linha : conexao.select(
                     QStringLiteral("SELECT DISTINCT %1 FROM %2 FOR SYSTEM_TIME ALL WHERE "
                                    "(ROW_START > ? OR (ROW_END > ? AND ROW_END <= NOW(6))) AND "
                                    "%1 IN (%3)")
                         .arg(chave, nome, lista),
                     parametros))
                alterados.insert(linha.front().value_or(QByteArray()));
            // The set compares bytes, so keys must come in the form the server returns: for a
            // numeric column, 07 would match in the IN list but not a returned 7.
            for (const BoundValue& c : parte)
                if (!alterados.contains(*c))
                    livres.push_back(*c);
            volta.alteradosDepois += alterados.size();
            // An empty IN () is not valid SQL. The other parts still run and are committed.
            if (livres.empty())
                continue;
            const std::vector<BoundValue> livresComoValores(livres.begin(), livres.end());
            const QString listaLivre = QStringList(qsizetype(livres.size()), QStringLiteral("?"))
                                           .join(QStringLiteral(", "));
            // The moment comes first because its mark stands in the joined subquery, ahead of the
            // keys' marks.
            std::vector<BoundValue> comMomento{momento.toLatin1()};
            comMomento.insert(comMomento.end(), livresComoValores.begin(), livresComoValores.end());
            // Held then and now: the values of then.
            if (!atribuicoes.isEmpty())
                conexao.execute(
                    QStringLiteral("UPDATE %1 AS t JOIN (SELECT * FROM %1 FOR SYSTEM_TIME AS OF "
                                   "TIMESTAMP ?) AS o ON t.%2 = o.%2 SET %3 WHERE t.%2 IN (%4)")
                        .arg(nome, chave, atribuicoes.join(QStringLiteral(", ")), listaLivre),
                    comMomento);
            // Held now, not then: deleted, with who deletes it on its last version.
            const QString naoEntao =
                QStringLiteral(
                    "%1 IN (%2) AND %1 NOT IN (SELECT %1 FROM %3 FOR SYSTEM_TIME AS OF "
                    "TIMESTAMP ?)")
                    .arg(chave, listaLivre, nome);
            // The reverse order of `comMomento`: in this condition the key list precedes the
            // moment.
            std::vector<BoundValue> naoEntaoParametros = livresComoValores;
            naoEntaoParametros.push_back(momento.toLatin1());
            // Must run before the DELETE, which leaves no row to mark. It changes neither the key
            // nor the past that the condition reads, so the DELETE hits the same rows.
            conexao.execute(QStringLiteral("UPDATE %1 SET %2 = @tabelora_autor WHERE %3")
                                .arg(nome, quoteIdentifier(colunaDoAutor()), naoEntao),
                            naoEntaoParametros);
            conexao.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(nome, naoEntao),
                            naoEntaoParametros);
            // Held then, not now: back under its key.
            conexao.execute(
                QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 FOR SYSTEM_TIME AS OF "
                               "TIMESTAMP ? AS o WHERE o.%4 IN (%5) AND o.%4 NOT IN (SELECT %4 "
                               "FROM %1)")
                    .arg(nome, nomes.join(QStringLiteral(", ")), lidos.join(QStringLiteral(", ")),
                         chave, listaLivre),
                comMomento);
            // Counts keys handled, not rows changed: a record that already had its old values
            // counts too.
            volta.voltaram += qint64(livres.size());
            volta.chaves.insert(volta.chaves.end(), livres.begin(), livres.end());
        }
        conexao.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        conexao.close();  // rolls back whatever the transaction held
        throw;
    }
    return volta;
}

// The server's clock does the subtraction: 30 days from 2026-12-20 01:43:54.672530 give 2026-11-20
// 01:43:54.672530.
QString limiteDaRetencao(Connection& conexao, int dias)
{
    return QString::fromLatin1(
        conexao.select(QStringLiteral("SELECT NOW(6) - INTERVAL ? DAY"), {QByteArray::number(dias)})
            .front()
            .front()
            .value_or(QByteArray()));
}

// Rows held now end in the far future and stay out of the count. Without ALL the query would see
// just those and find nothing.
qint64 versoesAntesDe(Connection& conexao, const QString& tabela, const QString& limite)
{
    // DELETE HISTORY takes the versions that ended strictly before the moment.
    return conexao
        .select(QStringLiteral("SELECT COUNT(*) FROM %1 FOR SYSTEM_TIME ALL WHERE ROW_END < ?")
                    .arg(quoteIdentifier(tabela)),
                {limite.toLatin1()})
        .front()
        .front()
        .value_or("0")
        .toLongLong();
}

// Purged versions disappear from versoesDoRegistro and excluidos as well, so a record deleted
// before `limite` can no longer be restored.
void apagarVersoesAntesDe(Connection& conexao, const QString& tabela, const QString& limite)
{
    conexao.execute(
        QStringLiteral("DELETE HISTORY FROM %1 BEFORE SYSTEM_TIME ?").arg(quoteIdentifier(tabela)),
        {limite.toLatin1()});
}

}  // namespace historico
