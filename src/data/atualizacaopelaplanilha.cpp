/*
 * Sorts the valid lines of an imported file into new, changing, equal and refused ones, by looking
 * up each line's value of one field among the table's records. The constructor takes the fields
 * and the key column from the import; comparar then copies the lines, selects the records, indexes
 * them by a normalised value and fills the results. The table is only read. novos_ and alterados_
 * hold positions in linhas_, so they make sense only beside the lines of the same comparar.
 */
#include "atualizacaopelaplanilha.h"

#include "connection.h"
#include "identificador.h"
#include "importacao.h"

#include <QHash>

namespace {

// What a value of the matched field is looked up by: a text as the server's unique index
// compares it, without regard to case; a decimal in one form.
QByteArray chaveDeBusca(const Campo& campo, const QByteArray& valor)
{
    // Records and file lines must both get their keys here: a value normalised on one side only
    // would not be found in the hash.
    switch (formaDo(campo.tipo)) {
        case Forma::Texto:
            return QString::fromUtf8(valor).toCaseFolded().toUtf8();
        case Forma::Decimal:
            return valores::decimalCanonico(valor);
        default:
            return valor;
    }
}

}  // namespace

// The import is kept by reference and read again in comparar, so it must outlive this object.
AtualizacaoPelaPlanilha::AtualizacaoPelaPlanilha(const Importacao& importacao, int campo)
    : importacao_(importacao),
      campo_(campo),
      campos_(importacao.camposConferidos()),
      colunaChave_(importacao.colunaChave())
{
}

bool AtualizacaoPelaPlanilha::mesmoValor(const Campo& campo, const BoundValue& a,
                                         const BoundValue& b)
{
    // No value equals only no value; past this point both can be dereferenced.
    if (!a || !b)
        return !a && !b;
    if (formaDo(campo.tipo) == Forma::Decimal)
        return valores::compararDecimais(*a, *b) == 0;
    // Bytes are compared exactly, though the lookup ignores case: "ana" in the file finds the
    // record "Ana" and counts as a change of that field.
    return *a == *b;
}

void AtualizacaoPelaPlanilha::comparar(Connection& conexao, const QString& tabela)
{
    const LinhasGuardadas& validas = importacao_.linhasValidasLidas();
    const int porLinha = validas.colunas();
    linhas_.assign(size_t(validas.quantas()), {});
    origens_.resize(size_t(validas.quantas()));
    // The reader moves on one cell per call, so the loops must take the columns line by line and
    // skip none.
    LinhasGuardadas::Leitura leitura(validas);
    for (int l = 0; l < validas.quantas(); ++l) {
        linhas_[size_t(l)].reserve(size_t(porLinha));
        for (int c = 0; c < porLinha; ++c) {
            const std::optional<QByteArrayView> valor = leitura.proximo();
            linhas_[size_t(l)].push_back(valor ? BoundValue(valor->toByteArray()) : BoundValue());
        }
        origens_[size_t(l)] = validas.origem(l);
    }

    // The key is selected first, so field c of campos_ is at c + 1 in a record but at c in a line.
    QStringList colunas{quoteIdentifier(colunaChave_)};
    for (const Campo& c : campos_)
        colunas.append(quoteIdentifier(c.nome));
    const Campo& unico = campos_.at(size_t(campo_));
    const BoundRows registros =
        conexao.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL")
                           .arg(colunas.join(QStringLiteral(", ")), quoteIdentifier(tabela),
                                quoteIdentifier(unico.nome)),
                       {});
    QHash<QByteArray, size_t> porValor;
    porValor.reserve(qsizetype(registros.size()));
    for (size_t r = 0; r < registros.size(); ++r)
        porValor.insert(chaveDeBusca(unico, registros[r].valor(size_t(campo_) + 1)), r);

    novos_.clear();
    alterados_.clear();
    recusados_.clear();
    iguais_ = 0;
    QHash<QByteArray, int> vistos;  // the values of the file's lines so far, by their line
    for (int l = 0; l < int(linhas_.size()); ++l) {
        const std::vector<BoundValue>& linha = linhas_[size_t(l)];
        const BoundValue& valor = linha[size_t(campo_)];
        if (!valor) {
            recusados_.push_back({origens_[size_t(l)],
                                  tr("o campo %1 está vazio: a linha não diz qual registro altera.")
                                      .arg(unico.nomeVisto())});
            continue;
        }
        const QByteArray busca = chaveDeBusca(unico, *valor);
        if (const auto antes = vistos.constFind(busca); antes != vistos.cend()) {
            recusados_.push_back(
                {origens_[size_t(l)], tr("a linha %1 do arquivo já traz %2 %3.")
                                          .arg(*antes)
                                          .arg(unico.nomeVisto(), textoDoValor(unico, valor))});
            continue;
        }
        // Remembered before the lookup, so that a line for a new record also refuses later repeats
        // of its value.
        vistos.insert(busca, origens_[size_t(l)]);
        const auto achado = porValor.constFind(busca);
        if (achado == porValor.cend()) {
            novos_.push_back(l);
            continue;
        }
        const BoundRow& registro = registros[*achado];
        Alterado alterado{registro[0], origens_[size_t(l)], l, {}, registro[size_t(campo_) + 1]};
        for (size_t c = 0; c < campos_.size(); ++c) {
            if (!mesmoValor(campos_[c], registro[c + 1], linha[c]))
                alterado.mudancas.push_back({int(c), registro[c + 1], linha[c]});
        }
        if (alterado.mudancas.empty())
            ++iguais_;
        else
            alterados_.push_back(std::move(alterado));
    }
}
