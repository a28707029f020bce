#include "tipodecampo.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <array>

namespace {

using A = Armazenamento;
using C = Comparacao;
using F = Forma;
using T = TipoDeCampo;

// In the order of TipoDeCampo.
constexpr std::array<DescricaoDoTipo, 8> kTipos = {{
    {T::Texto, F::Texto, A::Bytes, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "Texto"),
     "Texto/Text", "VARCHAR(255)", nullptr, nullptr, "MMMMMMMMMMMMMMMMMMMMMM", nullptr},
    {T::Inteiro, F::Inteiro, A::Numero, C::Inteiro, true, INT32_MIN, INT32_MAX,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Inteiro"), "Número Inteiro/Integer", "INT(11)", nullptr,
     nullptr, "0000000000", "-0123456789"},
    {T::Decimal, F::Decimal, A::Numero, C::Decimal, true, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Decimal"), "Número Decimal/Decimal", "DECIMAL(18,2)",
     nullptr, nullptr, "000.000.000,00", "-0123456789,"},
    {T::Data, F::Data, A::Numero, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "Data"),
     "Data/Date", "DATE", "99/99/9999", "99/99/9999", "00/00/0000", "/0123456789"},
    {T::Hora, F::Hora, A::Numero, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "Hora"),
     "Hora/Time", "TIME", "99:99", "99:99:99", "00:00:00", "-:0123456789"},
    {T::Grande, F::Inteiro, A::Numero, C::Inteiro, true, INT64_MIN, INT64_MAX,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Desconhecido"), "Outro/Other", nullptr, nullptr, nullptr,
     "0000000000", "-0123456789"},
    {T::Outro, F::Texto, A::Bytes, C::Texto, false, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Desconhecido"), "Outro/Other", nullptr, nullptr, nullptr,
     "0000000000", nullptr},
    {T::Binario, F::Texto, A::Bytes, C::Bytes, false, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Desconhecido"), "Outro/Other", nullptr, nullptr, nullptr,
     "0000000000", nullptr},
}};

// The order in which the designer offers its types.
constexpr std::array<TipoDeCampo, 5> kDoDesigner = {T::Data, T::Hora, T::Decimal, T::Inteiro,
                                                    T::Texto};

}  // namespace

const DescricaoDoTipo& descricaoDoTipo(TipoDeCampo tipo)
{
    return kTipos[size_t(tipo)];
}

TipoDaColuna tipoDaColuna(const QString& tipoDeclarado)
{
    static const QRegularExpression forma(
        QStringLiteral(R"(^(\w+)(?:\((\d+)(?:,(\d+))?\))?\s*(.*)$)"));
    const QRegularExpressionMatch partes = forma.match(tipoDeclarado.trimmed().toLower());
    const QString base = partes.captured(1);
    const int tamanho = partes.captured(2).toInt();
    const int casas = partes.captured(3).toInt();
    const bool comSinal = !partes.captured(4).contains(QLatin1String("unsigned"));
    if (base == QLatin1String("varchar"))
        return {T::Texto, tamanho, 0};
    if (base == QLatin1String("int") && comSinal)
        return {T::Inteiro, 0, 0};
    if (base == QLatin1String("decimal") && casas > 0)
        return {T::Decimal, tamanho, casas};
    if (base == QLatin1String("date"))
        return {T::Data, 0, 0};
    if (base == QLatin1String("time") && tamanho == 0)  // with fractions of a second, a text
        return {T::Hora, 0, 0};
    if (base == QLatin1String("bigint") && comSinal)
        return {T::Grande, 0, 0};
    static const QStringList binarios = {QStringLiteral("binary"),
                                         QStringLiteral("varbinary"),
                                         QStringLiteral("tinyblob"),
                                         QStringLiteral("blob"),
                                         QStringLiteral("mediumblob"),
                                         QStringLiteral("longblob"),
                                         QStringLiteral("bit"),
                                         QStringLiteral("geometry"),
                                         QStringLiteral("point"),
                                         QStringLiteral("linestring"),
                                         QStringLiteral("polygon"),
                                         QStringLiteral("multipoint"),
                                         QStringLiteral("multilinestring"),
                                         QStringLiteral("multipolygon"),
                                         QStringLiteral("geometrycollection")};
    if (binarios.contains(base))
        return {T::Binario, 0, 0};
    return {};
}

bool mesmoValor(TipoDeCampo tipo, const BoundValue& a, const BoundValue& b)
{
    if (!a || !b)
        return !a && !b;
    if (descricaoDoTipo(tipo).comparacao == Comparacao::Decimal)
        return valores::compararDecimais(*a, *b) == 0;
    return *a == *b;
}

QString palavraDoTipo(TipoDeCampo tipo)
{
    return QCoreApplication::translate("TipoDeCampo", descricaoDoTipo(tipo).palavra);
}

std::span<const TipoDeCampo> tiposDoDesigner()
{
    return kDoDesigner;
}

TipoDeCampo tipoDoDesigner(const QString& tipoSql)
{
    for (const TipoDeCampo tipo : kDoDesigner)
        if (tipoSql.compare(QLatin1String(descricaoDoTipo(tipo).tipoSql), Qt::CaseInsensitive) == 0)
            return tipo;
    return T::Outro;
}

QString legendaDoTipo(TipoDeCampo tipo)
{
    return QString::fromUtf8(descricaoDoTipo(tipo).legenda);
}

std::optional<TipoDeCampo> tipoDaLegenda(const QString& legenda)
{
    for (const TipoDeCampo tipo : kDoDesigner)
        if (legenda == legendaDoTipo(tipo))
            return tipo;
    if (legenda == legendaDoTipo(T::Outro))
        return T::Outro;
    return std::nullopt;
}

QString TipoSql(TipoDeCampo tipo)
{
    return QString::fromLatin1(descricaoDoTipo(tipo).tipoSql);
}
