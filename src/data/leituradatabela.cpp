#include "leituradatabela.h"

#include "connection.h"
#include "historico.h"
#include "identificador.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(LeituraDaTabela)
};

// The fields, and the columns as they are built on them (name and declared type), to notice
// when another client changes them.
std::vector<Campo> lerCampos(Connection& conexao, const QString& tabela, ColunasDaTabela& colunas)
{
    std::vector<Campo> campos;
    colunas.clear();
    // Field, Type, Collation, Null, Key, Default, Extra, Privileges, Comment.
    ResultSet lidas =
        conexao.query(QStringLiteral("SHOW FULL COLUMNS FROM ") + quoteIdentifier(tabela));
    int chaves = 0;
    while (lidas.next()) {
        if (lidas.text(0) == historico::colunaDoAutor())
            continue;  // the history's own, no field
        Campo campo = campoDaColuna(lidas.text(0), lidas.text(1), lidas.text(8));
        campo.obrigatorio = lidas.text(3) == QLatin1String("NO");
        campo.chave = lidas.text(4) == QLatin1String("PRI");
        campo.unico = lidas.text(4) == QLatin1String("UNI");
        chaves += campo.chave;
        colunas.push_back({lidas.text(0), lidas.text(1), lidas.text(8)});
        campos.push_back(std::move(campo));
    }
    if (chaves > 1)  // a key of several columns cannot find a row by one value
        for (Campo& campo : campos)
            campo.chave = false;
    return campos;
}

// The columns' names, for a statement that reads them in the fields' order.
QString listaDeColunas(const std::vector<Campo>& campos)
{
    QStringList nomes;
    for (const Campo& campo : campos)
        nomes.append(quoteIdentifier(campo.nome));
    return nomes.join(QStringLiteral(", "));
}

}  // namespace

LeituraDaTabela lerTabela(Connection& conexao, const QString& nome, TabelaAberta* anterior)
{
    ColunasDaTabela colunas;
    std::vector<Campo> campos = lerCampos(conexao, nome, colunas);
    if (anterior)
        anterior->exigirColunas(colunas);

    // The server's estimate of the row count spares the columns most of their regrowth.
    const auto tabela = conexao.select(
        QStringLiteral("SELECT TABLE_ROWS, ENGINE, TABLE_TYPE FROM information_schema.TABLES "
                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
        {nome.toUtf8()});
    const qulonglong linhasEstimadas =
        tabela.empty() || !tabela[0][0] ? 0 : tabela[0][0]->toULongLong();
    const QByteArray motor = tabela.empty() ? QByteArray() : tabela[0][1].value_or(QByteArray());
    std::vector<Coluna> dados;
    dados.reserve(campos.size());
    for (const Campo& campo : campos) {
        dados.emplace_back(campo);
        dados.back().reservar(uint32_t(std::min<qulonglong>(linhasEstimadas * 11 / 10, 1u << 28)));
    }
    IdentidadeDaTabela identidade;
    conexao.execute(QStringLiteral("START TRANSACTION"));
    try {
        {
            ResultSet linhas =
                conexao.query(QStringLiteral("SELECT %1 FROM %2")
                                  .arg(listaDeColunas(campos), quoteIdentifier(nome)));
            // As many columns as were asked for: a server that sends fewer is caught as the
            // missing one is read, and what it sends beyond them has no field to go to.
            while (linhas.next())
                for (int c = 0; c < int(dados.size()); ++c) {
                    const QByteArrayView valor = linhas.bytes(c);
                    dados[size_t(c)].acrescentar(linhas.isNull(c) ? nullptr : valor.data(),
                                                 static_cast<unsigned long>(valor.size()));
                }
        }
        ColunasDaTabela lidas;
        lerCampos(conexao, nome, lidas);
        identidade = TabelaAberta::identidadeNoServidor(conexao, nome).value_or(identidade);
        conexao.execute(QStringLiteral("COMMIT"));
        if (lidas != colunas)
            throw DbError(Textos::tr("A estrutura do cadastro mudou durante a leitura."));
    } catch (...) {
        conexao.close();  // ends the transaction, and a result not read to its end
        throw;
    }
    // Read within the second of the table's last change: firm once the second is over.
    const std::optional<IdentidadeDaTabela> firme =
        TabelaAberta::firmar(conexao, nome, identidade, colunas);
    if (!firme)
        throw DbError(Textos::tr("A estrutura do cadastro mudou durante a leitura."));
    TabelaAberta lida(nome, std::move(colunas), *firme, TabelaAberta::motorTransacional(motor));
    lida.setComHistorico(!tabela.empty() && tabela[0][2] == QByteArrayLiteral("SYSTEM VERSIONED"));
    if (anterior)
        anterior->exigirIgual(lida);
    return {{std::move(campos), std::move(dados)}, std::move(lida)};
}

BoundRow lerLinhaPelaChave(Connection& conexao, const QString& tabela,
                           const std::vector<Campo>& campos, const QByteArray& chave)
{
    QString colunaChave;
    for (const Campo& campo : campos)
        if (campo.chave)
            colunaChave = campo.nome;
    const auto linhas = conexao.select(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(listaDeColunas(campos), quoteIdentifier(tabela), quoteIdentifier(colunaChave)),
        {chave});
    return linhas.empty() ? BoundRow() : linhas.front();
}
