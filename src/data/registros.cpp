/*
 * Keeps a table in memory as columns indexed by row number, beside two lists of those numbers: the
 * sort order of the live rows, and the visible part of it. Sorting, filtering and removing change
 * the lists and leave the values in the columns where they are, so a row number holds until the
 * next `carregar` or `limpar`. Neither `carregar` nor `ordenar` fills the visible list: `mostrar`
 * has to follow them, since it copies or filters the order as it then stands.
 */
#include "registros.h"

#include "dberror.h"
#include "ordenacao.h"

#include <algorithm>
#include <numeric>

void Registros::carregar(TabelaLida tabela)
{
    // The settings are matched by name before `campos_` is replaced, while `campoPeloNome` still
    // searches the old fields.
    for (Campo& campo : tabela.campos) {
        const int antigo = campoPeloNome(campo.nome);
        if (antigo >= 0) {
            campo.rotulo = campos_[size_t(antigo)].rotulo;
            campo.mascara = campos_[size_t(antigo)].mascara;
            campo.alinhamento = campos_[size_t(antigo)].alinhamento;
        }
    }
    // Counted before the columns are moved away; a table with no columns has no rows. With 3 rows
    // the order starts as 0, 1, 2.
    const uint32_t total = tabela.colunas.empty() ? 0 : tabela.colunas.front().linhas();
    campos_ = std::move(tabela.campos);
    colunas_ = std::move(tabela.colunas);
    std::vector<uint32_t> linhas(total);
    std::iota(linhas.begin(), linhas.end(), 0u);
    ordem_.substituir(std::move(linhas));
    visiveis_.substituir({});
}

void Registros::limpar()
{
    campos_.clear();
    colunas_.clear();
    ordem_.substituir({});
    visiveis_.substituir({});
}

void Registros::esquecerFiltroEOrdem()
{
    filtragem_.limpar();
    ordemDosCampos_.clear();
}

int Registros::campoPeloNome(const QString& nome) const
{
    for (size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Registros::campoChave() const
{
    for (size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i].chave)
            return int(i);
    return -1;
}

std::optional<uint32_t> Registros::linhaDaChave(const QByteArray& chave) const
{
    const int campo = campoChave();  // the columns may have changed since the key was read
    if (campo < 0)
        return std::nullopt;
    const Coluna& colunaDaChave = colunas_[size_t(campo)];
    // Keys are numbers in a cadastro: compared as numbers, with no text made per row.
    bool numerica = false;
    // "7" in an integer column is compared as the number 7; "abc", or a number beyond 64 bits,
    // does not convert and is compared as text.
    const qlonglong numero = chave.toLongLong(&numerica);
    numerica = numerica && colunaDaChave.forma() == Forma::Inteiro;
    for (size_t i = 0; i < visiveis_.size(); ++i) {
        const uint32_t linha = visiveis_[i];
        if (colunaDaChave.nulo(linha))
            continue;
        if (numerica ? colunaDaChave.numero(linha) == numero
                     : colunaDaChave.textoDoServidor(linha) == chave)
            return linha;
    }
    return std::nullopt;
}

uint32_t Registros::inserirNova(size_t posicao, std::optional<uint32_t> seguinte)
{
    for (Coluna& c : colunas_)
        c.acrescentarNulo();
    // Each column has just grown by one null, so the new row is the last: after 5 rows, numbered 0
    // to 4, it is 5.
    const uint32_t nova = colunas_.empty() ? 0 : colunas_.front().linhas() - 1;
    ordem_.inserirAntes(nova, seguinte);
    visiveis_.inserir(posicao, nova);
    return nova;
}

// `posicao` must be where `linha` stands in the visible list, because each list is cut on its own.
void Registros::remover(uint32_t linha, size_t posicao)
{
    ordem_.remover(linha);
    visiveis_.remover(posicao);
}

BoundRow Registros::valores(uint32_t linha) const
{
    BoundRow valores;
    for (const Coluna& c : colunas_)
        valores.push_back(c.valor(linha));
    return valores;
}

void Registros::guardar(uint32_t linha, const BoundRow& valores)
{
    for (size_t c = 0; c < colunas_.size() && c < valores.size(); ++c)
        colunas_[c].substituir(linha, valores[c]);
}

void Registros::mostrar(const Filtragem::Criterio& criterio)
{
    // Without a filter the view is the order itself, taken without a copy in between.
    if (criterio)
        visiveis_.substituir(Filtragem::passantes(ordem_.linhas(), criterio));
    else
        visiveis_.substituir(ordem_.linhas());
}

void Registros::ordenar(const QString& campos)
{
    const auto lidos = lerOrdem(campos);
    if (!lidos)
        throw DbError(tr("Não é possível ordenar por \"%1\".").arg(campos));
    std::vector<ChaveDeOrdem> chaves;
    for (const CampoDaOrdem& lido : *lidos) {
        const int campo = campoPeloNome(lido.nome);
        if (campo < 0)
            throw DbError(tr("Não é possível ordenar por \"%1\": o cadastro não tem esse campo.")
                              .arg(lido.nome));
        chaves.push_back({campo, lido.decrescente});
    }
    // The table's own order is the order in which its rows were read and added.
    const std::vector<uint32_t>& atuais = ordem_.linhas();
    // No keys means a return to ascending row numbers: 2, 0, 1 becomes 0, 1, 2, and a list already
    // ascending is left alone. With keys the rows are sorted even if the text is the same as
    // before, since values may have changed.
    if (!chaves.empty() || !std::is_sorted(atuais.begin(), atuais.end())) {
        std::vector<uint32_t> linhas = atuais;
        if (chaves.empty())
            std::sort(linhas.begin(), linhas.end());
        else
            ::ordenar(linhas, colunas_, chaves);
        ordem_.substituir(std::move(linhas));
    }
    ordemDosCampos_ = campos;
}
