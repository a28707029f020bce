/*
 * Turns typed documents into the form they are kept in, and back into the written one. ler picks a
 * reader by type; all but the e-mail reader strip separators first, then test length and
 * characters, and for CPF and CNPJ the check digits, answering with the kept bytes or a refusal
 * that quotes the text as typed. exibir restores punctuation without validating again, and
 * semPontuacao strips a search text as the readers do.
 */
#include "documentos.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace documentos {

namespace {

struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Documentos)
};

// Only ASCII digits count: QChar::isDigit would also take those of other scripts, which toLatin1
// cannot carry into the kept bytes.
bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text without the separators people write in documents: points, hyphens, slashes,
// brackets and blanks.
QString semSeparadores(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (const QChar c : texto)
        if (!c.isSpace() && c != u'.' && c != u'-' && c != u'/' && c != u'(' && c != u')')
            limpo += c;
    return limpo;
}

bool soDigitos(QStringView texto)
{
    return std::all_of(texto.begin(), texto.end(), digito);
}

// Every digit the same ("111.111.111-11"): the check digits add up, but no such number is given.
bool repetido(QStringView texto)
{
    return std::all_of(texto.begin(), texto.end(), [&](QChar c) { return c == texto[0]; });
}

// One check digit by modulo 11 over the characters' codes less that of "0", weighted from
// `pesoInicial` down to 2 and again from `pesoMaximo`: a remainder below 2 gives 0, any other
// 11 less the remainder.
char digitoDeVerificacao(QByteArrayView base, int pesoInicial, int pesoMaximo)
{
    // For 123456789 from weight 10 the sum is 210, remainder 1, so the digit is 0; with that 0
    // appended, from weight 11, it is 255, remainder 2, so the digit is 9: the CPF ends in 09.
    int soma = 0;
    int peso = pesoInicial;
    for (const char c : base) {
        soma += (c - '0') * peso;
        // A CNPJ's first twelve characters take 5 down to 2, then 9 down to 2. A CPF runs out of
        // digits just as the weight reaches 2, so its `pesoMaximo` weighs nothing.
        peso = peso == 2 ? pesoMaximo : peso - 1;
    }
    const int resto = soma % 11;
    return char('0' + (resto < 2 ? 0 : 11 - resto));
}

Lido recusado(const QString& motivo)
{
    return {{}, motivo};
}

QString citado(const QString& texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

Lido lerCpf(const QString& texto)
{
    const QString cpf = semSeparadores(texto);
    if (cpf.size() != 11 || !soDigitos(cpf))
        return recusado(Textos::tr("%1 não é um CPF: são 11 algarismos, como em 123.456.789-09.")
                            .arg(citado(texto)));
    const QByteArray digitos = cpf.toLatin1();
    if (repetido(cpf) || digitosDoCpf(digitos.first(9)) != digitos.sliced(9))
        return recusado(Textos::tr("%1 não é um CPF válido: os dígitos verificadores não "
                                   "conferem.")
                            .arg(citado(texto)));
    return {digitos, {}};
}

Lido lerCnpj(const QString& texto)
{
    const QString cnpj = semSeparadores(texto).toUpper();
    // The length comes first, since sliced(12) and begin() + 12 need twelve characters. Letters
    // may stand in the first twelve places, never in the two check digits.
    const bool forma = cnpj.size() == 14 && soDigitos(QStringView(cnpj).sliced(12)) &&
                       std::all_of(cnpj.begin(), cnpj.begin() + 12,
                                   [](QChar c) { return digito(c) || (c >= u'A' && c <= u'Z'); });
    if (!forma)
        return recusado(Textos::tr("%1 não é um CNPJ: são 14 caracteres, como em "
                                   "12.345.678/0001-95.")
                            .arg(citado(texto)));
    const QByteArray caracteres = cnpj.toLatin1();
    if (repetido(cnpj) || digitosDoCnpj(caracteres.first(12)) != caracteres.sliced(12))
        return recusado(Textos::tr("%1 não é um CNPJ válido: os dígitos verificadores não "
                                   "conferem.")
                            .arg(citado(texto)));
    return {caracteres, {}};
}

Lido lerCep(const QString& texto)
{
    const QString cep = semSeparadores(texto);
    if (cep.size() != 8 || !soDigitos(cep))
        return recusado(
            Textos::tr("%1 não é um CEP: são 8 algarismos, como em 01310-100.").arg(citado(texto)));
    return {cep.toLatin1(), {}};
}

Lido lerTelefone(const QString& texto)
{
    QString numero = semSeparadores(texto);
    // After a "+", a country code other than 55 leaves the number empty, to be refused below.
    // Without it, a leading 55 is dropped only from 12 characters up, since in a shorter number it
    // may be the DDD: 5532123456 keeps it.
    if (numero.startsWith(u'+'))
        numero = numero.startsWith(QLatin1String("+55")) ? numero.sliced(3) : QString();
    else if (numero.size() >= 12 && numero.startsWith(QLatin1String("55")))
        numero = numero.sliced(2);
    if (numero.size() == 11 && numero.startsWith(u'0'))  // the long-distance 0 before the DDD
        numero = numero.sliced(1);
    // The length is tested before any character is read, as `numero` may be empty. Neither DDD
    // digit may be 0, and an 11-digit number needs a 9 after the DDD: 11987654321 passes,
    // 11887654321 does not.
    const bool valido = (numero.size() == 10 || numero.size() == 11) && soDigitos(numero) &&
                        numero[0] != u'0' && numero[1] != u'0' &&
                        (numero.size() == 10 || numero[2] == u'9');
    if (!valido)
        return recusado(Textos::tr("%1 não é um telefone: informe o DDD e o número, como em "
                                   "(11) 98765-4321 ou (11) 3456-7890.")
                            .arg(citado(texto)));
    return {numero.toLatin1(), {}};
}

Lido lerEmail(const QString& texto)
{
    // The form of an address, as mail programs take it: a name, "@", and a domain with a dot.
    static const QRegularExpression forma(QStringLiteral(
        R"(^[^\s@"(),:;<>\[\]\\]+@[^\s@"(),:;<>\[\]\\.]+(\.[^\s@"(),:;<>\[\]\\.]+)+$)"));
    if (texto.size() > 254 || !forma.match(texto).hasMatch())
        return recusado(Textos::tr("%1 não é um endereço de e-mail, como nome@exemplo.com.br.")
                            .arg(citado(texto)));
    // UTF-8, because the pattern lets letters outside ASCII through.
    return {texto.toUtf8(), {}};
}

