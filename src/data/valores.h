#pragma once

#include "dberror.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A value in the server's text form, as it is bound to a statement or read from a row; no
// value is NULL.
using BoundValue = std::optional<QByteArray>;

// The values of a row, read from an answer of the server or made to be bound. What the server
// sent may lack a column that its statement asks for: reading one that is not there is an
// unexpected answer (respostaInesperada), never a read past the row's end.
class BoundRow : public std::vector<BoundValue> {
public:
    using std::vector<BoundValue>::vector;
    const BoundValue& operator[](size_t coluna) const
    {
        if (coluna >= size()) [[unlikely]]
            respostaInesperada();
        return std::vector<BoundValue>::operator[](coluna);
    }
    BoundValue& operator[](size_t coluna)
    {
        if (coluna >= size()) [[unlikely]]
            respostaInesperada();
        return std::vector<BoundValue>::operator[](coluna);
    }
    const BoundValue& front() const { return (*this)[0]; }
    // The value of a column that must hold one (a count, a name): NULL there is an unexpected
    // answer too.
    const QByteArray& valor(size_t coluna) const
    {
        const BoundValue& lido = (*this)[coluna];
        if (!lido) [[unlikely]]
            respostaInesperada();
        return *lido;
    }
};

// The rows of an answer; reading a row that is not there is an unexpected answer.
class BoundRows : public std::vector<BoundRow> {
public:
    using std::vector<BoundRow>::vector;
    const BoundRow& operator[](size_t linha) const
    {
        if (linha >= size()) [[unlikely]]
            respostaInesperada();
        return std::vector<BoundRow>::operator[](linha);
    }
    const BoundRow& front() const { return (*this)[0]; }
};

// Conversions between the server's text forms, the values the dataset stores and the texts the
// user sees and types. Dates are stored as Julian day numbers, times as seconds.
namespace valores {

// The day of a date of the calendar the server keeps (years 1 to 9999); nothing for any other.
std::optional<int32_t> diaDoCalendario(int ano, int mes, int dia);
// A year written with two digits, as spreadsheet programs read it: 00–29 are 2000–2029, 30–99
// are 1930–1999.
constexpr int anoDeDoisAlgarismos(int ano)
{
    return ano < 30 ? 2000 + ano : 1900 + ano;
}
// "yyyy-mm-dd" as the server writes it; a zero or impossible date gives nothing.
std::optional<int32_t> dataIso(QByteArrayView texto);
// "[-]hh:mm:ss[.ffffff]" as the server writes it; the fraction is dropped.
std::optional<int32_t> horaIso(QByteArrayView texto);

QByteArray textoIsoDaData(int32_t diaJuliano);  // yyyy-mm-dd
QByteArray textoIsoDaHora(int32_t segundos);    // hh:mm:ss
QString textoDaData(int32_t diaJuliano);        // dd/mm/yyyy
QString textoDaHora(int32_t segundos);          // hh:mm:ss

// A decimal number text in one canonical form (no sign on zero, no leading zeros, no trailing
// fraction zeros, "." before the fraction), so that equal values have equal texts.
QByteArray decimalCanonico(QByteArrayView texto);
// The same, written into `destino`, whose memory is reused from one value to the next.
void decimalCanonicoEm(QByteArrayView texto, QByteArray& destino);
// Orders two decimal texts by value, exactly.
int compararDecimais(QByteArrayView a, QByteArrayView b);
// A decimal as a column of `casas` places stores it: "1234.5" in two places is "1234.50".
QByteArray decimalComCasas(QByteArrayView texto, int casas);
// Decimals of this many digits and fewer fit in 64 bits in units of their last place.
constexpr int kDigitosEmUnidades = 18;
// A decimal text ("-1234.5", "0.50") in units of the last of `casas` places: 123450 in two;
// nothing when it is no such number, has more places (but zeros) or more digits than fit.
std::optional<int64_t> unidadesDoDecimal(QByteArrayView texto, int casas);
// Back to the text, with all the places: 123450 in two places is "1234.50".
QByteArray decimalDasUnidades(int64_t unidades, int casas);

// A decimal text moved `casas` places: left (a division by 10 to the `casas`) when negative,
// in the canonical form: "12.5" moved -2 is "0.125".
QByteArray decimalDeslocado(QByteArrayView texto, int casas);
// A decimal text ("-1234567.89") as Brazilians write it: "-1.234.567,89"; `agrupar` false
// leaves out the points between thousands, as a spreadsheet reads a number.
QString decimalBrasileiro(QStringView texto, bool agrupar = true);

// Parts of a "yyyy-mm-dd" or "hh:mm:ss" text that hold no number count as zero.
int parteNumerica(QStringView parte);

}  // namespace valores
