/*
 * Sorts the positions of the copies from newest to oldest, then walks that order once per rule
 * (days, weeks, months), marking the first copy met in each period until the rule's count runs
 * out. The marks are shared, so the rules add up.
 */
#include "retencao.h"

#include <algorithm>
#include <numeric>
#include <optional>

QList<bool> copiasQueFicam(const QList<QDateTime>& quando, const Retencao& retencao)
{
    QList<qsizetype> ordem(quando.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](qsizetype a, qsizetype b) { return quando[a] > quando[b]; });
    QList<bool> ficam(quando.size(), false);
    // Each period as a number that only the days of that period share.
    const auto dia = [](const QDate& d) { return d.toJulianDay(); };
    // The Julian day of that week's Monday: a Wednesday (3) takes off 2.
    const auto semana = [](const QDate& d) { return d.toJulianDay() - (d.dayOfWeek() - 1); };
    // December 2025 gives 24312 and January 2026 gives 24313, so years do not mix.
    const auto mes = [](const QDate& d) { return qint64(d.year()) * 12 + d.month(); };
    const auto manter = [&](const auto& periodo, int quantos) {
        std::optional<qint64> ultimo;
        for (const qsizetype i : std::as_const(ordem)) {
            if (quantos == 0)
                return;
            const qint64 este = periodo(quando[i].date());
            if (ultimo == este)
                continue;  // an earlier copy of a period whose last one stays
            ultimo = este;
            ficam[i] = true;
            --quantos;
        }
    };
    manter(dia, retencao.diarias);
    manter(semana, retencao.semanais);
    manter(mes, retencao.mensais);
    return ficam;
}
