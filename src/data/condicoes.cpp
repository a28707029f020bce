/*
 * Answers a filter's conditions in two ways: as a WHERE condition with its bound values, for the
 * server, and as a function that tests rows already in memory. Both start at ler, which checks a
 * condition against its field and turns what was typed into a Lida; escrever then writes it as
 * SQL, or a Teste keeps it to judge one column. The two ways have their own code for nulls,
 * trailing blanks and date periods, so a change to one calls for the same change to the other.
 * Conditions within a group are joined by AND, and groups by OR.
 */
#include "condicoes.h"

#include "dberror.h"
#include "documentos.h"
#include "identificador.h"
#include "pesquisa.h"
#include "valores.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace {

// Lends tr() and the FiltroDeCondicoes translation context to the free functions here, which have
// no class to take them from.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(FiltroDeCondicoes)
};

// How a condition reads its field's values.
enum class Leitura { Texto, Numero, Data, Hora, SimNao, Lista, SoVazio };

// Types that need a reading of their own are picked out first; the others follow their form. The
// operators offered, the SQL and the test in memory all depend on this choice.
Leitura leituraDo(TipoDeCampo tipo)
{
    switch (tipo) {
        case TipoDeCampo::SimNao:
            return Leitura::SimNao;
        case TipoDeCampo::Lista:
            return Leitura::Lista;
        case TipoDeCampo::Outro:
        case TipoDeCampo::Binario:
            return Leitura::SoVazio;  // the server compares them by types the program does not
        default:
            break;
    }
    switch (formaDo(tipo)) {
        case Forma::Texto:
            return Leitura::Texto;
        case Forma::Data:
            return Leitura::Data;
        case Forma::Hora:
            return Leitura::Hora;
        case Forma::Inteiro:
        case Forma::Decimal:
            return Leitura::Numero;
    }
    return Leitura::SoVazio;
}

// A day, or the days of a month or a year, as Julian days: a date typed is a period of one day.
struct Periodo {
    // Both ends belong to the period, so a single day has the same number in both.
    int32_t inicio;
    int32_t fim;
};

// The result is used without asking whether there is one, so `data` must be a valid date. The
// callers derive theirs from `hoje`, which must therefore be valid too.
int32_t dia(QDate data)
{
    return *valores::diaDoCalendario(data.year(), data.month(), data.day());
}

// A condition with its values read, in the server's text form, ready to be written or tested.
struct Lida {
    // Points into the caller's list of fields, which must stay in place while this is used.
    const Campo* campo;
    int indice;
    Operador operador;
    Leitura leitura;
    std::vector<QByteArray> valores;  // texts, numbers and times
    std::vector<Periodo> periodos;    // dates
};

// Always throws, so callers go straight on to use the value they have just checked.
[[noreturn]] void recusar(const Campo& campo, const QString& motivo)
{
    throw DbError(Textos::tr("O filtro do campo %1 não pode ser aplicado: %2")
                      .arg(campo.nomeVisto(), motivo));
}

// With 15 March 2024 as `hoje`, "este mês" is 1 to 31 March and "mês passado" is 1 to 29 February.
// Capitals and extra blanks do not matter. Any other text gives none, and the caller then reads it
// as a date.
std::optional<Periodo> periodoRelativo(const QString& texto, QDate hoje)
{
    const QString palavra = texto.simplified().toLower();
    // Counting from the first of the month avoids months of different lengths: the day before it
    // ends the previous month, and from January addMonths(-1) reaches December of the year before.
    const QDate mes(hoje.year(), hoje.month(), 1);
    if (palavra == QLatin1String("hoje"))
        return Periodo{dia(hoje), dia(hoje)};
    if (palavra == QStringLiteral("este mês") || palavra == QLatin1String("este mes"))
        return Periodo{dia(mes), dia(mes.addMonths(1).addDays(-1))};
    if (palavra == QStringLiteral("mês passado") || palavra == QLatin1String("mes passado"))
        return Periodo{dia(mes.addMonths(-1)), dia(mes.addDays(-1))};
    if (palavra == QLatin1String("este ano"))
        return Periodo{dia(QDate(hoje.year(), 1, 1)), dia(QDate(hoje.year(), 12, 31))};
    return std::nullopt;
}

