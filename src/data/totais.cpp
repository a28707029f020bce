/*
 * Adds up columns of numbers in parallel and writes the results as decimal text. somar splits the
 * rows into parts with partial results of their own, joins them field by field, then has
 * textoDasUnidades turn the whole numbers into text. Sums are kept in 128 bits and in units of a
 * decimal's last place, so they are exact. media works later from the finished sum text and the
 * count, without the rows.
 */
#include "totais.h"

#include "emparalelo.h"
#include "valores.h"

#include <limits>

namespace {

// Rows below which one thread sums faster than several start.
constexpr size_t kLinhasPorFio = 200000;

using Soma = __int128;

}  // namespace

QByteArray textoDasUnidades(__int128 unidades, int casas)
{
    const bool negativo = unidades < 0;
    unsigned __int128 resto = negativo ? -static_cast<unsigned __int128>(unidades)
                                       : static_cast<unsigned __int128>(unidades);
    QByteArray digitos;
    do {
        digitos.prepend(char('0' + int(resto % 10)));
        resto /= 10;
    } while (resto > 0);
    // Leaves at least one digit before the point: -5 in two places goes from "5" to "005", then
    // "0.05", and comes out as "-0.05".
    while (digitos.size() <= casas)
        digitos.prepend('0');
    if (casas > 0)
        digitos.insert(digitos.size() - casas, '.');
    return valores::decimalCanonico((negativo ? "-" : "") + digitos);
}

namespace {

struct Parcial {
    qint64 valores = 0;
    Soma soma = 0;
    // Each limit starts at the opposite end, so the first value replaces both, and a part without
    // values changes nothing when the parts are joined.
    int64_t minimo = std::numeric_limits<int64_t>::max();
    int64_t maximo = std::numeric_limits<int64_t>::min();
};

}  // namespace

bool temTotal(TipoDeCampo tipo)
{
    return tipo != TipoDeCampo::SimNao && numerica(formaDo(tipo));
}

const TotalDoCampo* Totais::doCampo(int campo) const
{
    for (const TotalDoCampo& t : campos)
        if (t.campo == campo)
            return &t;
    return nullptr;
}

QByteArray TotalDoCampo::media(int casas) const
{
    if (valores == 0)
        return {};
    // The sum in units of `casas + 1` places, divided and rounded half away from zero.
    const QByteArray deslocada = valores::decimalDeslocado(soma, casas + 1);
    const qsizetype ponto = deslocada.indexOf('.');
    Soma unidades = 0;
    const bool negativo = deslocada.startsWith('-');
    for (const char c : ponto < 0 ? deslocada : deslocada.left(ponto))
        if (c >= '0' && c <= '9')
            unidades = unidades * 10 + (c - '0');
    // The dropped fraction decides nothing: rounding looks at the first place below `casas`.
    Soma dezenas = unidades / Soma(valores);
    // A sum of "0.05" over 2 values, to two places, is shifted to 50; 50 / 2 is 25, (25 + 5) / 10
    // is 3, and the text is "0.03". The sign is put back afterwards, so a negative half also
    // rounds away from zero.
    dezenas = (dezenas + 5) / 10;
    return textoDasUnidades(negativo ? -dezenas : dezenas, casas);
}

Totais somar(const std::vector<Campo>& campos, const std::vector<Coluna>& colunas, size_t registros,
             const std::function<uint32_t(size_t posicao)>& linha)
{
    Totais totais;
    totais.registros = qint64(registros);
    std::vector<int> somados;
    for (size_t c = 0; c < campos.size(); ++c)
        if (temTotal(campos[c].tipo) && !campos[c].chave && colunas[c].numerica())
            somados.push_back(int(c));
    const size_t partes = partesPara(registros, kLinhasPorFio);
    std::vector<std::vector<Parcial>> parciais(partes, std::vector<Parcial>(somados.size()));
    // Each part writes to its own element of `parciais`, sized beforehand, so no lock is needed;
    // `linha` must allow calls from several threads at once.
    emParalelo(partes, [&](size_t parte) {
        // 10 rows in 3 parts are 0–3, 3–6 and 6–10, ends excluded: no row is missed or counted
        // twice.
        const size_t fim = registros * (parte + 1) / partes;
        for (size_t i = 0; i < somados.size(); ++i) {
            const Coluna& coluna = colunas[size_t(somados[i])];
            Parcial& p = parciais[parte][i];
            for (size_t posicao = registros * parte / partes; posicao < fim; ++posicao) {
                const uint32_t l = linha(posicao);
                if (coluna.nulo(l))
                    continue;
                const int64_t v = coluna.numero(l);
                ++p.valores;
                p.soma += v;
                p.minimo = std::min(p.minimo, v);
                p.maximo = std::max(p.maximo, v);
            }
        }
    });
    for (size_t i = 0; i < somados.size(); ++i) {
        Parcial todo;
        for (const std::vector<Parcial>& parte : parciais) {
            const Parcial& p = parte[i];
            todo.valores += p.valores;
            todo.soma += p.soma;
            todo.minimo = std::min(todo.minimo, p.minimo);
            todo.maximo = std::max(todo.maximo, p.maximo);
        }
        const int casas = formaDo(campos[size_t(somados[i])].tipo) == Forma::Decimal
                              ? campos[size_t(somados[i])].casasDecimais
                              : 0;
        TotalDoCampo total{somados[i], todo.valores, textoDasUnidades(todo.soma, casas), {}, {}};
        // Without values the limits still hold their starting extremes, which must not be written
        // out.
        if (todo.valores > 0) {
            total.minimo = textoDasUnidades(todo.minimo, casas);
            total.maximo = textoDasUnidades(todo.maximo, casas);
        }
        totais.campos.push_back(std::move(total));
    }
    return totais;
}
