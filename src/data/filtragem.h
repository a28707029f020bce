#pragma once

#include "campo.h"
#include "coluna.h"
#include "condicoes.h"
#include "filtro.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Which records a filter or a search lets through: the filter text as read, whether texts
// compare without regard to case, and the search that takes the filter's place while it
// lasts; switched off, they let every record through. The editor's conditions (Filtro)
// apply besides, switched on or off.
class Filtragem {
public:
    // Which rows pass; empty when all do.
    struct Criterio {
        std::function<bool(uint32_t linha)> passa;
        bool emParalelo = false;  // `passa` may be called on several threads at once
        explicit operator bool() const { return bool(passa); }
    };

    bool ligada() const { return ligada_; }
    void ligar(bool ligada) { ligada_ = ligada; }
    const QString& texto() const { return texto_; }
    // A filter in place of the one there was, and of any search.
    void filtrar(Filtro lido, const QString& texto);
    bool semCaixa() const { return semCaixa_; }
    void setSemCaixa(bool semCaixa) { semCaixa_ = semCaixa; }
    // The records where any of `campos` contains `texto` (PesquisaDeTexto).
    void pesquisar(std::vector<int> campos, const QString& texto);
    // The records whose value of `campo` is `valor`, in the server's text form.
    void pesquisarValor(int campo, const QByteArray& valor);
    // No filter, no search, switched off: as for another table.
    void limpar();
    // The editor's conditions, dates counted from `hoje`; an empty filter passes every record.
    void condicionar(FiltroDeCondicoes condicoes, QDate hoje);
    const FiltroDeCondicoes& condicoes() const { return condicoes_; }
    // Whether anything (the conditions included) leaves records out.
    bool filtrando() const { return ligada_ || !condicoes_.vazio(); }
    // What passes, in the user's words ("Cidade contém 'São'; Valor > 1.000,00"): the search or
    // filter text, then the conditions; for a printout's header, empty when every record passes.
    QString emPalavras(const std::vector<Campo>& campos) const;

    // The criterion for the fields and columns given: the conditions, and the filter or search
    // while switched on; none when nothing leaves records out. Raises DbError when the filter
    // names a field they do not have or a condition's value cannot be read.
    Criterio criterio(const std::vector<Campo>& campos, const std::vector<Coluna>& colunas) const;
    // The same, as if it were switched on.
    Criterio criterioLigado(const std::vector<Campo>& campos,
                            const std::vector<Coluna>& colunas) const;
    // The rows of `ordem` that `criterio` (not empty) passes, in their order.
    static std::vector<uint32_t> passantes(const std::vector<uint32_t>& ordem,
                                           const Criterio& criterio);

private:
    struct Pesquisa {
        std::vector<int> campos;
        QString texto;
        std::optional<QByteArray> valor;  // the value of campos[0] sought, exactly
    };

    QString pesquisaEmPalavras(const std::vector<Campo>& campos) const;

    QString texto_;
    Filtro lido_;
    bool semCaixa_ = false;
    bool ligada_ = false;
    std::optional<Pesquisa> pesquisa_;
    FiltroDeCondicoes condicoes_;
    QDate hoje_;
};