// Throws both for a text the reader refuses, with its reason, and for one it reads as no value,
// which a comparison cannot use. What is returned is thus a value in the server's form.
QByteArray valorDoFiltro(const Campo& campo, const QString& texto)
{
    const ValorLido lido = lerValorDigitado(campo, texto);
    if (!lido.recusa.isEmpty())
        recusar(campo, lido.recusa);
    if (!lido.valor)
        recusar(campo, Textos::tr("informe o valor."));
    return *lido.valor;
}

// Turns a condition into a Lida or throws DbError. Later code takes lida.valores[0] or
// lida.periodos[1] without looking at the sizes, and relies on the checks made here.
Lida ler(const Condicao& condicao, const std::vector<Campo>& campos, QDate hoje)
{
    if (condicao.campo < 0 || size_t(condicao.campo) >= campos.size())
        throw DbError(Textos::tr("O filtro cita um campo que o cadastro não tem."));
    const Campo& campo = campos[size_t(condicao.campo)];
    Lida lida{&campo, condicao.campo, condicao.operador, leituraDo(campo.tipo), {}, {}};
    const auto oferecidos = FiltroDeCondicoes::operadoresDo(campo.tipo);
    // An operator of another reading would look for values that are not there: Contem on a date
    // field needs lida.valores[0], while a date fills only lida.periodos.
    if (std::find(oferecidos.begin(), oferecidos.end(), condicao.operador) == oferecidos.end())
        recusar(campo, Textos::tr("o operador \"%1\" não vale para este campo.")
                           .arg(FiltroDeCondicoes::nomeDoOperador(condicao.operador)));
    // A negative count means one value or more. Entre with one value is refused; with three, only
    // the first two are kept.
    const int quantos = FiltroDeCondicoes::valoresDo(condicao.operador);
    if ((quantos >= 0 && condicao.valores.size() < quantos) ||
        (quantos < 0 && condicao.valores.isEmpty()))
        recusar(campo, Textos::tr("informe o valor."));
    const QStringList digitados =
        quantos >= 0 ? condicao.valores.mid(0, quantos) : condicao.valores;
    for (const QString& digitado : digitados) {
        switch (lida.leitura) {
            case Leitura::Data:
                // The relative words are tried first. A text that is none of them is read as a
                // date and makes a period of one day.
                if (const auto periodo = periodoRelativo(digitado, hoje)) {
                    lida.periodos.push_back(*periodo);
                } else {
                    const int32_t d = *valores::dataIso(valorDoFiltro(campo, digitado));
                    lida.periodos.push_back({d, d});
                }
                break;
            case Leitura::Numero:
            case Leitura::Hora:
                lida.valores.push_back(valorDoFiltro(campo, digitado));
                break;
            case Leitura::Texto:
            case Leitura::Lista:
                // A document is kept without the punctuation it is written with; any other text
                // is sought as typed.
                lida.valores.push_back(
                    (documentos::ehDocumento(campo.tipo) && campo.tipo != TipoDeCampo::Email
                         ? documentos::semPontuacao(campo.tipo, digitado)
                         : digitado)
                        .toUtf8());
                break;
            // The operators of these readings take no value, so the loop has nothing to go through
            // for them.
            case Leitura::SimNao:
            case Leitura::SoVazio:
                break;
        }
    }
    return lida;
}

// ---- the server's WHERE ---------------------------------------------------------------------

// A LIKE pattern that finds the text itself: its "%", "_" and backslashes escaped.
QByteArray semCuringas(const QByteArray& texto)
{
    QByteArray escapado;
    // "50%_a" becomes "50\%\_a". Going byte by byte works in UTF-8, where the bytes of a letter
    // outside ASCII are all 0x80 or above and cannot be mistaken for one of these marks.
    for (const char c : texto) {
        if (c == '%' || c == '_' || c == '\\')
            escapado += '\\';
        escapado += c;
    }
    return escapado;
}

