/*
 * Groups rows in one pass: each row's value becomes a key, a number or a list of collation
 * weights, which a hash map turns into the index of its group. Totals build up as integers in a
 * table parallel to the groups and become text only at the end, once the group without a value has
 * been moved last. A finished group can then be turned back into a filter condition, which relies
 * on the field and period stored when the grouping was made.
 */
#include "agrupamento.h"

#include "pesquisa.h"
#include "totais.h"
#include "valores.h"

#include <QCoreApplication>
#include <QDate>
#include <unordered_map>

namespace {

struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Agrupamento)
};

using Soma = __int128;

// Mixes whole weights, not bytes. Two texts with the same hash still stay apart, because the map
// compares the weights themselves.
struct ChaveHash {
    size_t operator()(const std::vector<uint32_t>& pesos) const
    {
        size_t h = 1469598103934665603ULL;
        for (const uint32_t p : pesos)
            h = (h ^ p) * 1099511628211ULL;
        return h;
    }
};

}  // namespace

Agrupamento Agrupamento::agrupar(const std::vector<Campo>& campos,
                                 const std::vector<Coluna>& colunas, size_t registros,
                                 const std::function<uint32_t(size_t)>& linha, int campo,
                                 Periodo periodo)
{
    Agrupamento a;
    a.campo = campo;
    a.periodo = periodo;
    for (size_t c = 0; c < campos.size(); ++c)
        if (temTotal(campos[c].tipo) && !campos[c].chave && colunas[c].numerica())
            a.somados.push_back(int(c));
    // A `campo` out of range, -1 included, throws here instead of reading past the lists.
    const Campo& doGrupo = campos.at(size_t(campo));
    const Coluna& coluna = colunas.at(size_t(campo));
    const bool data = formaDo(doGrupo.tipo) == Forma::Data && coluna.numerica();

    std::vector<std::vector<Soma>> somas;
    std::unordered_map<int64_t, size_t> porNumero;
    std::unordered_map<std::vector<uint32_t>, size_t, ChaveHash> porTexto;
    std::optional<size_t> semValor;
    std::vector<uint32_t> pesos;
    // Adds a group and its row of zero totals together, so that one index serves both lists. It
    // returns an index because a reference would not survive the lists growing.
    const auto novo = [&](Grupo g) {
        a.grupos.push_back(std::move(g));
        somas.emplace_back(a.somados.size(), 0);
        return a.grupos.size() - 1;
    };
    for (size_t posicao = 0; posicao < registros; ++posicao) {
        const uint32_t l = linha(posicao);
        size_t g = 0;
        if (!coluna.nulo(l) && !coluna.numerica()) {
            // `pesos` is refilled for each text row and is the key looked up further down, so the
            // trimming must come before both the empty test and the search.
            pesosDoTexto(coluna.bytes(l), pesos);
            while (!pesos.empty() && pesos.back() == u' ')
                pesos.pop_back();  // "=" and GROUP BY do not see the blanks at the end
        }
        // A text of blanks alone is empty, as "está vazio" takes it.
        if (coluna.nulo(l) || (!coluna.numerica() && pesos.empty())) {
            if (!semValor)
                semValor = novo({Textos::tr("(vazio)"), true, {}, 0, {}});
            g = *semValor;
        } else if (coluna.numerica()) {
            int64_t chave = coluna.numero(l);
            QDate dia;
            if (data) {
                dia = QDate::fromJulianDay(chave);
                // The key keeps only what the period needs: 15/03/2026 gives 2026 by year, 202603
                // by month, and its own Julian day by value.
                chave = periodo == Periodo::Ano   ? dia.year()
                        : periodo == Periodo::Mes ? dia.year() * 100 + dia.month()
                                                  : chave;
            }
            const auto achado = porNumero.find(chave);
            if (achado != porNumero.end()) {
                g = achado->second;
            } else {
                // Labels are made only for the first row of a group; later rows stop at the map.
                QString rotulo = textoExibido(doGrupo, coluna.texto(l));
                if (data && periodo == Periodo::Mes)
                    rotulo = dia.toString(QStringLiteral("MM/yyyy"));
                else if (data && periodo == Periodo::Ano)
                    rotulo = QString::number(dia.year());
                // A yes/no is filtered by its stored 1 or 0; anything else as it is shown,
                // which is how a value is typed.
                g = novo({rotulo,
                          false,
                          doGrupo.tipo == TipoDeCampo::SimNao ? coluna.texto(l) : rotulo,
                          0,
                          {}});
                porNumero.emplace(chave, g);
            }
        } else {
            const auto achado = porTexto.find(pesos);
            if (achado != porTexto.end()) {
                g = achado->second;
            } else {
                const QString texto = coluna.texto(l);
                g = novo({textoExibido(doGrupo, texto), false, texto, 0, {}});
                porTexto.emplace(pesos, g);
            }
        }
        ++a.grupos[g].registros;
        // A null adds nothing to the total, though its row still counts in `registros`.
        for (size_t s = 0; s < a.somados.size(); ++s) {
            const Coluna& somada = colunas[size_t(a.somados[s])];
            if (!somada.nulo(l))
                somas[g][s] += somada.numero(l);
        }
    }
    // Moves the group without a value to the end and keeps the others in order: with it at 1, A,
    // (vazio), B, C becomes A, B, C, (vazio). Both lists must turn alike, and the indices held in
    // the maps are stale from here on.
    if (semValor && *semValor + 1 != a.grupos.size()) {
        std::rotate(a.grupos.begin() + ptrdiff_t(*semValor),
                    a.grupos.begin() + ptrdiff_t(*semValor) + 1, a.grupos.end());
        std::rotate(somas.begin() + ptrdiff_t(*semValor), somas.begin() + ptrdiff_t(*semValor) + 1,
                    somas.end());
    }
    for (size_t g = 0; g < a.grupos.size(); ++g)
        for (size_t s = 0; s < a.somados.size(); ++s) {
            const Campo& somado = campos[size_t(a.somados[s])];
            a.grupos[g].somas.push_back(textoDasUnidades(
                somas[g][s], formaDo(somado.tipo) == Forma::Decimal ? somado.casasDecimais : 0));
        }
    return a;
}