// `texto` with `separadores` after the characters at the given places: "12345678909" with
// {3, '.'}, {6, '.'}, {9, '-'} is "123.456.789-09".
QString pontuado(const QString& texto, std::initializer_list<std::pair<int, QChar>> separadores)
{
    QString escrito;
    int de = 0;
    // The places count characters of `texto`, not of the text being built; they must rise and stay
    // within its length, which exibir checks before calling.
    for (const auto& [ate, separador] : separadores) {
        escrito += texto.sliced(de, ate - de);
        escrito += separador;
        de = ate;
    }
    return escrito + texto.sliced(de);
}

}  // namespace

bool ehDocumento(TipoDeCampo tipo)
{
    return tipo == TipoDeCampo::Cpf || tipo == TipoDeCampo::Cnpj || tipo == TipoDeCampo::Cep ||
           tipo == TipoDeCampo::Telefone || tipo == TipoDeCampo::Email;
}

QByteArray digitosDoCpf(QByteArrayView noveDigitos)
{
    QByteArray cpf = noveDigitos.toByteArray();
    cpf += digitoDeVerificacao(cpf, 10, 10);
    // Runs over ten digits, the one just appended included: the second check digit covers the
    // first, so the order matters.
    cpf += digitoDeVerificacao(cpf, 11, 11);
    return cpf.sliced(9);
}

QByteArray digitosDoCnpj(QByteArrayView dozeCaracteres)
{
    // Each character counts as its code less that of "0": the digits as themselves, the
    // letters from 17 ("A") up.
    QByteArray cnpj = dozeCaracteres.toByteArray();
    cnpj += digitoDeVerificacao(cnpj, 5, 9);
    cnpj += digitoDeVerificacao(cnpj, 6, 9);
    return cnpj.sliced(12);
}

Lido ler(TipoDeCampo tipo, const QString& texto)
{
    switch (tipo) {
        case TipoDeCampo::Cpf:
            return lerCpf(texto);
        case TipoDeCampo::Cnpj:
            return lerCnpj(texto);
        case TipoDeCampo::Cep:
            return lerCep(texto);
        case TipoDeCampo::Telefone:
            return lerTelefone(texto);
        default:
            return lerEmail(texto);
    }
}

QString exibir(TipoDeCampo tipo, const QString& guardado)
{
    const int n = int(guardado.size());
    switch (tipo) {
        case TipoDeCampo::Cpf:
            return n == 11 ? pontuado(guardado, {{3, u'.'}, {6, u'.'}, {9, u'-'}}) : guardado;
        case TipoDeCampo::Cnpj:
            return n == 14 ? pontuado(guardado, {{2, u'.'}, {5, u'.'}, {8, u'/'}, {12, u'-'}})
                           : guardado;
        case TipoDeCampo::Cep:
            return n == 8 ? pontuado(guardado, {{5, u'-'}}) : guardado;
        case TipoDeCampo::Telefone:
            // The middle group is what lies between the DDD and the last four digits: five of 11,
            // four of 10.
            if ((n == 10 || n == 11) && soDigitos(guardado))
                return QStringLiteral("(%1) %2-%3")
                    .arg(guardado.first(2), guardado.sliced(2, n - 6), guardado.last(4));
            return guardado;
        default:
            return guardado;
    }
}

QString semPontuacao(TipoDeCampo tipo, const QString& texto)
{
    // The points and hyphens of an e-mail address are kept with it, so its search text stays
    // whole.
    if (tipo == TipoDeCampo::Email || !ehDocumento(tipo))
        return texto;
    const QString limpo = semSeparadores(texto);
    // Capitals, as lerCnpj keeps them: "ab.cde" is searched as "ABCDE". No length is tested, so
    // part of a document will do.
    return tipo == TipoDeCampo::Cnpj ? limpo.toUpper() : limpo;
}

}  // namespace documentos
