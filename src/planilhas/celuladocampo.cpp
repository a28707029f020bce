/*
 * Turns a field's stored text into a typed cell for a workbook. CelulaDoCampo::de picks the kind
 * by the field's type and, failing that, by its general form; a value that does not read as that
 * kind falls back to the text the field shows. The tipo it sets tells a writer which of the other
 * members to use.
 */
#include "celuladocampo.h"

#include "planilha.h"

namespace {

// The significant digits of a decimal text ("-0012.3400" has 4).
int algarismosSignificativos(QStringView texto)
{
    // For "-0012.3400" the start skips to the 1 and the end drops two zeros, leaving "12.34",
    // which has 4 digits. Without a point the end zeros stay: "1200" counts 4.
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && !(texto[inicio] >= u'1' && texto[inicio] <= u'9'))
        ++inicio;
    if (texto.contains(u'.'))
        while (fim > inicio && (texto[fim - 1] == u'0' || texto[fim - 1] == u'.'))
            --fim;
    int algarismos = 0;
    for (qsizetype i = inicio; i < fim; ++i)
        algarismos += texto[i].isDigit() ? 1 : 0;
    return algarismos;
}

// Decimal texts of up to 15 significant digits survive the trip through a double and back.
constexpr int kAlgarismosDeUmDouble = 15;

}  // namespace

int casasDoFormato(const Campo& campo)
{
    return campo.tipo == TipoDeCampo::Percentual ? 2 : std::max(campo.casasDecimais, 0);
}

CelulaDoCampo CelulaDoCampo::de(const Campo& campo, const QString& guardado)
{
    CelulaDoCampo celula;
    if (guardado.isEmpty())
        return celula;
    const auto comoTexto = [&] {
        celula.tipo = Tipo::Texto;
        celula.texto = planilha::textoDoCampo(campo, guardado);
        return celula;
    };
    const auto numero = [&](Tipo tipo) {
        bool ok = false;
        celula.numero = guardado.toDouble(&ok);
        if (!ok || algarismosSignificativos(guardado) > kAlgarismosDeUmDouble)
            return comoTexto();
        celula.tipo = tipo;
        celula.escrito = guardado;
        return celula;
    };
    switch (campo.tipo) {
        case TipoDeCampo::Moeda:
            return numero(Tipo::Moeda);
        case TipoDeCampo::Percentual:
            return numero(Tipo::Percentual);
        case TipoDeCampo::SimNao:
            if (guardado != u'1' && guardado != u'0')
                return comoTexto();
            celula.tipo = Tipo::Booleano;
            celula.sim = guardado == u'1';
            return celula;
        default:
            break;
    }
    switch (formaDo(campo.tipo)) {
        case Forma::Inteiro:
            return numero(Tipo::Inteiro);
        case Forma::Decimal:
            return numero(Tipo::Numero);
        case Forma::Data:
            // dd/mm/yyyy, read by hand: Qt's parser looks up the time zone for every date.
            if (guardado.size() != 10 || guardado[2] != u'/' || guardado[5] != u'/')
                return comoTexto();
            // A piece that is not a number reads as 0, which no valid date has, so "ab/01/2024"
            // becomes a text just as "31/02/2024" does.
            celula.data = QDate(QStringView(guardado).sliced(6, 4).toInt(),
                                QStringView(guardado).sliced(3, 2).toInt(),
                                QStringView(guardado).sliced(0, 2).toInt());
            if (!celula.data.isValid())
                return comoTexto();
            celula.tipo = Tipo::Data;
            return celula;
        case Forma::Hora: {
            const QList<QStringView> partes = QStringView(guardado).split(u':');
            bool ok[3] = {};
            const int h = partes.value(0).toInt(&ok[0]);
            const int m = partes.value(1).toInt(&ok[1]);
            const int s = partes.value(2).toInt(&ok[2]);
            // "01:02:03" gives 3723 seconds. The minus is looked for in the text itself because
            // "-00" reads as 0 and would lose the sign.
            if (partes.size() != 3 || !ok[0] || !ok[1] || !ok[2] || guardado.startsWith(u'-'))
                return comoTexto();
            celula.tipo = Tipo::Hora;
            celula.numero = h * 3600 + m * 60 + s;
            return celula;
        }
        case Forma::Texto:
            break;
    }
    return comoTexto();
}