// Adds the values to `valores` in the order of the "?" marks in the text returned. The conditions
// of a filter share that list, so a branch that pushed more or fewer values than it writes marks
// would shift those of the conditions after it. Within the function, valores:: still names the
// namespace: a name before :: is not looked up among variables.
QString escrever(const Lida& lida, std::vector<QByteArray>& valores)
{
    const QString c = quoteIdentifier(lida.campo->nome);
    const bool texto = lida.leitura == Leitura::Texto || lida.leitura == Leitura::Lista;
    // A number is compared as an exact decimal: a text against a DECIMAL column would be
    // compared as a floating-point number.
    const QString valor = lida.leitura == Leitura::Numero
                              ? QStringLiteral("CAST(? AS DECIMAL(65,30))")
                              : QStringLiteral("?");
    // For the operators of one value: %1 is the column and %2, where the model has it, the value's
    // mark. Both are replaced in one pass, so a percent sign in the field's name is not taken for
    // a place to fill.
    const auto um = [&](const QByteArray& v, const QString& modelo) {
        valores.push_back(v);
        return modelo.arg(c, valor);
    };
    if (lida.leitura == Leitura::Data) {
        const auto dias = [&](int32_t inicio, int32_t fim, const QString& modelo) {
            valores.push_back(valores::textoIsoDaData(inicio));
            valores.push_back(valores::textoIsoDaData(fim));
            return modelo.arg(c);
        };
        const auto data = [&](int32_t d, const QString& modelo) {
            valores.push_back(valores::textoIsoDaData(d));
            return modelo.arg(c);
        };
        // The operator decides which end of a period counts. With "este mês" in March 2024, Maior
        // asks for days after 31 March, MaiorOuIgual for days from 1 March on, Menor for days
        // before 1 March and MenorOuIgual for days up to 31 March.
        switch (lida.operador) {
            case Operador::Igual:
                return dias(lida.periodos[0].inicio, lida.periodos[0].fim,
                            QStringLiteral("%1 BETWEEN ? AND ?"));
            case Operador::Diferente:
                // NOT BETWEEN gives null for a null date, which WHERE does not accept, so rows
                // without a date are asked for by name.
                return dias(lida.periodos[0].inicio, lida.periodos[0].fim,
                            QStringLiteral("(%1 IS NULL OR %1 NOT BETWEEN ? AND ?)"));
            case Operador::Maior:
                return data(lida.periodos[0].fim, QStringLiteral("%1 > ?"));
            case Operador::MaiorOuIgual:
                return data(lida.periodos[0].inicio, QStringLiteral("%1 >= ?"));
            case Operador::Menor:
                return data(lida.periodos[0].inicio, QStringLiteral("%1 < ?"));
            case Operador::MenorOuIgual:
                return data(lida.periodos[0].fim, QStringLiteral("%1 <= ?"));
            case Operador::Entre:
                // From the start of the first period to the end of the second, so both are
                // included whole.
                return dias(lida.periodos[0].inicio, lida.periodos[1].fim,
                            QStringLiteral("%1 BETWEEN ? AND ?"));
            // Vazio and NaoVazio have no period and go on to the switch below.
            default:
                break;
        }
    }
    switch (lida.operador) {
        case Operador::Vazio:
            // A text counts as empty both when it is null and when it is ''; the other types have
            // only null.
            return texto ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(c)
                         : QStringLiteral("%1 IS NULL").arg(c);
        case Operador::NaoVazio:
            return texto ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(c)
                         : QStringLiteral("%1 IS NOT NULL").arg(c);
        case Operador::Contem:
            return um('%' + semCuringas(lida.valores[0]) + '%', QStringLiteral("%1 LIKE ?"));
        case Operador::NaoContem:
            // NOT LIKE is null for a null text, so without the first test a row with no value
            // would be left out of "does not contain".
            return um('%' + semCuringas(lida.valores[0]) + '%',
                      QStringLiteral("(%1 IS NULL OR %1 NOT LIKE ?)"));
        case Operador::ComecaCom:
            return um(semCuringas(lida.valores[0]) + '%', QStringLiteral("%1 LIKE ?"));
        case Operador::TerminaCom:
            return um('%' + semCuringas(lida.valores[0]), QStringLiteral("%1 LIKE ?"));
        case Operador::IgualA:
        case Operador::Igual:
            return um(lida.valores[0], QStringLiteral("%1 = %2"));
        case Operador::Diferente:
            return um(lida.valores[0], QStringLiteral("(%1 IS NULL OR %1 <> %2)"));
        case Operador::Maior:
            return um(lida.valores[0], QStringLiteral("%1 > %2"));
        case Operador::MaiorOuIgual:
            return um(lida.valores[0], QStringLiteral("%1 >= %2"));
        case Operador::Menor:
            return um(lida.valores[0], QStringLiteral("%1 < %2"));
        case Operador::MenorOuIgual:
            return um(lida.valores[0], QStringLiteral("%1 <= %2"));
        case Operador::Entre:
            valores.push_back(lida.valores[0]);
            valores.push_back(lida.valores[1]);
            // %2 is filled in both places, which makes two marks for the two values just pushed.
            return QStringLiteral("%1 BETWEEN %2 AND %2").arg(c, valor);
        case Operador::EhSim:
            return QStringLiteral("%1 <> 0").arg(c);
        case Operador::EhNao:
            return QStringLiteral("%1 = 0").arg(c);
        // One mark for each value. ler refuses a condition without values, so the list is never
        // the empty IN () that the server rejects.
        case Operador::EhUmDe: {
            QStringList marcas;
            for (const QByteArray& v : lida.valores) {
                valores.push_back(v);
                marcas.append(QStringLiteral("?"));
            }
            return QStringLiteral("%1 IN (%2)").arg(c, marcas.join(QStringLiteral(", ")));
        }
    }
    // Finds no row, rather than all of them, should no case above apply.
    return QStringLiteral("FALSE");
}

