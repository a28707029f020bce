#pragma once

#include "campo.h"
#include "coluna.h"
#include "filtragem.h"
#include "fontederegistros.h"
#include "listadelinhas.h"
#include "ordemdaslinhas.h"

#include <QCoreApplication>
#include <optional>
#include <vector>

// The records of one table held in memory: its fields and every row's values, the order the
// user chose, and the rows that the filter or a search lets through, in that order. Nothing
// here walks or edits them: TableDataset does.
class Registros {
    Q_DECLARE_TR_FUNCTIONS(Registros)
public:
    // The fields and rows read, in the table's own order; settings that callers made on the
    // fields (labels, masks, alignment) outlive a reread.
    void carregar(TabelaLida tabela);
    // No field and no row; the filter and the order stay for the next reading.
    void limpar();
    // Another table: its own filter and order, none yet.
    void esquecerFiltroEOrdem();

    const std::vector<Campo>& campos() const { return campos_; }
    Campo& campo(int i) { return campos_[size_t(i)]; }
    const Coluna& coluna(int i) const { return colunas_[size_t(i)]; }
    const std::vector<Coluna>& colunas() const { return colunas_; }
    Coluna& coluna(int i) { return colunas_[size_t(i)]; }
    // Matched without regard to case; -1 when there is none.
    int campoPeloNome(const QString& nome) const;
    int campoChave() const;  // -1 when the table has no single-column key

    size_t visiveis() const { return visiveis_.size(); }
    uint32_t visivel(size_t posicao) const { return visiveis_[posicao]; }
    std::optional<size_t> posicaoDe(uint32_t linha, size_t provavel = 0) const
    {
        return visiveis_.posicaoDe(linha, provavel);
    }
    // Every live row, whatever the filter passes.
    size_t total() const { return ordem_.size(); }
    // The visible row whose key has this server text.
    std::optional<uint32_t> linhaDaChave(const QByteArray& chave) const;

    // A blank row, shown at `posicao` and ordered before `seguinte` (none: at the end).
    uint32_t inserirNova(size_t posicao, std::optional<uint32_t> seguinte);
    void remover(uint32_t linha, size_t posicao);
    BoundRow valores(uint32_t linha) const;
    void guardar(uint32_t linha, const BoundRow& valores);

    Filtragem& filtragem() { return filtragem_; }
    const Filtragem& filtragem() const { return filtragem_; }
    Filtragem::Criterio criterio() const { return filtragem_.criterio(campos_, colunas_); }
    Filtragem::Criterio criterioLigado() const
    {
        return filtragem_.criterioLigado(campos_, colunas_);
    }
    // The criterion `outra` would give these records.
    Filtragem::Criterio criterioCom(const Filtragem& outra) const
    {
        return outra.criterio(campos_, colunas_);
    }
    // Shows the rows of the order that `criterio` passes.
    void mostrar(const Filtragem::Criterio& criterio);

    const QString& ordemDosCampos() const { return ordemDosCampos_; }
    // The sort text, applied when the rows are next ordered.
    void setOrdemDosCampos(const QString& campos) { ordemDosCampos_ = campos; }
    // Orders every row by the sort text (see TableDataset::setSortedFields); raises DbError,
    // and keeps the order and text there were, when it names no field or cannot be read.
    void ordenar(const QString& campos);

private:
    std::vector<Campo> campos_;
    std::vector<Coluna> colunas_;
    OrdemDasLinhas ordem_;    // every live row, in sort order
    ListaDeLinhas visiveis_;  // the rows the filter passes, in sort order
    Filtragem filtragem_;
    QString ordemDosCampos_;
};
