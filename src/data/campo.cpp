/*
 * Turns column declarations into fields, and values into and out of the text a user sees. When
 * reading, lerValorDigitado trims the text, settles the empty case and hands the rest to a Leitor,
 * which picks a parser by the field's type or, failing that, by its storage form, and returns a
 * value or a refusal. When showing, textoDoValor converts a server value to display text and
 * passes it to textoExibido, which adds the currency sign, percent sign or mask. Refusals travel
 * as data; only valorDigitado turns one into an exception.
 */
#include "campo.h"

#include "coluna.h"
#include "dberror.h"
#include "documentos.h"
#include "marcador.h"
#include "nomes.h"
#include "valores.h"

#include <QCoreApplication>

qsizetype caracteres(QStringView texto)
{
    // Starts from the UTF-16 length and takes one off for each complete pair, so "a" with an emoji
    // is 3 units but 2 characters. A surrogate without its partner still counts as one.
    qsizetype n = texto.size();
    for (qsizetype i = 1; i < texto.size(); ++i)
        if (texto[i].isLowSurrogate() && texto[i - 1].isHighSurrogate())
            --n;
    return n;
}

QString nomeDigitadoDe(const QString& marcado, const QString& nome)
{
    // Both names are folded before they are compared, so the typed spelling survives only while it
    // leads to the current column name; after a rename the caller gets an empty text and shows the
    // column's own name.
    return !marcado.isEmpty() && chaveDeNomeDigitado(marcado) == chaveDeNomeDeColuna(nome)
               ? marcado
               : QString();
}

Campo campoDoDesigner(TipoDeCampo tipo)
{
    // Goes through the same marker and type reading as a real column, so a field being designed
    // gets the same type and sizes as one read back from a table.
    return campoDaColuna(
        {}, TipoSql(tipo),
        comentarioDoMarcador({QLatin1String(descricaoDoTipo(tipo).marcador), {}, {}}));
}

Campo campoDaColuna(const QString& nome, const QString& tipoDeclarado, const QString& comentario)
{
    const Marcador marcador = lerMarcador(comentario);
    const TipoDaColuna tipo = tipoDaColuna(tipoDeclarado, marcador.tipo);
    // Only what the declaration and the comment tell is filled in. The key, required and unique
    // flags, the label and the mask keep their defaults until a caller sets them.
    Campo campo;
    campo.nome = nome;
    campo.tipo = tipo.tipo;
    campo.tamanho = tipo.tamanho;
    campo.casasDecimais = tipo.casasDecimais;
    campo.nomeDigitado = nomeDigitadoDe(marcador.nome, nome);
    if (campo.tipo == TipoDeCampo::Lista)
        campo.opcoes = marcador.opcoes;
    return campo;
}

