/*
 * Turns typed cells into the ";" separated lines of one sheet. The typed methods render a value as
 * text and hand it to celula, which checks the limits, closes and opens rows, and appends the
 * field to saida_. Rows are written as they come, with linhaAberta_ and colunasDaLinha_ telling
 * where the writing stands, so cells must arrive in row and column order and concluir must be the
 * last call.
 */
#include "folhaemtexto.h"

#include "planilha.h"
#include "valores.h"

#include <cmath>

QString numeroComoMostrado(QStringView escrito)
{
    bool ok = false;
    const double valor = escrito.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return {};
    // log10(0) is minus infinity, which no int holds, so zero takes exponent 0. 1234.5 has
    // exponent 3 and gets 14 - 3 = 11 decimals, fifteen digits in all, before its zeros are cut.
    const int expoente = valor == 0 ? 0 : int(std::floor(std::log10(std::fabs(valor))));
    QString texto = QString::number(valor, 'f', std::clamp(14 - expoente, 0, 30));
    // Only zeros after a point may go: 100000000000000 gets no decimals and would shrink to 1.
    if (texto.contains(u'.')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
    }
    if (texto == QLatin1String("-0"))
        texto = QStringLiteral("0");
    return texto;
}

void FolhaEmTexto::numero(int linha, int coluna, QStringView escrito)
{
    const QString mostrado = numeroComoMostrado(escrito);
    if (mostrado.isEmpty())
        celula(linha, coluna, escrito, true);
    else
        celula(linha, coluna, QString(mostrado).replace(u'.', u','), false);
}

void FolhaEmTexto::percentual(int linha, int coluna, QStringView escrito)
{
    bool ok = false;
    const double fracao = escrito.trimmed().toDouble(&ok);
    if (!ok) {
        celula(linha, coluna, escrito, true);
        return;
    }
    // 0.07 * 100 is 7.000000000000001 in a double; the fifteen digits kept by numeroComoMostrado
    // bring it back to 7.
    celula(linha, coluna,
           numeroComoMostrado(QString::number(fracao * 100, 'g', 17)).replace(u'.', u',') + u'%',
           false);
}

void FolhaEmTexto::data(int linha, int coluna, QDate data)
{
    celula(linha, coluna, valores::textoDaData(int32_t(data.toJulianDay())), false);
}

void FolhaEmTexto::hora(int linha, int coluna, QTime hora)
{
    celula(linha, coluna, valores::textoDaHora(hora.msecsSinceStartOfDay() / 1000), false);
}

void FolhaEmTexto::dataHora(int linha, int coluna, QDate dia, QTime hora)
{
    if (hora == QTime(0, 0))
        data(linha, coluna, dia);
    else
        celula(linha, coluna,
               valores::textoDaData(int32_t(dia.toJulianDay())) + u' ' +
                   valores::textoDaHora(hora.msecsSinceStartOfDay() / 1000),
               false);
}

void FolhaEmTexto::booleano(int linha, int coluna, bool valor)
{
    celula(linha, coluna, valor ? QStringLiteral("Sim") : QStringLiteral("Não"), false);
}

void FolhaEmTexto::texto(int linha, int coluna, const QString& texto)
{
    celula(linha, coluna, texto, true);
}

void FolhaEmTexto::celula(int linha, int coluna, QStringView texto, bool podeSerFormula)
{
    // Tested before an empty text is dropped, so that even an empty cell past the limits raises;
    // LeituraOds::emTexto counts on it.
    if (linha >= limites_.linhas || coluna >= limites_.colunas)
        throw PlanilhaRecusada{
            tr("A planilha passa de %1 linhas ou de %2 colunas, o máximo que os programas de "
               "planilhas guardam.")
                .arg(limites_.linhas)
                .arg(limites_.colunas)};
    if (texto.isEmpty())
        return;
    if (linha != linhaAberta_) {
        if (linhaAberta_ >= 0)
            fecharLinha();
        if (primeiraLinha_ < 0)
            primeiraLinha_ = linha;
        else
            saida_.append(qMax(0, linha - linhaAberta_ - 1), '\n');  // the empty rows between
        linhaAberta_ = linha;
        colunasDaLinha_ = 0;
    }
    if (coluna < colunasDaLinha_)
        return;  // a cell given twice: the first is the sheet's
    // A separator before every field but the first, and an empty field for each cell skipped.
    saida_.append(colunasDaLinha_ == 0 ? coluna : coluna - colunasDaLinha_ + 1, ';');
    // After column 0 this is 1, so a cell in column 3 adds 3 - 1 + 1 = 3 separators: "a;;;b".
    colunasDaLinha_ = coluna + 1;
    planilha::acrescentarCampo(saida_,
                               podeSerFormula ? planilha::semFormula(texto.toString()) : texto);
    if (saida_.size() > limites_.texto)
        throw PlanilhaRecusada{tr("A planilha é grande demais para ser lida de uma vez (mais de "
                                  "%1 MB de dados).")
                                   .arg(limites_.texto >> 20)};
}

void FolhaEmTexto::fecharLinha()
{
    // The first row closed sets the width: under a header of 3 fields, a row of 1 gains two ";".
    if (linhaAberta_ == primeiraLinha_)
        colunasDoCabecalho_ = colunasDaLinha_;
    for (; colunasDaLinha_ < colunasDoCabecalho_; ++colunasDaLinha_)
        saida_ += ';';
    saida_ += '\n';
}

QByteArray FolhaEmTexto::concluir()
{
    if (linhaAberta_ >= 0)
        fecharLinha();
    linhaAberta_ = -1;
    return std::move(saida_);
}
