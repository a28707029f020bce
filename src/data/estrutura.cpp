#include "estrutura.h"

#include "connection.h"
#include "dberror.h"
#include "esquema.h"
#include "gravacaoemlote.h"
#include "identificador.h"
#include "ligacaopropria.h"
#include "nomes.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Estrutura)
};

// A typed text, `t`, that becomes a value of type `para` with nothing lost or changed.
QString textoConvertido(TipoDeCampo para)
{
    switch (para) {
        case TipoDeCampo::Inteiro:
            // \z, not $: a final line break must not pass. No leading zeros: "007" is a code,
            // not 7.
            return QStringLiteral(
                "t REGEXP '^-?(0|[1-9][0-9]{0,9})\\\\z' AND "
                "CAST(t AS DECIMAL(65,0)) BETWEEN -2147483648 AND 2147483647");
        case TipoDeCampo::Decimal:  // at most 16 digits before the point and 2 after it
            return QStringLiteral("t REGEXP '^-?(0|[1-9][0-9]{0,15})([.][0-9]{1,2}0*)?\\\\z'");
        case TipoDeCampo::Data:
            return QStringLiteral(
                "t REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}\\\\z' AND "
                "DATE_FORMAT(STR_TO_DATE(t, '%Y-%m-%d'), '%Y-%m-%d') = t AND "
                "YEAR(t) > 0 AND MONTH(t) > 0 AND DAYOFMONTH(t) > 0");
        case TipoDeCampo::Hora:
            return QStringLiteral(
                "t REGEXP '^-?[0-9]{1,3}:[0-5][0-9]:[0-5][0-9]\\\\z' AND "
                "ABS(CAST(SUBSTRING_INDEX(t, ':', 1) AS SIGNED)) <= 838");
        case TipoDeCampo::Texto:
        case TipoDeCampo::Grande:
        case TipoDeCampo::Outro:
        case TipoDeCampo::Binario:
            break;
    }
    throw DbError(Textos::tr("O tipo %1 não é um dos tipos de campo.").arg(legendaDoTipo(para)));
}

// The condition on a value, as the column's own `c` or as its text `t`, under which a value of
// type `de` becomes one of type `para` with nothing lost or changed; empty when every value
// does. What the server would round, cut or reinterpret (a date read as a number, say) is left
// out, and NULL, as for an impossible date, counts as false.
QString convertido(TipoDeCampo de, TipoDeCampo para)
{
    if (para == TipoDeCampo::Texto)
        return de == TipoDeCampo::Texto ? QString() : QStringLiteral("CHAR_LENGTH(t) <= 255");
    if (de == TipoDeCampo::Texto)
        return textoConvertido(para);
    if (de == TipoDeCampo::Inteiro && para == TipoDeCampo::Decimal)
        return {};  // every integer of the column fits
    if (de == TipoDeCampo::Decimal && para == TipoDeCampo::Inteiro)
        return QStringLiteral("c = ROUND(c) AND c BETWEEN -2147483648 AND 2147483647");
    return QStringLiteral("FALSE");  // a number as a date or a time, a date as a time
}

// A value that cannot be known to be cut or rounded: the server must refuse it instead.
const QString kModoEstrito = QStringLiteral(
    "SET STATEMENT sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
    "NO_ENGINE_SUBSTITUTION' FOR ");

const CampoExistente* campoChamado(const Estrutura& estrutura, const QString& nome)
{
    for (const CampoExistente& campo : estrutura.campos)
        if (campo.nome == nome)
            return &campo;
    return nullptr;
}

}  // namespace

Estrutura LerEstrutura(Connection& conexao, const QString& cadastro)
{
    Estrutura estrutura;
    const auto linhas = conexao.select(
        QStringLiteral(
            "SELECT COLUMN_NAME, COLUMN_TYPE, COLUMN_KEY FROM information_schema.COLUMNS "
            "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION"),
        {nomeDoBanco().toUtf8(), cadastro.toUtf8()});
    for (const BoundRow& linha : linhas) {
        const QString nome = QString::fromUtf8(linha.valor(0));
        const QString tipo = QString::fromUtf8(linha.valor(1));
        if (estrutura.chave.isEmpty() && linha[2] == "PRI")
            estrutura.chave = nome;
        else
            estrutura.campos.append({nome, tipo, tipoDoDesigner(tipo)});
    }
    if (linhas.empty())
        throw DbError(Textos::tr("O cadastro %1 não existe mais.").arg(cadastro));
    return estrutura;
}

QString comandoAlterarTabela(const QString& cadastro, const QString& novoNome,
                             const Estrutura& antes, const QList<CampoEditado>& depois)
{
    QStringList clausulas;
    QStringList mantidos;
    QString anterior = antes.chave;
    for (const CampoEditado& campo : depois) {
        const QString nome = quoteIdentifier(campo.nome);
        const CampoExistente* original = campoChamado(antes, campo.original);
        if (!original) {
            clausulas.append(QStringLiteral("ADD COLUMN %1 %2 AFTER %3")
                                 .arg(nome, TipoSql(campo.tipo), quoteIdentifier(anterior)));
        } else {
            mantidos.append(original->nome);
            if (campo.tipo != original->tipo && original->tipo != TipoDeCampo::Outro)
                clausulas.append(
                    QStringLiteral("CHANGE COLUMN %1 %2 %3")
                        .arg(quoteIdentifier(original->nome), nome, TipoSql(campo.tipo)));
            else if (campo.nome != original->nome)
                clausulas.append(QStringLiteral("RENAME COLUMN %1 TO %2")
                                     .arg(quoteIdentifier(original->nome), nome));
        }
        anterior = campo.nome;
    }
    for (const CampoExistente& campo : antes.campos)
        if (!mantidos.contains(campo.nome))
            clausulas.append(QStringLiteral("DROP COLUMN ") + quoteIdentifier(campo.nome));
    if (novoNome != cadastro)
        clausulas.append(QStringLiteral("RENAME TO ") + TabelaDoCadastro(novoNome));
    if (clausulas.isEmpty())
        return {};
    return kModoEstrito + QStringLiteral("ALTER TABLE ") + TabelaDoCadastro(cadastro) +
           QLatin1Char(' ') + clausulas.join(QStringLiteral(", "));
}