namespace {

ValorLido aceito(std::optional<QByteArray> valor)
{
    return {std::move(valor), {}};
}

QString entreAspas(const QString& texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// Only blanks and the mask's separators: nothing was typed.
bool soSeparadores(const QString& texto, QChar separador)
{
    // True for an empty text as well, since no character breaks the rule.
    return std::all_of(texto.cbegin(), texto.cend(),
                       [&](QChar c) { return c.isSpace() || c == separador; });
}

// A number as Brazilians write it: digits with points between groups of three, or no points at
// all, then the fraction after a comma. Only ASCII digits: the server reads no other.
struct NumeroLido {
    bool lido = false;
    bool pontoForaDoLugar = false;  // a point that groups no thousands: "1.5", "12.34,5"
    // The point is there even without a fraction: "1.234,56" gives "1234.56", "12" gives "12." and
    // ",5" gives ".5".
    QByteArray texto;               // sign, digits, "." and the fraction digits
    bool temFracao = false;
};

bool algarismo(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whether the text is a sign, digits, points and commas alone, with a point in it: a number
// written with the point in the wrong place.
bool pontoForaDoLugar(QStringView texto)
{
    // Called once lerNumero has failed, to choose the message: "1.5" gets the advice about commas
    // and points, while "1,2,3", having no point, is simply not a number.
    bool ponto = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'.')
            ponto = true;
        else if (!algarismo(c) && c != u',' && !(i == 0 && (c == u'+' || c == u'-')))
            return false;
    }
    return ponto;
}

NumeroLido lerNumero(const QString& texto)
{
    // [+-] then digits grouped by points in threes (1.234.567) or not grouped at all, then
    // optionally "," and the fraction's digits; at least one digit somewhere.
    NumeroLido lido;
    qsizetype i = 0;
    const qsizetype n = texto.size();
    QByteArray numero;
    numero.reserve(n + 1);
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) {
        if (texto[i] == u'-')
            numero += '-';
        ++i;
    }
    const qsizetype inicioDosInteiros = i;
    while (i < n && algarismo(texto[i]))
        numero += char(texto[i++].unicode());
    const qsizetype primeiroGrupo = i - inicioDosInteiros;
    // A group is taken only if the first run had one to three digits and exactly three follow the
    // point. "1.234.567" passes; "1234.567" and "1.2345" stop at the point and are refused below.
    // The length test comes first so that the indexing stays inside the text.
    while (i < n && texto[i] == u'.' && primeiroGrupo >= 1 && primeiroGrupo <= 3 && i + 3 < n &&
           algarismo(texto[i + 1]) && algarismo(texto[i + 2]) && algarismo(texto[i + 3]) &&
           (i + 4 == n || !algarismo(texto[i + 4]))) {
        numero += texto.mid(i + 1, 3).toLatin1();
        i += 4;
    }
    // Counts the grouping points too, which does no harm: it only serves to tell whether there was
    // any whole part.
    const qsizetype inteiros = i - inicioDosInteiros;
    numero += '.';
    qsizetype fracao = 0;
    if (i < n && texto[i] == u',') {
        lido.temFracao = true;
        ++i;
        while (i < n && algarismo(texto[i])) {
            numero += char(texto[i++].unicode());
            ++fracao;
        }
    }
    // Anything left over makes the whole text unreadable, as does a sign or comma with no digit.
    // The fraction flag is cleared so that a failed reading carries no half result.
    if (i != n || inteiros + fracao == 0) {
        lido.temFracao = false;
        lido.pontoForaDoLugar = pontoForaDoLugar(texto);
        return lido;
    }
    lido.lido = true;
    lido.texto = std::move(numero);
    return lido;
}

// Leaves out every blank, the non-breaking space of a spreadsheet's "R$ 1.234,56" too.
void semBrancos(QString& texto)
{
    texto.removeIf([](QChar c) { return c.isSpace(); });
}

// Reads a trimmed text for a field of each type; a refusal quotes the text as it was typed.
class Leitor {
    Q_DECLARE_TR_FUNCTIONS(Campo)

public:
    // Both arguments are held by reference, so a Leitor must not outlive the field and the text it
    // was built from.
    Leitor(const Campo& campo, const QString& digitado) : campo_(campo), digitado_(digitado) {}

    ValorLido inteiro(const QString& texto, int64_t minimo, int64_t maximo) const
    {
        const NumeroLido numero = lerNumero(texto);
        // A comma alone counts as a fraction, so "5," and "5,0" are refused as well as "5,5".
        if (!numero.lido || numero.temFracao)
            return recusado(tr("%1 não é um número inteiro.").arg(citado()));
        // A number too big for 64 bits leaves cabe false and gets the same out-of-range message as
        // one beyond the field's limits.
        bool cabe = false;
        const qlonglong valor = valores::decimalCanonico(numero.texto).toLongLong(&cabe);
        if (!cabe || valor < minimo || valor > maximo)
            return recusado(tr("o número %1 está fora do limite (de %2 a %3).")
                                .arg(citado())
                                .arg(minimo)
                                .arg(maximo));
        return aceito(QByteArray::number(valor));
    }

    ValorLido decimal(const QString& texto, int deslocamento = 0) const
    {
        const NumeroLido numero = lerNumero(texto);
        if (numero.pontoForaDoLugar)
            return recusado(tr("%1 não é um número: use a vírgula antes dos centavos e o ponto "
                               "só entre os milhares, como em 1.234,56.")
                                .arg(citado()));
        if (!numero.lido)
            return recusado(tr("%1 não é um número.").arg(citado()));
        // The shift comes before the checks because the column's limits apply to the stored
        // number: "12,5" in a percentage is tested as 0.125, with three places.
        const QByteArray canonico = valores::decimalDeslocado(numero.texto, deslocamento);
        const qsizetype ponto = canonico.indexOf('.');
        const qsizetype casas = ponto < 0 ? 0 : canonico.size() - ponto - 1;
        // The minus sign is not a digit: "-1234.56" has its point at 5 and so four whole digits.
        const qsizetype inteiros =
            (ponto < 0 ? canonico.size() : ponto) - (canonico.startsWith('-') ? 1 : 0);
        // The limit is quoted in the places the user types: a percentage stored with four places
        // allows two after the comma.
        if (casas > campo_.casasDecimais)
            return recusado(tr("aceita no máximo %n casa(s) decimal(is).", nullptr,
                               campo_.casasDecimais + deslocamento));
        if (canonico != "0" && inteiros > campo_.tamanho - campo_.casasDecimais)
            return recusado(tr("o número %1 é grande demais.").arg(citado()));
        return aceito(canonico);
    }