Condicao Agrupamento::condicaoDo(const Grupo& grupo, const Campo& campoDoGrupo) const
{
    // Comes before the choice by type, since this group has no value to compare with.
    if (grupo.vazio)
        return {campo, Operador::Vazio, {}};
    switch (campoDoGrupo.tipo) {
        case TipoDeCampo::SimNao:
            return {
                campo, grupo.valor == QLatin1String("1") ? Operador::EhSim : Operador::EhNao, {}};
        case TipoDeCampo::Lista:
            return {campo, Operador::EhUmDe, {grupo.valor}};
        default:
            break;
    }
    // A month or year becomes its first and last day: "03/2026" gives 01/03/2026 to 31/03/2026.
    // Stepping to the next period and back one day gets the month's length right, leap years
    // included.
    if (formaDo(campoDoGrupo.tipo) == Forma::Data && periodo != Periodo::Valor) {
        const QDate inicio = periodo == Periodo::Ano
                                 ? QDate(grupo.valor.toInt(), 1, 1)
                                 : QDate::fromString(QStringLiteral("01/") + grupo.valor,
                                                     QStringLiteral("dd/MM/yyyy"));
        const QDate fim = periodo == Periodo::Ano ? inicio.addYears(1).addDays(-1)
                                                  : inicio.addMonths(1).addDays(-1);
        return {campo,
                Operador::Entre,
                {inicio.toString(QStringLiteral("dd/MM/yyyy")),
                 fim.toString(QStringLiteral("dd/MM/yyyy"))}};
    }
    // Uses the stored text, because the label has been through `textoExibido` and may differ from
    // it.
    if (formaDo(campoDoGrupo.tipo) == Forma::Texto)
        return {campo, Operador::IgualA, {grupo.valor}};
    return {campo, Operador::Igual, {grupo.rotulo}};
}
