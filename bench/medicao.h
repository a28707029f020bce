#pragma once

// What every benchmark measures with: wall time, medians, the process's memory, and the one
// line each measure prints.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

inline double cronometrar(const std::function<void()>& trabalho)
{
    QElapsedTimer relogio;
    relogio.start();
    trabalho();
    return relogio.nsecsElapsed() / 1e9;
}

inline double mediana(std::vector<double> tempos)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

// The median of `vezes` measures taken by `medir`.
inline double medianaDe(int vezes, const std::function<double()>& medir)
{
    std::vector<double> tempos;
    for (int i = 0; i < vezes; ++i)
        tempos.push_back(medir());
    return mediana(std::move(tempos));
}

// One measure: its name, ours, the baseline measured in the same run, and their ratio.
inline void linha(const char* nome, double valor, double base)
{
    std::printf("%s %.6f %.6f %.2f\n", nome, valor, base, valor / base);
    std::fflush(stdout);
}

// A figure of /proc/self/status ("VmHWM", "VmRSS"), in bytes.
inline long long memoriaDoProcesso(const char* qual)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    const QByteArray chave = QByteArray(qual) + ':';
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith(chave))
            return l.mid(chave.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

inline long long picoDeMemoria()
{
    return memoriaDoProcesso("VmHWM");
}
inline long long memoriaAtual()
{
    return memoriaDoProcesso("VmRSS");
}

// The peak starts again from what the process holds now.
inline void zerarPicoDeMemoria()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}
