/*
 * Holds what the program knows about each kind of field in one constant table and answers
 * questions from it. A column's kind is found in two steps: its SQL declaration is parsed into a
 * basic type, then a marker, a short word such as "moeda", may refine it when the declaration is
 * the one that marked type uses. The designer's lookups go through the same table, but accept only
 * the exact declarations listed there. The remaining functions turn a type into its texts or its
 * SQL, turn a caption back into a type, and compare two values by the type's rule.
 */
#include "tipodecampo.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <array>

namespace {

using A = Armazenamento;
using C = Comparacao;
using F = Forma;
using T = TipoDeCampo;

// In the order of TipoDeCampo.
constexpr std::array<DescricaoDoTipo, 18> kTipos = {{
    {T::Texto, F::Texto, A::Bytes, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "Texto"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "Texto"), "Texto/Text", nullptr, "VARCHAR(255)", nullptr,
     nullptr, "MMMMMMMMMMMMMMMMMMMMMM", nullptr},
    {T::Inteiro, F::Inteiro, A::Numero, C::Inteiro, true, INT32_MIN, INT32_MAX,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Inteiro"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "Número Inteiro"), "Número Inteiro/Integer", nullptr,
     "INT(11)", nullptr, nullptr, "0000000000", "-0123456789"},
    {T::Decimal, F::Decimal, A::Numero, C::Decimal, true, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Decimal"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "Número Decimal"), "Número Decimal/Decimal", nullptr,
     "DECIMAL(18,2)", nullptr, nullptr, "000.000.000,00", "-.0123456789,"},
    {T::Data, F::Data, A::Numero, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "Data"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "Data"), "Data/Date", nullptr, "DATE", "99/99/9999",
     "99/99/9999", "00/00/0000", "/0123456789"},
    {T::Hora, F::Hora, A::Numero, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "Hora"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "Hora"), "Hora/Time", nullptr, "TIME", "99:99", nullptr,
     "00:00:00", "-:0123456789"},
    {T::Moeda, F::Decimal, A::Numero, C::Decimal, true, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Moeda"), QT_TRANSLATE_NOOP("TipoDeCampo", "Moeda"),
     "Moeda/Currency", "moeda", "DECIMAL(15,2)", nullptr, nullptr, "-R$ 000.000.000,00",
     "-()R$ .0123456789,"},
    {T::Percentual, F::Decimal, A::Numero, C::Decimal, true, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Percentual"), QT_TRANSLATE_NOOP("TipoDeCampo", "Percentual"),
     "Percentual/Percent", "percentual", "DECIMAL(9,4)", nullptr, nullptr, "000,00 %",
     "-% .0123456789,"},
    {T::SimNao, F::Inteiro, A::Numero, C::Inteiro, true, 0, 1,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Sim/Não"), QT_TRANSLATE_NOOP("TipoDeCampo", "Sim/Não"),
     "Sim/Não/Yes/No", "simnao", "TINYINT(1)", nullptr, nullptr, "Não", nullptr},
    {T::Lista, F::Texto, A::Bytes, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "Lista"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "Lista de opções"), "Lista de opções/Choice list", "lista",
     "VARCHAR(255)", nullptr, nullptr, "MMMMMMMMMMMMMM", nullptr},
    {T::TextoLongo, F::Texto, A::Bytes, C::Texto, true, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Texto longo"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "Texto longo"), "Texto longo/Long text", "textolongo", "TEXT",
     nullptr, nullptr, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", nullptr},
    {T::Cpf, F::Texto, A::Bytes, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "CPF"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "CPF"), "CPF", "cpf", "CHAR(11)", nullptr, nullptr,
     "000.000.000-00", "-.0123456789"},
    {T::Cnpj, F::Texto, A::Bytes, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "CNPJ"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "CNPJ"), "CNPJ", "cnpj", "CHAR(14)", nullptr, nullptr,
     "MM.MMM.MMM/MMMM-00", nullptr},
    {T::Cep, F::Texto, A::Bytes, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "CEP"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "CEP"), "CEP", "cep", "CHAR(8)", nullptr, nullptr,
     "00000-000", "-0123456789"},
    {T::Telefone, F::Texto, A::Bytes, C::Texto, true, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Telefone"), QT_TRANSLATE_NOOP("TipoDeCampo", "Telefone"),
     "Telefone/Phone", "telefone", "VARCHAR(20)", nullptr, nullptr, "(00) 00000-0000",
     "() -0123456789"},
    {T::Email, F::Texto, A::Bytes, C::Texto, true, 0, 0, QT_TRANSLATE_NOOP("TipoDeCampo", "E-mail"),
     QT_TRANSLATE_NOOP("TipoDeCampo", "E-mail"), "E-mail", "email", "VARCHAR(254)", nullptr,
     nullptr, "MMMMMMMMMMMMMMMMMMMM", nullptr},
    {T::Grande, F::Inteiro, A::Numero, C::Inteiro, true, INT64_MIN, INT64_MAX,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Desconhecido"), QT_TRANSLATE_NOOP("TipoDeCampo", "Outro"),
     "Outro/Other", nullptr, nullptr, nullptr, nullptr, "0000000000", "-0123456789"},
    {T::Outro, F::Texto, A::Bytes, C::Texto, false, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Desconhecido"), QT_TRANSLATE_NOOP("TipoDeCampo", "Outro"),
     "Outro/Other", nullptr, nullptr, nullptr, nullptr, "0000000000", nullptr},
    {T::Binario, F::Texto, A::Bytes, C::Bytes, false, 0, 0,
     QT_TRANSLATE_NOOP("TipoDeCampo", "Desconhecido"), QT_TRANSLATE_NOOP("TipoDeCampo", "Outro"),
     "Outro/Other", nullptr, nullptr, nullptr, nullptr, "0000000000", nullptr},
}};