    // "R$ 1.234,56", "1234,56", "-R$ 10,00", "R$ -10,00", "(R$ 10,00)".
    ValorLido moeda(QString texto) const
    {
        // Accounting style: brackets mean a negative amount. "(R$ 10,00)" loses the brackets, then
        // the sign and blanks, and becomes "-10,00"; "(-10,00)" already has its minus and gets no
        // second one.
        bool negativo = false;
        if (texto.startsWith(u'(') && texto.endsWith(u')')) {
            negativo = true;
            texto = texto.sliced(1, texto.size() - 2);
        }
        texto.remove(QLatin1String("R$"), Qt::CaseInsensitive);
        semBrancos(texto);
        if (negativo && !texto.startsWith(u'-'))
            texto.prepend(u'-');
        // Two signs can meet once the "R$" between them is gone, as in "-R$ -10,00".
        if (texto.startsWith(QLatin1String("--")))
            return recusado(tr("%1 não é um valor em reais.").arg(citado()));
        return decimal(texto);
    }

    // "12,5 %" or "12,5": the fraction 0.125 is kept.
    ValorLido percentual(QString texto) const
    {
        texto.remove(u'%');
        semBrancos(texto);
        return decimal(texto, -2);
    }

    ValorLido simNao(const QString& texto) const
    {
        const QString palavra = texto.toLower();
        if (palavrasDeSim().contains(palavra) || palavra == tr("Sim").toLower())
            return aceito(QByteArray("1"));
        if (palavrasDeNao().contains(palavra) || palavra == tr("Não").toLower())
            return aceito(QByteArray("0"));
        return recusado(tr("%1 não é Sim nem Não.").arg(citado()));
    }

    // One of the options, in any case of its letters, kept as the option is written; a list
    // without options takes any text.
    ValorLido lista(const QString& texto) const
    {
        // The parameter hides the method of the same name, hence this->. That method works on the
        // text as typed and applies the field's size limit.
        if (campo_.opcoes.isEmpty())
            return this->texto();
        for (const QString& opcao : campo_.opcoes)
            if (opcao.compare(texto, Qt::CaseInsensitive) == 0)
                return aceito(opcao.toUtf8());
        return recusado(tr("%1 não é uma das opções (%2).")
                            .arg(citado(), campo_.opcoes.join(QStringLiteral(", "))));
    }

    // Measures bytes, where texto measures characters, and keeps the blanks around the text.
    ValorLido textoLongo() const
    {
        // A TEXT column holds 65,535 bytes: a letter without accent takes one, an accented
        // one two, an emoji four.
        if (digitado_.toUtf8().size() > kMaiorTextoLongo)
            return recusado(
                tr("o texto é longo demais: cabem 65.535 letras sem acento, menos "
                   "quando há acentos."));
        return aceito(digitado_.toUtf8());
    }

    ValorLido documento(const QString& texto) const
    {
        documentos::Lido lido = documentos::ler(campo_.tipo, texto);
        if (!lido.recusa.isEmpty())
            return recusado(lido.recusa);
        return aceito(std::move(lido.guardado));
    }

    ValorLido data(const QString& texto) const
    {
        if (soSeparadores(texto, QLatin1Char('/')))
            return aceito(std::nullopt);
        // value() gives an empty view for a part that is not there, so a short text such as "12/5"
        // can be parsed first and refused by the count below.
        const QList<QStringView> partes = QStringView(texto).split(u'/');
        bool ok[3] = {};
        const int dia = partes.value(0).trimmed().toInt(&ok[0]);
        const int mes = partes.value(1).trimmed().toInt(&ok[1]);
        const QStringView textoDoAno = partes.value(2).trimmed();
        // A year of four digits, as the mask asks for, or of two, as spreadsheets write it.
        const int ano = textoDoAno.size() == 2
                            ? valores::anoDeDoisAlgarismos(textoDoAno.toInt(&ok[2]))
                            : textoDoAno.toInt(&ok[2]);
        // Rejects days the calendar lacks, such as 31/02. The tests below add three numeric parts
        // and a year from 1000 with at most four characters, so "1/2/999" is refused.
        const std::optional<int32_t> data = valores::diaDoCalendario(ano, mes, dia);
        if (partes.size() != 3 || !ok[0] || !ok[1] || !ok[2] || textoDoAno.size() > 4 ||
            ano < 1000 || !data)
            return recusado(tr("%1 não é uma data válida.").arg(citado()));
        return aceito(valores::textoIsoDaData(*data));
    }

