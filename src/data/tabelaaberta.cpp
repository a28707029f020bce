/*
 * Detects that another client altered a table, or dropped it and made it again, by comparing what
 * information_schema lists now with what was kept when the records were read. A write carries
 * condicaoDeIdentidade in its WHERE; if it finds no row, novaIdentidade tells a changed row from a
 * changed table and may give an identity to send it again under. The exigir methods that ask or
 * compare end in alterada on a mismatch, which marks the object for good, so that exigirConhecida
 * refuses later work without asking the server.
 */
#include "tabelaaberta.h"

#include "connection.h"
#include "historico.h"

#include <QCoreApplication>
#include <QThread>

EstruturaAlterada::EstruturaAlterada(const QString& tabela)
    : DbError(QCoreApplication::translate("TabelaAberta",
                                          "A estrutura do cadastro %1 foi alterada por outro "
                                          "usuário. Feche e abra o cadastro de novo.")
                  .arg(tabela))
{
}

TabelaAberta::TabelaAberta(QString nome, ColunasDaTabela colunas, IdentidadeDaTabela identidade,
                           bool transacional)
    : nome_(std::move(nome)),
      colunas_(std::move(colunas)),
      identidade_(std::move(identidade)),
      transacional_(transacional)
{
}

void TabelaAberta::alterada()
{
    // Set before the throw and not cleared anywhere in the class: catching the exception does not
    // make the table usable again.
    alterada_ = true;
    throw EstruturaAlterada(nome_);
}

// The values are appended in the order of the placeholders: name and creation time, then, for an
// identity that is not firm, the name again and a name and type for each used column. The caller
// has to place the text in its statement so that its own values keep the same order.
QString TabelaAberta::condicaoDeIdentidade(const IdentidadeDaTabela& identidade,
                                           const QStringList& usadas,
                                           std::vector<BoundValue>& parametros) const
{
    parametros.push_back(nome_.toUtf8());
    parametros.push_back(identidade.criacao);
    // `<=>` treats two NULLs as equal. With `=`, a table whose engine keeps no creation time would
    // never match, and no write to it would find its row.
    QString condicao = QStringLiteral(
        "(SELECT CREATE_TIME FROM information_schema.TABLES WHERE "
        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?) <=> ?");
    if (identidade.firme)
        return condicao;
    // Within the second of the last change: the columns written, as they were read, too (a
    // slower question, asked only then).
    QStringList pares;
    parametros.push_back(nome_.toUtf8());
    for (const ColunaDaTabela& coluna : colunas_)
        if (usadas.contains(coluna.nome, Qt::CaseInsensitive)) {
            pares.append(QStringLiteral("(?, ?)"));
            parametros.push_back(coluna.nome.toUtf8());
            parametros.push_back(coluna.tipo.toUtf8());
        }
    // Two used columns give IN ((?, ?), (?, ?)) and = 2; if one of them was renamed, dropped or
    // retyped, the count is 1 and the statement touches no row.
    return condicao + QStringLiteral(
                          " AND (SELECT COUNT(*) FROM information_schema.COLUMNS "
                          "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
                          "(COLUMN_NAME, COLUMN_TYPE) IN (%1)) = %2")
                          .arg(pares.join(QStringLiteral(", ")))
                          .arg(pares.size());
}

void TabelaAberta::exigirConhecida() const
{
    if (alterada_)
        throw EstruturaAlterada(nome_);
}

void TabelaAberta::exigirMesma(Connection& conexao)
{
    const auto agora = identidadeNoServidor(conexao, nome_);
    // The columns are compared even when the times are equal, because a second change within the
    // same second, or an engine without times, leaves the time as it was.
    if (!agora || agora->criacao != identidade_.criacao ||
        colunasNoServidor(conexao, nome_) != colunas_)
        alterada();  // another table under the same name, or other columns
}

// Columns outside `usadas` may differ freely. A used one is looked up ignoring case but then
// compared exactly, comment included, so a rename that only changes the case of a letter counts as
// a change.
void TabelaAberta::exigirUsadas(const ColunasDaTabela& colunas, const QStringList& usadas)
{
    const auto achar = [](const ColunasDaTabela& em, const QString& nome) {
        return std::find_if(em.begin(), em.end(), [&](const ColunaDaTabela& c) {
            return c.nome.compare(nome, Qt::CaseInsensitive) == 0;
        });
    };
    for (const QString& usada : usadas) {
        const auto lida = achar(colunas_, usada);
        const auto atual = achar(colunas, usada);
        if (lida == colunas_.end() || atual == colunas.end() || !(*lida == *atual))
            alterada();
    }
}