// The order in which the designer offers its types.
constexpr std::array<TipoDeCampo, 15> kDoDesigner = {
    T::Data,  T::Hora,       T::Decimal, T::Inteiro,  T::Texto,
    T::Moeda, T::Percentual, T::SimNao,  T::Lista,    T::TextoLongo,
    T::Cpf,   T::Cnpj,       T::Cep,     T::Telefone, T::Email};

}  // namespace

// The enumerator's value is the index, so a new TipoDeCampo needs its entry at the same position
// in kTipos and the array's size raised with it.
const DescricaoDoTipo& descricaoDoTipo(TipoDeCampo tipo)
{
    return kTipos[size_t(tipo)];
}

namespace {

// Declared ahead because tipoDaColuna calls it before its definition, which stands in a later
// block of the same unnamed namespace.
TipoDaColuna tipoDeclarado(const QString& tipoDeclarado);

}  // namespace

// Expects the bare type name: "varbinary" is found in any case of letters, but "varbinary(16)" is
// not, so a caller with a full declaration must cut off the length first, as tipoDeclarado does.
bool tipoDeBytes(const QString& base)
{
    // The spatial types are bytes too, in the server's own form.
    static const QSet<QString> binarios = {QStringLiteral("binary"),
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
    return binarios.contains(base.toLower());
}

// The match is exact and case-sensitive: "moeda" gives Moeda, "Moeda" gives nothing. Each marker
// belongs to one entry of the table, and every entry with a marker also has a tipoSql, which the
// callers rely on when they compare declarations.
std::optional<TipoDeCampo> tipoDoMarcador(const QString& marcador)
{
    for (const DescricaoDoTipo& tipo : kTipos)
        if (tipo.marcador && marcador == QLatin1String(tipo.marcador))
            return tipo.tipo;
    return std::nullopt;
}

TipoDaColuna tipoDaColuna(const QString& declarado, const QString& marcador)
{
    TipoDaColuna tipo = tipoDeclarado(declarado);
    const std::optional<TipoDeCampo> marcadoComo = tipoDoMarcador(marcador);
    // The marker counts only while the column still has the declaration of the marked type. With
    // "moeda", decimal(15,2) becomes Moeda, while decimal(10,2) stays Decimal. Only the type is
    // replaced: the size and decimal places remain as parsed, here 15 and 2.
    if (marcadoComo && declarado.compare(QLatin1String(descricaoDoTipo(*marcadoComo).tipoSql),
                                         Qt::CaseInsensitive) == 0)
        tipo.tipo = *marcadoComo;
    return tipo;
}

namespace {

TipoDaColuna tipoDeclarado(const QString& tipoDeclarado)
{
    // Splits a declaration into name, length, decimal places and the rest: "decimal(18,2)
    // unsigned" gives "decimal", 18, 2 and "unsigned". A part that is absent is captured empty and
    // toInt() makes it 0, so "date" has length 0. For a list such as enum('a','b') the brackets
    // fall into the rest, as they hold no number.
    static const QRegularExpression forma(
        QStringLiteral(R"(^(\w+)(?:\((\d+)(?:,(\d+))?\))?\s*(.*)$)"));
    const QRegularExpressionMatch partes = forma.match(tipoDeclarado.trimmed().toLower());
    const QString base = partes.captured(1);
    const int tamanho = partes.captured(2).toInt();
    const int casas = partes.captured(3).toInt();
    const bool comSinal = !partes.captured(4).contains(QLatin1String("unsigned"));
    if (base == QLatin1String("varchar"))
        return {T::Texto, tamanho, 0};
    // An unsigned int goes on to the default result, because its upper half does not fit the INT32
    // range that kTipos gives Inteiro; the bigint test below does the same for INT64.
    if (base == QLatin1String("int") && comSinal)
        return {T::Inteiro, 0, 0};
    // A decimal without places, such as decimal(10,0), is not taken as Decimal and ends in the
    // default result.
    if (base == QLatin1String("decimal") && casas > 0)
        return {T::Decimal, tamanho, casas};
    if (base == QLatin1String("date"))
        return {T::Data, 0, 0};
    if (base == QLatin1String("time") && tamanho == 0)  // with fractions of a second, a text
        return {T::Hora, 0, 0};
    if (base == QLatin1String("bigint") && comSinal)
        return {T::Grande, 0, 0};
    if (tipoDeBytes(base))
        return {T::Binario, 0, 0};
    // Whatever was not recognised gets the default TipoDaColuna. Types such as char(11),
    // tinyint(1) and text pass through here too, and take their proper type only from a marker in
    // tipoDaColuna.
    return {};
}

}  // namespace

// Two missing values are equal, and a missing one differs from any present one, an empty text
// included. Decimal, Moeda and Percentual are compared as numbers by compararDecimais; all other
// types byte for byte, so "abc" and "ABC" differ.
bool mesmoValor(TipoDeCampo tipo, const BoundValue& a, const BoundValue& b)
{
    if (!a || !b)
        return !a && !b;
    if (descricaoDoTipo(tipo).comparacao == Comparacao::Decimal)
        return valores::compararDecimais(*a, *b) == 0;
    return *a == *b;
}

// The table keeps only the source text, and the translation is looked up at each call. The context
// must stay the "TipoDeCampo" given to QT_TRANSLATE_NOOP, or no translation is found.
QString palavraDoTipo(TipoDeCampo tipo)
{
    return QCoreApplication::translate("TipoDeCampo", descricaoDoTipo(tipo).palavra);
}

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const TipoDeCampo> tiposDoDesigner()
{
    return kDoDesigner;
}

// Stricter than tipoDaColuna, since the whole declaration must equal a type's own apart from
// letter case: DECIMAL(10,2) gives Outro here although it is read as Decimal there.
TipoDeCampo tipoDoDesigner(const QString& tipoSql, const QString& marcador)
{
    const std::optional<TipoDeCampo> marcadoComo = tipoDoMarcador(marcador);
    const auto doTipo = [&](TipoDeCampo tipo) {
        return tipoSql.compare(QLatin1String(descricaoDoTipo(tipo).tipoSql), Qt::CaseInsensitive) ==
               0;
    };
    // The marker is tried first because a declaration can be shared: VARCHAR(255) belongs to both
    // Texto and Lista, and only "lista" tells them apart. A marker whose type has another
    // declaration is ignored and the search goes on.
    if (marcadoComo && doTipo(*marcadoComo))
        return *marcadoComo;
    for (const TipoDeCampo tipo : kDoDesigner)
        if (!marcado(tipo) && doTipo(tipo))
            return tipo;
    return T::Outro;
}

// Left untranslated on purpose of the lookup in tipoDaLegenda, which compares this same text; the
// entries hold UTF-8 because of accents, as in "Número Inteiro/Integer".
QString legendaDoTipo(TipoDeCampo tipo)
{
    return QString::fromUtf8(descricaoDoTipo(tipo).legenda);
}

QString nomeDoTipo(TipoDeCampo tipo)
{
    return QCoreApplication::translate("TipoDeCampo", descricaoDoTipo(tipo).nome);
}

std::optional<TipoDeCampo> tipoDaLegenda(const QString& legenda)
{
    for (const TipoDeCampo tipo : kDoDesigner)
        if (legenda == legendaDoTipo(tipo))
            return tipo;
    // Grande, Outro and Binario share this caption, so it leads back to Outro for all three.
    if (legenda == legendaDoTipo(T::Outro))
        return T::Outro;
    return std::nullopt;
}

// Empty for Grande, Outro and Binario, whose entries have no SQL declaration.
QString TipoSql(TipoDeCampo tipo)
{
    return QString::fromLatin1(descricaoDoTipo(tipo).tipoSql);
}
