#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

// What the poppler tools read back from a PDF the program wrote.
namespace pdf {

inline QString executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page, laid out as on the paper.
inline QStringList paginas(const QString& arquivo)
{
    QStringList lidas = executar(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-layout"), arquivo, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!lidas.isEmpty() && lidas.last().trimmed().isEmpty())
        lidas.removeLast();
    return lidas;
}

// A word and its box on its page, in millimetres from the page's top left corner.
struct Palavra {
    int pagina;
    QString texto;
    QRectF caixa;
};

inline std::vector<Palavra> palavras(const QString& arquivo)
{
    const QString html = executar(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    static const QRegularExpression pagina(QStringLiteral("<page "));
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
        "</word>"));
    std::vector<Palavra> lidas;
    const QStringList partes = html.split(pagina);
    constexpr double kMmPorPonto = 25.4 / 72;
    for (int p = 1; p < partes.size(); ++p)
        for (auto m = palavra.globalMatch(partes[p]); m.hasNext();) {
            const auto a = m.next();
            lidas.push_back(
                {p - 1, a.captured(5),
                 QRectF(
                     QPointF(a.captured(1).toDouble(), a.captured(2).toDouble()) * kMmPorPonto,
                     QPointF(a.captured(3).toDouble(), a.captured(4).toDouble()) * kMmPorPonto)});
        }
    return lidas;
}

}  // namespace pdf