// ---- in memory ------------------------------------------------------------------------------

using Pesos = std::vector<uint32_t>;

// Without the blanks at its end, which the server's "=" does not see.
size_t semBrancosNoFim(const Pesos& pesos, size_t quantos)
{
    // "ab" and two blanks give 2; a text of blanks alone gives 0.
    while (quantos > 0 && pesos[quantos - 1] == u' ')
        --quantos;
    return quantos;
}

bool contem(const uint32_t* pesos, size_t quantos, const Pesos& procurado)
{
    if (procurado.size() > quantos)
        return false;
    return std::search(pesos, pesos + quantos, procurado.begin(), procurado.end()) !=
           pesos + quantos;
}

// One condition, ready to test rows of its column.
class Teste {
public:
    // Does once what is the same for every row. For typed values, pesos_[i] and numeros_[i] both
    // belong to lida.valores[i]. For dates that list is empty, and numeros_ holds the start and
    // end of each period in turn.
    Teste(const Lida& lida, const Coluna& coluna) : lida_(lida), coluna_(coluna)
    {
        for (const QByteArray& v : lida.valores) {
            Pesos pesos;
            pesosDoTexto(v, pesos);
            // Blanks at the end are dropped only where whole texts are compared. In "contains",
            // "starts with" and "ends with" a blank typed there counts, as it does in the LIKE
            // pattern.
            pesos.resize(lida.operador == Operador::IgualA || lida.operador == Operador::EhUmDe
                             ? semBrancosNoFim(pesos, pesos.size())
                             : pesos.size());
            pesos_.push_back(std::move(pesos));
            numeros_.push_back(numeroDe(v));
        }
        for (const Periodo& p : lida.periodos) {
            numeros_.push_back(p.inicio);
            numeros_.push_back(p.fim);
        }
    }

    // Nulls are settled here, since afirma reads the row as if it had a value. NaoContem and
    // Diferente accept a null, as the "IS NULL OR" in escrever does; the other comparisons refuse
    // it.
    bool passa(uint32_t linha) const
    {
        const bool nulo = coluna_.nulo(linha);
        switch (lida_.operador) {
            case Operador::Vazio:
                return nulo || (ehTexto() && vazioOuBrancos(linha));
            case Operador::NaoVazio:
                return !nulo && !(ehTexto() && vazioOuBrancos(linha));
            case Operador::NaoContem:
            case Operador::Diferente:
                return nulo || !afirma(linha);
            default:
                return !nulo && afirma(linha);
        }
    }

private:
    bool ehTexto() const
    {
        return lida_.leitura == Leitura::Texto || lida_.leitura == Leitura::Lista;
    }

    // Puts the value on the scale of coluna_.numero: "12.5" in a field of two places becomes 1250.
    // For a column kept as text, the 0 only holds the place, as comparar then reads lida_.valores.
    int64_t numeroDe(const QByteArray& v) const
    {
        if (!coluna_.numerica())
            return 0;
        if (lida_.leitura == Leitura::Hora)
            return valores::horaIso(v).value_or(0);
        if (coluna_.forma() == Forma::Decimal)
            return valores::unidadesDoDecimal(valores::decimalCanonico(v),
                                              lida_.campo->casasDecimais)
                .value_or(0);
        return v.toLongLong();
    }

