/*
 * Converts dates, times and decimals between text and the numbers kept in memory, and compares and
 * rewrites decimals as text. Readers return nothing for a text they cannot take, so a caller must
 * test the result before using it. The functions that compare decimals or make them canonical
 * share decompor, which strips a text to its significant digits; those that work in units of the
 * last place use 64-bit whole numbers instead. Nothing passes through floating point, so no digit
 * is lost to rounding.
 */
#include "valores.h"

#include <QDate>
#include <charconv>
#include <cstdio>

namespace valores {

namespace {

// Reads the digits of text[from, from + count); -1 if any is not a digit.
int digitos(QByteArrayView texto, qsizetype from, qsizetype count)
{
    // Checked before reading, so a text cut short gives -1, which the callers refuse as out of
    // range.
    if (from + count > texto.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = texto[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

QByteArray doisDigitos(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

// Splits a decimal text into sign, integer digits without leading zeros and fraction digits
// without trailing zeros.
struct Decimal {
    bool negativo = false;
    QByteArrayView inteiro;
    QByteArrayView fracao;
};

// The parts are views into `texto` and last no longer than its bytes. "-007.50" gives a negative
// sign, "7" and "5"; "-0.00" leaves both parts empty and loses its sign, so that it equals "0".
Decimal decompor(QByteArrayView texto)
{
    Decimal d;
    texto = texto.trimmed();
    if (!texto.isEmpty() && (texto[0] == '-' || texto[0] == '+')) {
        d.negativo = texto[0] == '-';
        texto = texto.sliced(1);
    }
    const qsizetype ponto = texto.indexOf('.');
    d.inteiro = ponto < 0 ? texto : texto.first(ponto);
    d.fracao = ponto < 0 ? QByteArrayView() : texto.sliced(ponto + 1);
    while (!d.inteiro.isEmpty() && d.inteiro[0] == '0')
        d.inteiro = d.inteiro.sliced(1);
    while (!d.fracao.isEmpty() && d.fracao.back() == '0')
        d.fracao.chop(1);
    if (d.inteiro.isEmpty() && d.fracao.isEmpty())
        d.negativo = false;
    return d;
}

int compararMagnitudes(const Decimal& a, const Decimal& b)
{
    // Without leading zeros the longer integer part is the larger: "12" is above "9", which
    // comparing characters alone would reverse.
    if (a.inteiro.size() != b.inteiro.size())
        return a.inteiro.size() < b.inteiro.size() ? -1 : 1;
    if (const int c = a.inteiro.compare(b.inteiro); c != 0)
        return c < 0 ? -1 : 1;
    const qsizetype n = std::min(a.fracao.size(), b.fracao.size());
    if (const int c = a.fracao.first(n).compare(b.fracao.first(n)); c != 0)
        return c < 0 ? -1 : 1;
    // With the shared places equal, the longer fraction is the larger, since its last digit is not
    // zero: "53" is above "5".
    return a.fracao.size() == b.fracao.size() ? 0 : (a.fracao.size() < b.fracao.size() ? -1 : 1);
}

}  // namespace

std::optional<int32_t> dataIso(QByteArrayView texto)
{
    // A part that is not digits arrives as -1 and is refused along with zero dates; what follows
    // the day is ignored, so "2024-01-02 00:00:00" gives its date.
    return diaDoCalendario(digitos(texto, 0, 4), digitos(texto, 5, 2), digitos(texto, 8, 2));
}

std::optional<int32_t> diaDoCalendario(int ano, int mes, int dia)
{
    // Read for every date of a table: plain arithmetic, the same day numbers as QDate.
    static constexpr int kDiasDoMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12 || dia < 1)
        return std::nullopt;
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    if (dia > kDiasDoMes[mes - 1] + (mes == 2 && bissexto))
        return std::nullopt;
    // Counts the year from March, so that the leap day comes last and one formula covers the month
    // lengths. 1 January 2000 gives a = 1, y = 6799 and m = 10, and the day number 2451545.
    const int a = (14 - mes) / 12;
    const int y = ano + 4800 - a;
    const int m = mes + 12 * a - 3;
    return dia + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

std::optional<int32_t> horaIso(QByteArrayView texto)
{
    const bool negativa = texto.startsWith('-');
    if (negativa)
        texto = texto.sliced(1);
    const qsizetype doisPontos = texto.indexOf(':');
    if (doisPontos < 1)
        return std::nullopt;
    int horas = 0;
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + doisPontos, horas);
    const int minutos = digitos(texto, doisPontos + 1, 2);
    const int segundos = digitos(texto, doisPontos + 4, 2);
    // `segundos` is tested before the second colon is read: two digits found after that position
    // prove that it exists.
    if (erro != std::errc() || fim != texto.data() + doisPontos || minutos < 0 || segundos < 0 ||
        texto[doisPontos + 3] != ':')
        return std::nullopt;
    const int32_t total = horas * 3600 + minutos * 60 + segundos;
    // The sign is applied to the whole, since the hours of "-00:30:00" are zero and could not
    // carry it: the result is -1800.
    return negativa ? -total : total;
}

QByteArray textoIsoDaData(int32_t diaJuliano)
{
    return QDate::fromJulianDay(diaJuliano).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
}

QByteArray textoIsoDaHora(int32_t segundos)
{
    const QByteArray sinal = segundos < 0 ? "-" : "";
    segundos = std::abs(segundos);
    return sinal + doisDigitos(segundos / 3600) + ':' + doisDigitos(segundos / 60 % 60) + ':' +
           doisDigitos(segundos % 60);
}

QString textoDaData(int32_t diaJuliano)
{
    // Written by hand: a format string is read again for every date, and a table of a million
    // records shows and exports a million of them.
    int ano = 0, mes = 0, dia = 0;
    QDate::fromJulianDay(diaJuliano).getDate(&ano, &mes, &dia);
    char texto[16];
    const int n = std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia, mes, ano);
    return QString::fromLatin1(texto, n);
}

QString textoDaHora(int32_t segundos)
{
    return QString::fromLatin1(textoIsoDaHora(segundos));
}

QByteArray decimalCanonico(QByteArrayView texto)
{
    QByteArray canonico;
    decimalCanonicoEm(texto, canonico);
    return canonico;
}

void decimalCanonicoEm(QByteArrayView texto, QByteArray& destino)
{
    // `d` points into `texto`, so `destino` must not be the array that `texto` views: it is
    // emptied before the parts are copied.
    const Decimal d = decompor(texto);
    destino.resize(0);  // keeps the capacity for the next value
    if (d.negativo)
        destino += '-';
    destino += d.inteiro.isEmpty() ? QByteArrayView("0") : d.inteiro;
    if (!d.fracao.isEmpty()) {
        destino += '.';
        destino += d.fracao;
    }
}

int compararDecimais(QByteArrayView a, QByteArrayView b)
{
    const Decimal da = decompor(a);
    const Decimal db = decompor(b);
    if (da.negativo != db.negativo)
        return da.negativo ? -1 : 1;
    const int magnitude = compararMagnitudes(da, db);
    return da.negativo ? -magnitude : magnitude;
}

QByteArray decimalComCasas(QByteArrayView texto, int casas)
{
    QByteArray guardado = texto.toByteArray();
    if (casas <= 0)
        return guardado;
    if (!guardado.contains('.'))
        guardado += '.';
    const qsizetype tem = guardado.size() - guardado.indexOf('.') - 1;
    // Places are added, not taken away: "1.2345" in two places stays as it is.
    if (tem < casas)
        guardado += QByteArray(casas - tem, '0');
    return guardado;
}

std::optional<int64_t> unidadesDoDecimal(QByteArrayView texto, int casas)
{
    const bool negativo = texto.startsWith('-');
    if (negativo || texto.startsWith('+'))
        texto = texto.sliced(1);
    const qsizetype ponto = texto.indexOf('.');
    const QByteArrayView inteiros = ponto < 0 ? texto : texto.first(ponto);
    QByteArrayView fracao = ponto < 0 ? QByteArrayView() : texto.sliced(ponto + 1);
    while (fracao.size() > casas && fracao.endsWith('0'))
        fracao.chop(1);  // zeros past the last place change nothing
    // The limit counts the places asked for, not those written: with two places, 16 integer digits
    // fit and 17 do not. Below 10^18 neither the digits nor the change of sign can overflow. Extra
    // places are refused, not rounded: "12.345" in two gives nothing.
    if (inteiros.size() + fracao.size() == 0 || fracao.size() > casas ||
        inteiros.size() + casas > kDigitosEmUnidades)
        return std::nullopt;
    int64_t valor = 0;
    for (const QByteArrayView parte : {inteiros, fracao})
        for (const char c : parte) {
            if (c < '0' || c > '9')
                return std::nullopt;
            valor = valor * 10 + (c - '0');
        }
    for (qsizetype i = fracao.size(); i < casas; ++i)
        valor *= 10;
    return negativo ? -valor : valor;
}

QByteArray decimalDasUnidades(int64_t unidades, int casas)
{
    char texto[32];
    const uint64_t magnitude = unidades < 0 ? 0 - uint64_t(unidades) : uint64_t(unidades);
    char* fim = std::to_chars(texto, texto + sizeof texto, magnitude).ptr;
    QByteArray digitos(texto, fim - texto);
    // 5 in two places has one digit, so two zeros go in front: "005", then "0.05".
    if (digitos.size() <= casas)
        digitos.prepend(QByteArray(casas - digitos.size() + 1, '0'));
    if (casas > 0)
        digitos.insert(digitos.size() - casas, '.');
    return unidades < 0 ? '-' + digitos : digitos;
}

QByteArray decimalDeslocado(QByteArrayView texto, int casas)
{
    const bool negativo = texto.startsWith('-');
    const QByteArrayView numero = texto.sliced(negativo || texto.startsWith('+') ? 1 : 0);
    const qsizetype ponto = numero.indexOf('.');
    QByteArray digitos = numero.toByteArray();
    qsizetype inteiros = ponto < 0 ? numero.size() : ponto;
    if (ponto >= 0)
        digitos.remove(ponto, 1);
    // "12.5" is "125" with 2 integer digits. Moved -4, that count is -2, so three zeros go in
    // front and "0.00125" comes out; moved 3, it is 5, so two zeros go behind and the result is
    // "12500".
    inteiros += casas;
    if (inteiros <= 0) {
        digitos.prepend(QByteArray(1 - inteiros, '0'));
        inteiros = 1;
    } else if (inteiros > digitos.size()) {
        digitos.append(QByteArray(inteiros - digitos.size(), '0'));
    }
    digitos.insert(inteiros, '.');
    return decimalCanonico(negativo ? '-' + digitos : digitos);
}

QString decimalBrasileiro(QStringView texto, bool agrupar)
{
    const bool negativo = texto.startsWith(u'-');
    const QStringView numero = texto.sliced(negativo ? 1 : 0);
    const qsizetype ponto = numero.indexOf(u'.');
    const QStringView inteiros = ponto < 0 ? numero : numero.first(ponto);
    QString escrito;
    escrito.reserve(texto.size() + texto.size() / 3 + 1);
    if (negativo)
        escrito += u'-';
    for (qsizetype i = 0; i < inteiros.size(); ++i) {
        // Groups are counted from the right: "1234567" gets points where 6 and 3 digits remain. `i
        // > 0` keeps "123456" from beginning with one.
        if (agrupar && i > 0 && (inteiros.size() - i) % 3 == 0)
            escrito += u'.';
        escrito += inteiros[i];
    }
    if (ponto >= 0)
        escrito += u',' + numero.sliced(ponto + 1).toString();
    return escrito;
}

int parteNumerica(QStringView parte)
{
    bool ok = false;
    // The conversion also fails on a number too large for an int, which then counts as zero.
    const int valor = parte.trimmed().toInt(&ok);
    return ok ? valor : 0;
}

}  // namespace valores