    ValorLido hora(const QString& digitado) const
    {
        if (soSeparadores(digitado, QLatin1Char(':')))
            return aceito(std::nullopt);
        const QString texto = comDoisPontos(digitado);
        const QList<QStringView> partes = QStringView(texto).split(u':');
        const auto parte = [&](int i) {
            return i < partes.size() ? partes[i].trimmed() : QStringView();
        };
        // Seconds may be left out; a missing or blank part counts as zero, so "8h" becomes "8:"
        // and then 08:00:00.
        bool valida = partes.size() >= 2 && partes.size() <= 3;
        int valores[3] = {};
        for (int i = 0; valida && i < 3; ++i) {
            bool ok = true;
            valores[i] = parte(i).isEmpty() ? 0 : parte(i).toInt(&ok);
            valida = ok && valores[i] >= 0;
        }
        if (!valida || valores[0] > 23 || valores[1] > 59 || valores[2] > 59)
            return recusado(tr("%1 não é uma hora válida.").arg(citado()));
        // Passed as seconds since midnight: 8:30 is 30600. The local array does not hide the
        // namespace here, because a name before :: is not looked up among variables.
        return aceito(valores::textoIsoDaHora(valores[0] * 3600 + valores[1] * 60 + valores[2]));
    }

    ValorLido texto() const
    {
        if (campo_.tamanho > 0 && caracteres(digitado_) > campo_.tamanho)
            return recusado(tr("aceita no máximo %n caractere(s).", nullptr, campo_.tamanho));
        return aceito(digitado_.toUtf8());
    }

private:
    // A time as people write it, with its colons: "8h30" and "8h" are "8:30" and "8:", "830"
    // and "0830" are "8:30", "8" is "8:".
    static QString comDoisPontos(const QString& texto)
    {
        // Bare digits are split before the last two, so "830" becomes "8:30". Six digits are not
        // read as seconds: "083015" becomes "0830:15" and fails the hour limit.
        QString hora = texto.trimmed().toLower();
        hora.replace(u'h', u':');
        if (!hora.contains(u':') && !hora.isEmpty() &&
            std::all_of(hora.cbegin(), hora.cend(), algarismo))
            return hora.size() <= 2 ? hora + u':' : hora.insert(hora.size() - 2, u':');
        return hora;
    }

    QString citado() const { return entreAspas(digitado_); }
    ValorLido recusado(const QString& motivo) const
    {
        return {std::nullopt, tr("Valor inválido no campo %1: %2").arg(campo_.nomeVisto(), motivo)};
    }

    const Campo& campo_;
    const QString& digitado_;
};

}  // namespace

const QStringList& palavrasDeSim()
{
    // Entries must stay in small letters, since simNao lowers the typed word before looking for
    // it.
    static const QStringList sim = {QStringLiteral("sim"),        QStringLiteral("s"),
                                    QStringLiteral("1"),          QStringLiteral("x"),
                                    QStringLiteral("verdadeiro"), QStringLiteral("true"),
                                    QStringLiteral("yes"),        QStringLiteral("y")};
    return sim;
}

const QStringList& palavrasDeNao()
{
    static const QStringList nao = {
        QStringLiteral("não"),   QStringLiteral("nao"),   QStringLiteral("n"), QStringLiteral("0"),
        QStringLiteral("falso"), QStringLiteral("false"), QStringLiteral("no")};
    return nao;
}

QString vazioRecusado(const Campo& campo)
{
    // Uses the same translation context as Leitor, so the field messages are translated together.
    return QCoreApplication::translate("Campo", "O campo %1 é obrigatório: preencha-o.")
        .arg(campo.nomeVisto());
}

