/*
 * Chooses the fields a printout shows, turns stored values into printed text and lines, and adds
 * up columns exactly.
 */
#include "camposdaimpressao.h"

#include "tabledataset.h"
#include "valores.h"

#include <QRegularExpression>

namespace impressao {

std::vector<int> camposImpressos(const TableDataset& dados)
{
    std::vector<int> campos;
    for (int i = 0; i < dados.fieldCount(); ++i)
        if (dados.field(i).nome.toLower() != QLatin1String("index"))
            campos.push_back(i);
    return campos;
}

Campo semMascara(Campo campo)
{
    campo.mascara.clear();
    return campo;
}

QString valorImpresso(const Campo& campo, const QString& guardado, bool agrupar)
{
    // Only whole numbers are grouped here; empty values and other forms go through textoExibido.
    if (agrupar && !guardado.isEmpty() && formaDo(campo.tipo) == Forma::Inteiro)
        return valores::decimalBrasileiro(guardado);
    return textoExibido(campo, guardado);
}

QStringList linhasDoTexto(const QString& texto)
{
    // The pair \r\n comes first so that it counts as one break: "a\r\nb" gives two lines, not
    // three.
    static const QRegularExpression quebra(QStringLiteral("\r\n|[\r\n\u2028\u2029\v\f]"));
    if (!texto.contains(quebra))
        return {texto};
    return texto.split(quebra);
}

bool somavel(TipoDeCampo tipo)
{
    return tipo != TipoDeCampo::Percentual && numerica(formaDo(tipo)) &&
           tipo != TipoDeCampo::SimNao;
}

bool alinhadoADireita(TipoDeCampo tipo)
{
    return numerica(formaDo(tipo)) && tipo != TipoDeCampo::SimNao;
}

void Soma::somar(const QString& guardado)
{
    if (guardado.isEmpty() || estourou_)
        return;
    // With casas_ at 2, "12.50" and "0.75" add 1250 and 75 to reach 1325. A value that does not
    // convert, or a sum beyond 64 bits, sets estourou_ for good, so later values are skipped and
    // texto gives an empty string.
    const std::optional<int64_t> unidades = valores::unidadesDoDecimal(guardado.toLatin1(), casas_);
    if (!unidades || __builtin_add_overflow(unidades_, *unidades, &unidades_))
        estourou_ = true;
}

QString Soma::texto() const
{
    return estourou_ ? QString()
                     : QString::fromLatin1(valores::decimalDasUnidades(unidades_, casas_));
}

}  // namespace impressao
