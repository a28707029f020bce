/*
 * Keeps the user's filter, search and conditions as plain state and turns them, on request, into
 * one test per row. `criterio` joins the conditions with whichever of the filter or search is in
 * force, and `passantes` runs the resulting test over a list of rows, on several threads when the
 * test allows it. The tests hold pointers to the columns they were built from, so those columns
 * must outlive them and stay where they are.
 */
#include "filtragem.h"

#include "emparalelo.h"
#include "pesquisa.h"

#include <QCoreApplication>
#include <memory>

namespace {

// Rows below which one thread filters faster than several start.
constexpr size_t kLinhasPorFio = 100000;

// The compiled filter is held by a shared pointer, so copies of the criterion share its sets of
// values instead of duplicating them.
Filtragem::Criterio criterioDo(Filtro::Avaliador avaliador)
{
    auto compilado = std::make_shared<Filtro::Avaliador>(std::move(avaliador));
    return {[compilado](uint32_t linha) { return compilado->passa(linha); }, true};
}

}  // namespace

void Filtragem::filtrar(Filtro lido, const QString& texto)
{
    texto_ = texto;
    lido_ = std::move(lido);
    pesquisa_.reset();
}

// The filter's text and its read form stay as they were, and so does the switch: a search has
// effect in `criterio` only while `ligada_` is true.
void Filtragem::pesquisar(std::vector<int> campos, const QString& texto)
{
    pesquisa_ = Pesquisa{std::move(campos), texto, std::nullopt};
}

void Filtragem::pesquisarValor(int campo, const QByteArray& valor)
{
    pesquisa_ = Pesquisa{{campo}, QString(), valor};
}

QString Filtragem::emPalavras(const std::vector<Campo>& campos) const
{
    QStringList partes{pesquisaEmPalavras(campos), condicoes_.emPalavras(campos)};
    partes.removeAll(QString());
    return partes.join(QStringLiteral("; "));
}

QString Filtragem::pesquisaEmPalavras(const std::vector<Campo>& campos) const
{
    if (!ligada_)
        return {};
    if (!pesquisa_)
        return texto_.isEmpty()
                   ? QString()
                   : QCoreApplication::translate("Filtragem", "Filtro: %1").arg(texto_);
    const auto nome = [&](int campo) {
        return campo >= 0 && size_t(campo) < campos.size() ? campos[size_t(campo)].nomeVisto()
                                                           : QString();
    };
    // The sought value is tested before the number of fields, because a search by value also has
    // exactly one field and would otherwise be described as "contém" with an empty text.
    if (pesquisa_->valor)
        return QCoreApplication::translate("Filtragem", "%1 é %2")
            .arg(nome(pesquisa_->campos[0]), textoExibido(campos[size_t(pesquisa_->campos[0])],
                                                          QString::fromUtf8(*pesquisa_->valor)));
    if (pesquisa_->campos.size() == 1)
        return QCoreApplication::translate("Filtragem", "%1 contém '%2'")
            .arg(nome(pesquisa_->campos[0]), pesquisa_->texto);
    return QCoreApplication::translate("Filtragem", "Algum campo contém '%1'")
        .arg(pesquisa_->texto);
}

void Filtragem::limpar()
{
    *this = Filtragem();
}

void Filtragem::condicionar(FiltroDeCondicoes condicoes, QDate hoje)
{
    condicoes_ = std::move(condicoes);
    hoje_ = hoje;
}

Filtragem::Criterio Filtragem::criterio(const std::vector<Campo>& campos,
                                        const std::vector<Coluna>& colunas) const
{
    Criterio outro = ligada_ ? criterioLigado(campos, colunas) : Criterio();
    if (condicoes_.vazio())
        return outro;
    Criterio condicoes{condicoes_.avaliador(campos, colunas, hoje_), true};
    if (!outro)
        return condicoes;
    // A row must pass both tests, and the second runs only when the conditions let the row
    // through. The joined test may run on several threads only if the filter or search may.
    return {[condicoes = std::move(condicoes.passa), outro = std::move(outro.passa)](
                uint32_t linha) { return condicoes(linha) && outro(linha); },
            outro.emParalelo};
}

Filtragem::Criterio Filtragem::criterioLigado(const std::vector<Campo>& campos,
                                              const std::vector<Coluna>& colunas) const
{
    if (!pesquisa_)
        return criterioDo(lido_.compilar(campos, colunas, semCaixa_));
    // A search by value goes before the text search, whose `texto` is empty in this case. `at`
    // throws on a field number outside the columns.
    if (pesquisa_->valor)
        return criterioDo(Filtro::Avaliador::valorIgual(colunas.at(size_t(pesquisa_->campos.at(0))),
                                                        *pesquisa_->valor));
    std::vector<const Coluna*> pesquisadas;
    for (const int campo : pesquisa_->campos)
        pesquisadas.push_back(&colunas.at(size_t(campo)));
    auto pesquisa = std::make_shared<PesquisaDeTexto>(pesquisa_->texto, std::move(pesquisadas));
    return {[pesquisa](uint32_t linha) { return pesquisa->passa(linha); }, true};
}

std::vector<uint32_t> Filtragem::passantes(const std::vector<uint32_t>& ordem,
                                           const Criterio& criterio)
{
    // A search reads every value of a large table: the rows are split among the processors,
    // each part keeping its rows in order, and the parts joined in order.
    const size_t linhas = ordem.size();
    const size_t partes = criterio.emParalelo ? partesPara(linhas, kLinhasPorFio) : 1;
    std::vector<std::vector<uint32_t>> achadas(partes);
    emParalelo(partes, [&](size_t parte) {
        // Each part ends where the next begins, so no row is lost or tested twice: 10 rows in 3
        // parts give 0 to 2, 3 to 5 and 6 to 9. Each part adds only to its own list, so no lock is
        // needed.
        const size_t fim = linhas * (parte + 1) / partes;
        for (size_t i = linhas * parte / partes; i < fim; ++i)
            if (criterio.passa(ordem[i]))
                achadas[parte].push_back(ordem[i]);
    });
    for (size_t parte = 1; parte < partes; ++parte)
        achadas[0].insert(achadas[0].end(), achadas[parte].begin(), achadas[parte].end());
    // An element of a vector is not moved on return by itself; without the move the whole list
    // would be copied.
    return std::move(achadas[0]);
}
