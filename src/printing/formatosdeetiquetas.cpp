#include "formatosdeetiquetas.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

constexpr double kPolegada = 25.4;

// The letter-size sheets of the 6180 line, in the inch measures published for their grids:
// label width and height, left and top margins, and the distance from one label's left edge to
// the next one's. Rows touch: no gap between them.
FormatoDeEtiqueta carta(const char* codigo, int colunas, int linhas, double largura, double altura,
                        double esquerda, double topo, double passo)
{
    FormatoDeEtiqueta f;
    f.codigo = QString::fromLatin1(codigo);
    f.papel = QPageSize::Letter;
    f.colunas = colunas;
    f.linhas = linhas;
    f.largura = largura * kPolegada;
    f.altura = altura * kPolegada;
    f.margemEsquerda = esquerda * kPolegada;
    f.margemSuperior = topo * kPolegada;
    f.espacoHorizontal = (passo - largura) * kPolegada;
    f.espacoVertical = 0;
    return f;
}

const FormatoDeEtiqueta kFormatos[] = {
    carta("6180 / 6080", 3, 10, 2.625, 1.0, 0.15625, 0.5, 2.78125),
    carta("6181 / 6081", 2, 10, 4.0, 1.0, 0.15625, 0.5, 4.1875),
    carta("6182 / 6082", 2, 7, 4.0, 4.0 / 3.0, 0.15625, 2.5 / 3.0, 4.1875),
    carta("6183", 2, 5, 4.0, 2.0, 0.1625, 0.5, 4.1875),
    carta("6187", 4, 20, 1.75, 0.5, 0.28125, 0.5, 2.0625),
};

}  // namespace

QString FormatoDeEtiqueta::descricao() const
{
    const QLocale local;
    const auto mm = [&](double v) { return local.toString(v, 'f', 1); };
    const QString tamanho = QCoreApplication::translate("FormatoDeEtiqueta", "%1 × %2, %3 × %4 mm")
                                .arg(colunas)
                                .arg(linhas)
                                .arg(mm(altura), mm(largura));
    const QString folha = QPageSize(papel).name();
    return codigo.isEmpty() ? tamanho : QStringLiteral("%1 — %2 (%3)").arg(codigo, tamanho, folha);
}

std::span<const FormatoDeEtiqueta> formatosDeEtiquetas()
{
    return kFormatos;
}