    // The value's weights, in memory each thread reuses; returns how many.
    const Pesos& pesosDaLinha(uint32_t linha) const
    {
        // The reference returned is to this one buffer, so it is good only until the next call on
        // the same thread.
        thread_local Pesos pesos;
        if (coluna_.numerica())
            pesosDoTexto(coluna_.texto(linha).toUtf8(), pesos);
        else
            pesosDoTexto(coluna_.bytes(linha), pesos);
        return pesos;
    }

    bool vazioOuBrancos(uint32_t linha) const
    {
        const Pesos& pesos = pesosDaLinha(linha);
        return semBrancosNoFim(pesos, pesos.size()) == 0;
    }

    // How the value compares with the condition's value `i`: below 0, 0, above 0.
    int comparar(uint32_t linha, size_t i) const
    {
        // Numbers are compared as kept. Decimals too long to be kept in units stay as text and are
        // compared digit by digit in value, not in alphabetical order.
        if (coluna_.numerica()) {
            const int64_t v = coluna_.numero(linha);
            return v < numeros_[i] ? -1 : v > numeros_[i] ? 1 : 0;
        }
        return valores::compararDecimais(coluna_.bytes(linha), lida_.valores[i]);
    }

    // The condition's own question, of a row with a value; "not" operators answer its opposite.
    bool afirma(uint32_t linha) const
    {
        switch (lida_.leitura) {
            case Leitura::Texto:
            case Leitura::Lista:
                return afirmaDoTexto(linha);
            case Leitura::SimNao:
                // Compares two answers: for a 0 the left side is false, and with EhNao the right
                // side is false too, so the row passes. Every number other than 0 counts as Sim,
                // as "<> 0" does in the SQL.
                return (coluna_.numero(linha) != 0) == (lida_.operador == Operador::EhSim);
            case Leitura::Data:
                return afirmaDaData(coluna_.numero(linha));
            case Leitura::Numero:
            case Leitura::Hora:
                break;
            case Leitura::SoVazio:
                return false;
        }
        switch (lida_.operador) {
            case Operador::Igual:
            case Operador::Diferente:
                return comparar(linha, 0) == 0;
            case Operador::Maior:
                return comparar(linha, 0) > 0;
            case Operador::MaiorOuIgual:
                return comparar(linha, 0) >= 0;
            case Operador::Menor:
                return comparar(linha, 0) < 0;
            case Operador::MenorOuIgual:
                return comparar(linha, 0) <= 0;
            case Operador::Entre:
                // Both limits are included, as in BETWEEN. Limits typed in reverse order, such as
                // 10 and 5, let no row pass.
                return comparar(linha, 0) >= 0 && comparar(linha, 1) <= 0;
            default:
                return false;
        }
    }

    // Uses the same ends of the periods as escrever. A date outside the calendar reaches here as
    // the number that Coluna keeps below every date, so it passes Menor and MenorOuIgual.
    bool afirmaDaData(int64_t d) const
    {
        // numeros_: the start and end of each period.
        switch (lida_.operador) {
            case Operador::Igual:
            case Operador::Diferente:
                return d >= numeros_[0] && d <= numeros_[1];
            case Operador::Maior:
                return d > numeros_[1];
            case Operador::MaiorOuIgual:
                return d >= numeros_[0];
            case Operador::Menor:
                return d < numeros_[0];
            case Operador::MenorOuIgual:
                return d <= numeros_[1];
            case Operador::Entre:
                // Places 0 and 1 are the first period and 2 and 3 the second, so this goes from
                // the start of one to the end of the other.
                return d >= numeros_[0] && d <= numeros_[3];
            default:
                return false;
        }
    }

