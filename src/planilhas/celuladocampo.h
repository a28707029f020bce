#pragma once

#include "campo.h"

#include <QDate>
#include <QString>

// What a stored value (as Coluna::texto gives it) is in a workbook's cell: a number (an amount,
// a percent as its fraction), a date, a time (its seconds), a yes/no, or a text as the field
// shows it ("123.456.789-09"). A number a spreadsheet would change (more than fifteen
// significant digits: it holds numbers as doubles) and a time it cannot show (negative) are
// texts, so that nothing is written other than it is.
struct CelulaDoCampo {
    enum class Tipo { Vazia, Numero, Moeda, Percentual, Inteiro, Data, Hora, Booleano, Texto };
    Tipo tipo = Tipo::Vazia;
    double numero = 0;  // a number, a day's seconds for a time
    QDate data;
    bool sim = false;
    QString texto;
    // The number as written ("1234.56"), for a writer that takes it as a text.
    QString escrito;

    static CelulaDoCampo de(const Campo& campo, const QString& guardado);
};

// The decimal places a decimal field shows, for its number format.
int casasDoFormato(const Campo& campo);