std::optional<ValoresSemConversao> conferirConversao(Connection& conexao, const QString& cadastro,
                                                     const CampoExistente& campo, TipoDeCampo para)
{
    const QString condicao = convertido(campo.tipo, para);
    if (condicao.isEmpty())
        return std::nullopt;
    const QString deFora =
        QStringLiteral(
            "FROM (SELECT %1 AS c, CAST(%1 AS CHAR) AS t FROM %2 WHERE %1 IS NOT "
            "NULL) AS v WHERE NOT COALESCE((%3), FALSE)")
            .arg(quoteIdentifier(campo.nome), TabelaDoCadastro(cadastro), condicao);
    const auto contagem = conexao.select(QStringLiteral("SELECT COUNT(*) ") + deFora, {});
    const qint64 quantos = contagem.front().valor(0).toLongLong();
    if (quantos == 0)
        return std::nullopt;
    ValoresSemConversao valores{quantos, {}};
    for (const BoundRow& linha :
         conexao.select(QStringLiteral("SELECT t ") + deFora + QStringLiteral(" LIMIT 3"), {}))
        valores.primeiros.append(QString::fromUtf8(linha[0].value_or(QByteArray())));
    return valores;
}

qint64 contarPreenchidos(Connection& conexao, const QString& cadastro, const QString& coluna)
{
    return conexao
        .select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAST(%2 AS CHAR) <> ''")
                    .arg(TabelaDoCadastro(cadastro), quoteIdentifier(coluna)),
                {})
        .front()
        .valor(0)
        .toLongLong();
}

QList<Retipo> retiposDe(const Estrutura& antes, const QList<CampoEditado>& depois)
{
    QList<Retipo> mudados;
    for (const CampoEditado& campo : depois)
        if (const CampoExistente* existente = campoChamado(antes, campo.original);
            existente && existente->tipo != campo.tipo && existente->tipo != TipoDeCampo::Outro)
            mudados.append({*existente, campo.tipo});
    return mudados;
}

QList<CampoExistente> excluidosDe(const Estrutura& antes, const QList<CampoEditado>& depois)
{
    QList<CampoExistente> excluidos;
    for (const CampoExistente& campo : antes.campos)
        if (std::none_of(depois.cbegin(), depois.cend(),
                         [&](const CampoEditado& c) { return c.original == campo.nome; }))
            excluidos.append(campo);
    return excluidos;
}

namespace {

// Drops the copy that a failed or cancelled Duplicar left, behind the waiting window: the server
// may hold it until the copy's transaction has let go.
void excluirCopia(LigacaoPropria& propria, Espera* espera, const QString& copia)
{
    try {
        std::atomic<bool> desistiu = false;
        propria.aguardar(
            espera,
            [&] {
                propria.conexao().execute(QStringLiteral("DROP TABLE IF EXISTS ") +
                                          TabelaDoCadastro(copia));
            },
            desistiu);
    } catch (const DbError& aoDesfazer) {
        throw DbError(Textos::tr("A cópia incompleta %1 não pôde ser excluída. Exclua-a antes de "
                                 "duplicar de novo.")
                          .arg(copia),
                      aoDesfazer.serverMessage(), aoDesfazer.serverCode(), aoDesfazer.statement());
    }
}

}  // namespace

void DuplicarTabela(Connection& conexao, const QString& origem, const QString& copia,
                    bool comRegistros, Espera* espera)
{
    LigacaoPropria propria(conexao, LigacaoPropria::Leitura::SemLimite);
    const QString cancelada =
        Textos::tr("A cópia do cadastro %1 foi cancelada. Nada foi criado.").arg(origem);
    const QString falhou =
        Textos::tr("Não foi possível duplicar o cadastro %1. Nada foi criado.").arg(origem);
    QStringList colunas;
    bool criada = false;
    std::atomic<bool> cancelado = false;
    try {
        propria.aguardar(
            espera,
            [&] {
                propria.conexao().execute(
                    QStringLiteral("CREATE TABLE %1 LIKE %2")
                        .arg(TabelaDoCadastro(copia), TabelaDoCadastro(origem)));
                criada = true;
                // By name: a column that another user renamed meanwhile fails the copy, never
                // lands in another column.
                const Estrutura estrutura = LerEstrutura(propria.conexao(), copia);
                colunas.append(estrutura.chave);
                for (const CampoExistente& campo : estrutura.campos)
                    colunas.append(campo.nome);
            },
            cancelado);
    } catch (const DbError& erro) {
        if (!criada && !cancelado && !erro.connectionLost())
            throw;                             // refused by the server: nothing was created
        excluirCopia(propria, espera, copia);  // made, or perhaps made before the link broke
        throw DbError(cancelado ? cancelada : falhou, erro.serverMessage(), erro.serverCode(),
                      erro.statement());
    }
    if (!comRegistros)
        return;
    try {
        GravacaoEmLote(conexao, espera, {falhou, {}, cancelada, falhou, falhou})
            .copiar(origem, copia, colunas);
    } catch (const DbError& erro) {
        excluirCopia(propria, espera, copia);
        throw DbError(erro.userText() == cancelada ? cancelada : falhou, erro.serverMessage(),
                      erro.serverCode(), erro.statement());
    }
}