    bool afirmaDoTexto(uint32_t linha) const
    {
        const Pesos& pesos = pesosDaLinha(linha);
        const size_t quantos = pesos.size();
        // There is at least one here: passa settles Vazio and NaoVazio itself, and ler refuses a
        // text operator that came without its value.
        const Pesos& procurado = pesos_.front();
        switch (lida_.operador) {
            case Operador::Contem:
            case Operador::NaoContem:
                return contem(pesos.data(), quantos, procurado);
            case Operador::ComecaCom:
                // The size is tested first, as std::equal would otherwise read past the row's
                // weights.
                return quantos >= procurado.size() &&
                       std::equal(procurado.begin(), procurado.end(), pesos.begin());
            case Operador::TerminaCom:
                // With 5 weights in the row and 2 sought, the comparison starts at the fourth, 5 -
                // 2 = 3 places in.
                return quantos >= procurado.size() &&
                       std::equal(procurado.begin(), procurado.end(),
                                  pesos.begin() + ptrdiff_t(quantos - procurado.size()));
            case Operador::IgualA:
            case Operador::EhUmDe: {
                // The constructor has already cut the blanks from the sought texts, so "SP"
                // matches a row holding "SP" and a blank. Sizes must be equal as well, or "S"
                // would match "SP". One match is enough for EhUmDe.
                const size_t n = semBrancosNoFim(pesos, quantos);
                for (const Pesos& p : pesos_)
                    if (p.size() == n && std::equal(p.begin(), p.end(), pesos.begin()))
                        return true;
                return false;
            }
            default:
                return false;
        }
    }

    // A copy, since the one made in avaliador is gone by the time rows are tested. Its pointer to
    // the field is followed only by numeroDe, during construction.
    Lida lida_;
    // Not a copy: the column must stay alive and in place for as long as the test is used.
    const Coluna& coluna_;
    std::vector<Pesos> pesos_;
    std::vector<int64_t> numeros_;
};

}  // namespace

// A group without conditions counts for nothing, just as sql and avaliador skip it.
bool FiltroDeCondicoes::vazio() const
{
    return std::all_of(grupos.begin(), grupos.end(),
                       [](const std::vector<Condicao>& g) { return g.empty(); });
}

// Also the rule ler enforces: an operator added to a reading here needs its SQL in escrever and
// its answer in Teste.
std::vector<Operador> FiltroDeCondicoes::operadoresDo(TipoDeCampo tipo)
{
    using enum Operador;
    switch (leituraDo(tipo)) {
        case Leitura::Texto:
            return {Contem, NaoContem, IgualA, ComecaCom, TerminaCom, Vazio, NaoVazio};
        case Leitura::Numero:
        case Leitura::Data:
        case Leitura::Hora:
            return {Igual,        Diferente, Maior, MaiorOuIgual, Menor,
                    MenorOuIgual, Entre,     Vazio, NaoVazio};
        case Leitura::SimNao:
            return {EhSim, EhNao, Vazio, NaoVazio};
        case Leitura::Lista:
            return {EhUmDe, Vazio, NaoVazio};
        case Leitura::SoVazio:
            break;
    }
    return {Vazio, NaoVazio};
}

QString FiltroDeCondicoes::nomeDoOperador(Operador operador)
{
    switch (operador) {
        case Operador::Contem:
            return Textos::tr("contém");
        case Operador::NaoContem:
            return Textos::tr("não contém");
        case Operador::IgualA:
            return Textos::tr("é igual a");
        case Operador::ComecaCom:
            return Textos::tr("começa com");
        case Operador::TerminaCom:
            return Textos::tr("termina com");
        case Operador::Igual:
            return QStringLiteral("=");
        case Operador::Diferente:
            return QStringLiteral("≠");
        case Operador::Maior:
            return QStringLiteral(">");
        case Operador::MaiorOuIgual:
            return QStringLiteral("≥");
        case Operador::Menor:
            return QStringLiteral("<");
        case Operador::MenorOuIgual:
            return QStringLiteral("≤");
        case Operador::Entre:
            return Textos::tr("entre");
        case Operador::EhSim:
            return Textos::tr("é Sim");
        case Operador::EhNao:
            return Textos::tr("é Não");
        case Operador::EhUmDe:
            return Textos::tr("é um de");
        case Operador::Vazio:
            return Textos::tr("está vazio");
        case Operador::NaoVazio:
            return Textos::tr("não está vazio");
    }
    return {};
}

// -1 stands for one value or more. An operator not named here takes exactly one, so a new one that
// takes none or several has to be listed.
int FiltroDeCondicoes::valoresDo(Operador operador)
{
    switch (operador) {
        case Operador::EhSim:
        case Operador::EhNao:
        case Operador::Vazio:
        case Operador::NaoVazio:
            return 0;
        case Operador::Entre:
            return 2;
        case Operador::EhUmDe:
            return -1;
        default:
            return 1;
    }
}