ValorLido lerValorDigitado(const Campo& campo, const QString& digitado)
{
    const QString texto = digitado.trimmed();
    // A blank text is settled before any parser runs, so the parsers can count on at least one
    // visible character.
    if (texto.isEmpty())
        return campo.obrigatorio ? ValorLido{std::nullopt, vazioRecusado(campo)}
                                 : aceito(std::nullopt);
    const Leitor leitor(campo, digitado);
    // Types with a notation of their own are picked out first; the rest are read by storage form.
    // Parsers given texto ignore outer blanks, while those without an argument keep the text as
    // typed.
    switch (campo.tipo) {
        case TipoDeCampo::Moeda:
            return leitor.moeda(texto);
        case TipoDeCampo::Percentual:
            return leitor.percentual(texto);
        case TipoDeCampo::SimNao:
            return leitor.simNao(texto);
        case TipoDeCampo::Lista:
            return leitor.lista(texto);
        case TipoDeCampo::TextoLongo:
            return leitor.textoLongo();
        case TipoDeCampo::Cpf:
        case TipoDeCampo::Cnpj:
        case TipoDeCampo::Cep:
        case TipoDeCampo::Telefone:
        case TipoDeCampo::Email:
            return leitor.documento(texto);
        default:
            break;
    }
    const DescricaoDoTipo& tipo = descricaoDoTipo(campo.tipo);
    switch (tipo.forma) {
        case Forma::Texto:
            return leitor.texto();
        case Forma::Inteiro:
            return leitor.inteiro(texto, tipo.minimo, tipo.maximo);
        case Forma::Decimal:
            return leitor.decimal(texto);
        case Forma::Data:
            return leitor.data(texto);
        case Forma::Hora:
            return leitor.hora(texto);
    }
    return aceito(digitado.toUtf8());
}

std::optional<QByteArray> valorDigitado(const Campo& campo, const QString& texto)
{
    ValorLido lido = lerValorDigitado(campo, texto);
    // The refusal is what tells failure: an accepted empty text also comes without a value.
    if (!lido.recusa.isEmpty())
        throw DbError(lido.recusa);
    return std::move(lido.valor);
}

namespace {

bool mascaraSemSegundos(const Campo& campo)
{
    // "hh:mm" has one colon and drops the seconds, "hh:mm:ss" has two and keeps them; with no mask
    // they are kept too.
    return !campo.mascara.isEmpty() && campo.mascara.count(QLatin1Char(':')) < 2;
}

}  // namespace

QString textoExibido(const Campo& campo, const QString& guardado)
{
    if (guardado.isEmpty())
        return guardado;
    switch (campo.tipo) {
        case TipoDeCampo::Moeda:
            // The minus goes before the currency sign, giving "-R$ 10,00", a form that moeda reads
            // back.
            return guardado.startsWith(u'-')
                       ? QStringLiteral("-R$ ") + valores::decimalBrasileiro(guardado.sliced(1))
                       : QStringLiteral("R$ ") + valores::decimalBrasileiro(guardado);
        case TipoDeCampo::Percentual:
            // Undoes the shift made on reading: 0.125 is shown as "12,5 %".
            return valores::decimalBrasileiro(
                       QString::fromLatin1(valores::decimalDeslocado(guardado.toLatin1(), 2))) +
                   QStringLiteral(" %");
        case TipoDeCampo::SimNao:
            if (guardado == u'1')
                return QCoreApplication::translate("Campo", "Sim");
            if (guardado == u'0')
                return QCoreApplication::translate("Campo", "Não");
            return guardado;
        default:
            if (documentos::ehDocumento(campo.tipo))
                return documentos::exibir(campo.tipo, guardado);
            break;
    }
    switch (formaDo(campo.tipo)) {
        // Cuts at the last colon: "08:30:15" becomes "08:30".
        case Forma::Hora:
            return mascaraSemSegundos(campo) ? guardado.left(guardado.lastIndexOf(QLatin1Char(':')))
                                             : guardado;
        case Forma::Decimal:
            return valores::decimalBrasileiro(guardado);
        case Forma::Texto:
        case Forma::Inteiro:
        case Forma::Data:
            break;
    }
    return guardado;
}

QString textoDoValor(const Campo& campo, const std::optional<QByteArray>& valor)
{
    // A column of one cell does the conversion from server text to display text. Decimals are
    // padded first, so 1.5 in a field of two places comes out as "1,50".
    Coluna uma(campo);
    if (valor && formaDo(campo.tipo) == Forma::Decimal)
        uma.acrescentar(valores::decimalComCasas(*valor, campo.casasDecimais));
    else
        uma.acrescentar(valor);
    return textoExibido(campo, uma.texto(0));
}

QString textoDigitado(const Campo& campo, const QString& digitado, const QString& guardado)
{
    // With 08:30:15 stored and a mask of hh:mm, an untouched "08:30" returns the stored text;
    // otherwise saving would reset the seconds to zero. The match is against the exact text that
    // textoExibido produces.
    if (formaDo(campo.tipo) == Forma::Hora && mascaraSemSegundos(campo) && !guardado.isEmpty() &&
        digitado.trimmed() == textoExibido(campo, guardado))
        return guardado;
    return digitado;
}