// Judges by `enviada`, the identity the failed write carried, and not by identidade_, so a write
// already sent again under a newer identity is compared with that one.
std::optional<IdentidadeDaTabela> TabelaAberta::novaIdentidade(Connection& conexao,
                                                               const IdentidadeDaTabela& enviada,
                                                               const QStringList& usadas)
{
    const auto agora = identidadeNoServidor(conexao, nome_);
    if (!agora)
        alterada();  // dropped
    const bool mesmaCriacao = agora->criacao == enviada.criacao;
    if (mesmaCriacao && enviada.firme)
        return std::nullopt;  // the row changed, not the table
    const ColunasDaTabela colunas = colunasNoServidor(conexao, nome_);
    exigirUsadas(colunas, usadas);
    if (mesmaCriacao)
        return std::nullopt;  // the columns written are as read: the row changed
    // Not taken as the table's own: a table made again under the same name holds other rows,
    // which the row's condition tells only while they differ from the ones read.
    return agora;
}

void TabelaAberta::exigirColunas(const ColunasDaTabela& colunas)
{
    if (colunas != colunas_)
        alterada();
}

void TabelaAberta::exigirIgual(const TabelaAberta& relida)
{
    exigirColunas(relida.colunas_);
    // Made again under the same name, its rows are others even with the same columns.
    if (relida.identidade_.criacao != identidade_.criacao)
        alterada();
}

// The order by position matters: lists are compared element by element, so the same columns in
// another order count as another structure.
ColunasDaTabela TabelaAberta::colunasNoServidor(Connection& conexao, const QString& tabela)
{
    ColunasDaTabela colunas;
    for (const BoundRow& coluna : conexao.select(
             QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, COLUMN_COMMENT FROM "
                            "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                            "TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
             {tabela.toUtf8()}))
        if (coluna[0] != historico::colunaDoAutor().toUtf8())  // the history's own, no field
            colunas.push_back({QString::fromUtf8(coluna[0].value_or(QByteArray())),
                               QString::fromUtf8(coluna[1].value_or(QByteArray())),
                               QString::fromUtf8(coluna[2].value_or(QByteArray()))});
    return colunas;
}

std::optional<IdentidadeDaTabela> TabelaAberta::identidadeNoServidor(Connection& conexao,
                                                                     const QString& tabela)
{
    const auto linhas = conexao.select(
        QStringLiteral("SELECT CREATE_TIME, CREATE_TIME < NOW() FROM information_schema.TABLES "
                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
        {tabela.toUtf8()});
    if (linhas.empty())
        return std::nullopt;
    // Created at 10:00:05, the table is not firm while the server's NOW() is 10:00:05 and is firm
    // from 10:00:06 on. A NULL time makes the comparison NULL, which is not "1", so it stays not
    // firm.
    return IdentidadeDaTabela{linhas[0][0], linhas[0][1] == BoundValue("1")};
}

std::optional<IdentidadeDaTabela> TabelaAberta::firmar(Connection& conexao, const QString& tabela,
                                                       const IdentidadeDaTabela& lida,
                                                       const ColunasDaTabela& colunas)
{
    // Without a creation time there is nothing that waiting could settle.
    if (lida.firme || !lida.criacao)
        return lida;
    constexpr int kEsperaMs = 100;
    // 12 waits of 100 ms add up to at least 1.2 s; the calling thread is blocked meanwhile.
    constexpr int kVezes = 12;  // past the second, whatever part of it is left
    for (int vez = 0; vez < kVezes; ++vez) {
        QThread::msleep(kEsperaMs);
        const auto agora = identidadeNoServidor(conexao, tabela);
        if (!agora || agora->criacao != lida.criacao)
            return std::nullopt;
        // The columns are read after the time is known to be firm: a change made earlier in that
        // second shows up in them, and a later one gets a later time. Reading them first would
        // leave a gap between the two.
        if (agora->firme)
            return colunasNoServidor(conexao, tabela) == colunas
                       ? std::optional<IdentidadeDaTabela>(agora)
                       : std::nullopt;
    }
    return lida;  // the server's clock stands still: the columns are checked on every write
}

bool TabelaAberta::transacionalNoServidor(Connection& conexao, const QString& tabela)
{
    const auto linhas =
        conexao.select(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES "
                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                       {tabela.toUtf8()});
    // A missing table and one listed without an engine, such as a view, both count as having no
    // transactions.
    return !linhas.empty() && linhas[0][0] && motorTransacional(*linhas[0][0]);
}

bool TabelaAberta::motorTransacional(const QByteArray& motor)
{
    return motor.compare("InnoDB", Qt::CaseInsensitive) == 0;
}