// Does not go through ler, so a condition that could not be applied can still be described: a
// field out of range appears as "?" and a missing value as an empty text. No parentheses are
// written; " e " joins the conditions of a group and " ou " the groups.
QString FiltroDeCondicoes::emPalavras(const std::vector<Campo>& campos) const
{
    QStringList grupos_;
    for (const std::vector<Condicao>& grupo : grupos) {
        QStringList condicoes;
        for (const Condicao& c : grupo) {
            const QString campo = c.campo >= 0 && size_t(c.campo) < campos.size()
                                      ? campos[size_t(c.campo)].nomeVisto()
                                      : QStringLiteral("?");
            QString texto = campo + QLatin1Char(' ') + nomeDoOperador(c.operador);
            const int quantos = valoresDo(c.operador);
            if (quantos == 1)
                texto += QLatin1Char(' ') + c.valores.value(0);
            else if (quantos == 2)
                texto += Textos::tr(" %1 e %2").arg(c.valores.value(0), c.valores.value(1));
            else if (quantos < 0)
                texto += QLatin1Char(' ') + c.valores.join(QStringLiteral(", "));
            condicoes.append(texto);
        }
        if (!condicoes.isEmpty())
            grupos_.append(condicoes.join(Textos::tr(" e ")));
    }
    return grupos_.join(Textos::tr(" ou "));
}

// Two groups give "(a AND b) OR (c)", with no parentheses around the whole: code that joins this
// to another condition by AND has to add them. Throws DbError when a condition cannot be applied.
FiltroDeCondicoes::Sql FiltroDeCondicoes::sql(const std::vector<Campo>& campos, QDate hoje) const
{
    Sql sql;
    QStringList grupos_;
    for (const std::vector<Condicao>& grupo : grupos) {
        QStringList condicoes;
        // Every condition adds to the same list, so the values follow the order of the marks
        // across all groups.
        for (const Condicao& c : grupo)
            condicoes.append(escrever(ler(c, campos, hoje), sql.valores));
        if (!condicoes.isEmpty())
            grupos_.append(QLatin1Char('(') + condicoes.join(QStringLiteral(" AND ")) +
                           QLatin1Char(')'));
    }
    // TRUE keeps the text valid as a condition when there is nothing to filter.
    sql.condicao =
        grupos_.isEmpty() ? QStringLiteral("TRUE") : grupos_.join(QStringLiteral(" OR "));
    return sql;
}

// The conditions are read once, here, so one that cannot be applied throws before a row is tested,
// and relative dates stay tied to the `hoje` given. The function returned refers to the elements
// of `colunas`: they must outlive it, and the vector must not be reallocated meanwhile. `campos`
// is needed only during this call.
std::function<bool(uint32_t)> FiltroDeCondicoes::avaliador(const std::vector<Campo>& campos,
                                                           const std::vector<Coluna>& colunas,
                                                           QDate hoje) const
{
    // Copying a std::function copies what it captured; through the shared pointer, the copies use
    // one set of tests.
    auto testes = std::make_shared<std::vector<std::vector<Teste>>>();
    for (const std::vector<Condicao>& grupo : grupos) {
        // std::all_of is true of an empty range, so an empty group left in would let every row
        // pass.
        if (grupo.empty())
            continue;
        std::vector<Teste> todos;
        for (const Condicao& c : grupo) {
            const Lida lida = ler(c, campos, hoje);
            // A field and its column share the same index; at() throws if there are fewer columns
            // than that.
            todos.emplace_back(lida, colunas.at(size_t(lida.indice)));
        }
        testes->push_back(std::move(todos));
    }
    // With no condition every row passes, the counterpart of TRUE in sql.
    if (testes->empty())
        return [](uint32_t) { return true; };
    // Stops at the first group that accepts the row, and within a group at the first condition
    // that refuses it.
    return [testes](uint32_t linha) {
        for (const std::vector<Teste>& grupo : *testes)
            if (std::all_of(grupo.begin(), grupo.end(),
                            [linha](const Teste& t) { return t.passa(linha); }))
                return true;
        return false;
    };
}
