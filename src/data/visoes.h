#pragma once

#include "condicoes.h"
#include "filtro.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A way of looking at a cadastro's records that the user saved by name: the filter, the sort
// (several fields, each ascending or descending) and the table's columns shown with their
// widths. Fields are kept by name, so that a view outlives a change of the columns' order; a
// field no longer there is left out when the view is applied.
struct Visao {
    struct CondicaoGuardada {
        QString campo;
        Operador operador = Operador::Igual;
        QStringList valores;
        bool operator==(const CondicaoGuardada&) const = default;
    };
    std::vector<std::vector<CondicaoGuardada>> filtro;
    std::vector<CampoDaOrdem> ordem;
    QStringList ocultos;          // the table's columns not shown
    QMap<QString, int> larguras;  // the table's columns' widths
    bool operator==(const Visao&) const = default;

    // The filter for the fields given, matched by name without regard to case.
    FiltroDeCondicoes filtroPara(const std::vector<Campo>& campos) const;
    void guardarFiltro(const FiltroDeCondicoes& filtro, const std::vector<Campo>& campos);
    // The sort text the dataset takes (setSortedFields), of the fields there are.
    QString textoDaOrdem(const std::vector<Campo>& campos) const;

    QByteArray escrever() const;
    // None for a text that is not a view.
    static std::optional<Visao> ler(const QByteArray& texto);
};

// The views of a cadastro saved for this user, with the one used last; kept in the user's
// settings beside the editor's other preferences.
class VisoesSalvas {
public:
    explicit VisoesSalvas(const QString& cadastro);

    QStringList nomes() const;  // in alphabetical order
    std::optional<Visao> visao(const QString& nome) const;
    // Raises DbError when the settings cannot be written.
    void salvar(const QString& nome, const Visao& visao);
    void excluir(const QString& nome);
    QString ultima() const;
    void setUltima(const QString& nome);

private:
    QMap<QString, QByteArray> todas() const;
    void gravar(const QMap<QString, QByteArray>& todas);

    QString chave_;
};

// The sort after a click on a field's heading: a second click on the first field reverses it;
// another field becomes the first, ascending, or, with `acrescentar`, is added after the others
// (reversed when it is there already).
std::vector<CampoDaOrdem> ordemAposClique(const std::vector<CampoDaOrdem>& atual,
                                          const QString& campo, bool acrescentar);
// The sort text of the keys, every name quoted.
QString textoDaOrdem(const std::vector<CampoDaOrdem>& ordem);
