#include "planilha.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <array>
#include <cstring>
#include <map>

namespace planilha {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80–0x9F; the five codes it leaves unused are read
// as the control characters Latin-1 has there.
constexpr std::array<char16_t, 32> kDe80a9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The size of the valid UTF-8 sequence of two to four bytes that starts at `p`; 0 when none
// does: a stray byte, a sequence cut short, an overlong form, a surrogate or a code past
// U+10FFFF.
int sequenciaUtf8(const uchar* p, const uchar* fim)
{
    const uchar primeiro = *p;
    int tamanho = 0;
    uchar menor = 0x80, maior = 0xBF;  // what the second byte may be
    if (primeiro >= 0xC2 && primeiro <= 0xDF) {
        tamanho = 2;
    } else if (primeiro >= 0xE0 && primeiro <= 0xEF) {
        tamanho = 3;
        menor = primeiro == 0xE0 ? 0xA0 : 0x80;
        maior = primeiro == 0xED ? 0x9F : 0xBF;
    } else if (primeiro >= 0xF0 && primeiro <= 0xF4) {
        tamanho = 4;
        menor = primeiro == 0xF0 ? 0x90 : 0x80;
        maior = primeiro == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (fim - p < tamanho || p[1] < menor || p[1] > maior)
        return 0;
    for (int i = 2; i < tamanho; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    return tamanho;
}

void acrescentarWindows1252(QByteArray& utf8, uchar byte)
{
    const char16_t c = byte >= 0x80 && byte < 0xA0 ? kDe80a9F[byte - 0x80] : char16_t(byte);
    if (c >= 0x800) {
        utf8 += char(0xE0 | c >> 12);
        utf8 += char(0x80 | (c >> 6 & 0x3F));
    } else {
        utf8 += char(0xC0 | c >> 6);
    }
    utf8 += char(0x80 | (c & 0x3F));
}

bool precisaDeAspas(QStringView texto, QChar separador)
{
    for (const QChar c : texto)
        if (c == separador || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    return false;
}

// [+-]digits.digits: a number written with a point before its fraction and no grouping.
bool numeroComPonto(QStringView texto)
{
    if (texto.startsWith(u'+') || texto.startsWith(u'-'))
        texto = texto.mid(1);
    const qsizetype ponto = texto.indexOf(u'.');
    const auto algarismos = [](QStringView parte) {
        return !parte.isEmpty() && std::all_of(parte.begin(), parte.end(),
                                               [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    return ponto > 0 && algarismos(texto.left(ponto)) && algarismos(texto.mid(ponto + 1));
}

}  // namespace

void acrescentarCampo(QByteArray& linha, QStringView texto, char separador)
{
    if (!precisaDeAspas(texto, QLatin1Char(separador))) {
        // Encoded straight onto the line: no text of its own for each value.
        const qsizetype antes = linha.size();
        linha.resize(antes + texto.size() * 3);
        QStringEncoder utf8(QStringEncoder::Utf8);
        const char* fim = utf8.appendToBuffer(linha.data() + antes, texto);
        linha.resize(fim - linha.constData());
        return;
    }
    linha += '"';
    linha += texto.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8();
    linha += '"';
}

QString textoNoArquivo(const Campo& campo, const QString& guardado)
{
    if (guardado.isEmpty())
        return guardado;
    // A number is read as a number, never as a formula: "-5" stays as it is.
    if (campo.tipo == TipoDeCampo::Percentual)
        return valores::decimalBrasileiro(
                   QString::fromLatin1(valores::decimalDeslocado(guardado.toLatin1(), 2)), false) +
               u'%';
    if (formaDo(campo.tipo) == Forma::Decimal)
        return valores::decimalBrasileiro(guardado, false);
    if (numerica(formaDo(campo.tipo)))
        return textoExibido(campo, guardado);
    return semFormula(textoDoCampo(campo, guardado));
}

QString textoDoCampo(const Campo& campo, const QString& guardado)
{
    if (campo.mascara.isEmpty())
        return textoExibido(campo, guardado);  // asked for every value: no copy of the field
    Campo semMascara = campo;
    semMascara.mascara.clear();
    return textoExibido(semMascara, guardado);
}

namespace {

// The apostrophes a text begins with, when a formula's first character follows them.
std::optional<qsizetype> apostrofosAntesDeFormula(QStringView texto)
{
    qsizetype apostrofos = 0;
    while (apostrofos < texto.size() && texto[apostrofos] == u'\'')
        ++apostrofos;
    if (apostrofos == texto.size())
        return std::nullopt;
    switch (texto[apostrofos].unicode()) {
        case u'=':
        case u'+':
        case u'-':
        case u'@':
        case u'\t':
        case u'\r':
            return apostrofos;
        default:
            return std::nullopt;
    }
}

}  // namespace

QString semFormula(const QString& texto)
{
    return apostrofosAntesDeFormula(texto) ? QLatin1Char('\'') + texto : texto;
}

QString comoEscrito(QString campo)
{
    if (campo.startsWith(u'\'') && apostrofosAntesDeFormula(campo))
        campo.remove(0, 1);
    return campo;
}

QByteArray emUtf8(const QByteArray& bytes)
{
    // "Unicode text" as spreadsheet programs save it: UTF-16 with its mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QString(QStringDecoder(QStringDecoder::Utf16).decode(bytes)).toUtf8();
    const auto* inicio = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const fim = inicio + bytes.size();
    const uchar* p = inicio;
    // Made only once a byte is not UTF-8: a UTF-8 file is given back without a copy.
    QByteArray convertido;
    const uchar* copiadoAte = inicio;
    while (p < fim) {
        // Eight plain ASCII characters at a time, as most of a file is.
        if (fim - p >= 8) {
            quint64 oito;
            std::memcpy(&oito, p, 8);
            if ((oito & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        if (const int tamanho = sequenciaUtf8(p, fim)) {
            p += tamanho;
            continue;
        }
        if (convertido.isNull())
            convertido.reserve(bytes.size() + 16);
        convertido.append(reinterpret_cast<const char*>(copiadoAte), p - copiadoAte);
        acrescentarWindows1252(convertido, *p++);
        copiadoAte = p;
    }
    if (convertido.isNull())
        return bytes;
    convertido.append(reinterpret_cast<const char*>(copiadoAte), fim - copiadoAte);
    return convertido;
}

QByteArrayView semMarca(QByteArrayView utf8)
{
    return utf8.startsWith(kBom) ? utf8.sliced(3) : utf8;
}

std::vector<Corte> cortes(QByteArrayView texto, QChar separador, int partes)
{
    // The quotes are followed as the reader follows them: one opens a field only at its start.
    const char porCampo = char(separador.unicode());
    std::vector<Corte> achados{{0, 1}};
    int linha = 1;
    bool entreAspas = false;
    bool inicioDoCampo = true;
    for (qsizetype i = 0; i < texto.size() && int(achados.size()) < partes; ++i) {
        const char c = texto[i];
        if (entreAspas) {
            if (c == '"') {
                if (i + 1 < texto.size() && texto[i + 1] == '"')
                    ++i;
                else
                    entreAspas = false;
            } else if (c == '\n') {
                ++linha;
            }
            continue;
        }
        if (c == '"' && inicioDoCampo) {
            entreAspas = true;
            inicioDoCampo = false;
        } else if (c == porCampo) {
            inicioDoCampo = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
                ++i;
            ++linha;
            inicioDoCampo = true;
            const qsizetype alvo = texto.size() * qsizetype(achados.size()) / partes;
            if (i + 1 >= alvo && i + 1 < texto.size())
                achados.push_back({i + 1, linha});
        } else {
            inicioDoCampo = false;
        }
    }
    return achados;
}

QChar separadorProvavel(QByteArrayView texto)
{
    int ponto = 0, virgula = 0, tab = 0;
    bool entreAspas = false;
    for (const char c : texto) {
        if (c == '"')
            entreAspas = !entreAspas;
        else if (entreAspas)
            continue;
        else if (c == '\n' || c == '\r')
            break;
        else if (c == ';')
            ++ponto;
        else if (c == ',')
            ++virgula;
        else if (c == '\t')
            ++tab;
    }
    if (virgula > ponto && virgula >= tab)
        return QLatin1Char(',');
    if (tab > ponto && tab > virgula)
        return QLatin1Char('\t');
    return QLatin1Char(';');
}

bool Leitor::proxima(QStringList& campos, int& linhaNoArquivo)
{
    campos.clear();
    aspasSemFecho_.reset();
    if (pos_ >= texto_.size())
        return false;
    linhaNoArquivo = linha_;
    const qsizetype fim = texto_.size();
    for (;;) {
        QString campo = pos_ < fim && texto_[pos_] == '"' ? lerEntreAspas() : QString();
        // A plain field, or what follows a closing quote (kept, as spreadsheets do), runs to
        // the separator or the line end and is taken whole.
        const qsizetype inicio = pos_;
        while (pos_ < fim && texto_[pos_] != separador_ && texto_[pos_] != '\n' &&
               texto_[pos_] != '\r')
            ++pos_;
        if (pos_ > inicio)
            campo += QString::fromUtf8(texto_.sliced(inicio, pos_ - inicio));
        campos.append(comoEscrito(std::move(campo)));
        if (pos_ >= fim)
            return true;
        const char c = texto_[pos_++];
        if (c == separador_)
            continue;
        if (c == '\r' && pos_ < fim && texto_[pos_] == '\n')
            ++pos_;
        ++linha_;
        return true;
    }
}

QString Leitor::lerEntreAspas()
{
    ++pos_;  // the opening quote
    const qsizetype fim = texto_.size();
    // Sought before anything is kept: a quote never closed would make the rest of the text
    // one field, as large as the file.
    qsizetype fecho = pos_;
    while ((fecho = texto_.indexOf('"', fecho)) >= 0 && fecho + 1 < fim && texto_[fecho + 1] == '"')
        fecho += 2;
    if (fecho < 0) {
        aspasSemFecho_ = linha_;
        linha_ += int(texto_.sliced(pos_).count('\n'));
        pos_ = fim;
        return {};
    }
    const QByteArrayView dentro = texto_.sliced(pos_, fecho - pos_);
    pos_ = fecho + 1;
    linha_ += int(dentro.count('\n'));
    // A quote inside is doubled: the text between two is taken with one of them.
    QString campo;
    qsizetype de = 0;
    for (qsizetype aspas; (aspas = dentro.indexOf('"', de)) >= 0; de = aspas + 2)
        campo += QString::fromUtf8(dentro.sliced(de, aspas + 1 - de));
    campo += QString::fromUtf8(dentro.sliced(de));
    return campo;
}

ValorLido lerValorDoArquivo(const Campo& campo, const QString& texto, Numeros numeros)
{
    if (numeros == Numeros::Brasileiros || !numerica(formaDo(campo.tipo)))
        return lerValorDigitado(campo, texto);
    // "1234.56" is read as "1234,56" would be typed; anything else as it is written, so that a
    // refusal quotes the file.
    if (!numeroComPonto(QStringView(texto).trimmed()))
        return lerValorDigitado(campo, texto);
    ValorLido lido = lerValorDigitado(campo, QString(texto).replace(QLatin1Char('.'), u','));
    if (!lido.recusa.isEmpty())
        lido.recusa.replace(QString(texto).replace(QLatin1Char('.'), u','), texto);
    return lido;
}

namespace {

// Whether a value is plainly written as one of the types an office keeps: read by the type's
// own rule, and in the form that tells it from a plain number or text (an amount with "R$", a
// percent with "%", a CEP with its hyphen, a phone with its area code in brackets, yes/no as a
// word).
bool escritoComo(TipoDeCampo tipo, const QString& texto)
{
    static const std::map<TipoDeCampo, Campo> campos = [] {
        std::map<TipoDeCampo, Campo> feitos;
        for (const TipoDeCampo t : tiposDoDesigner())
            if (marcado(t))
                feitos.emplace(t, campoDoDesigner(t));
        return feitos;
    }();
    const auto forma = [&] {
        switch (tipo) {
            case TipoDeCampo::Moeda:
                return texto.contains(QLatin1String("R$"));
            case TipoDeCampo::Percentual:
                return texto.endsWith(u'%');
            case TipoDeCampo::Cep:
                return texto.size() == 9 && texto[5] == u'-';
            case TipoDeCampo::Telefone:
                return texto.contains(u'(');
            case TipoDeCampo::SimNao:
                return texto.front().isLetter();
            case TipoDeCampo::Cpf:
            case TipoDeCampo::Cnpj:
            case TipoDeCampo::Email:
                return true;
            default:
                return false;  // a list or a long text is the user's choice
        }
    };
    return forma() && lerValorDigitado(campos.at(tipo), texto).recusa.isEmpty();
}

}  // namespace

PalpiteDeTipo::PalpiteDeTipo(Numeros numeros) : numeros_(numeros)
{
    for (const TipoDeCampo tipo :
         {TipoDeCampo::Moeda, TipoDeCampo::Percentual, TipoDeCampo::Cpf, TipoDeCampo::Cnpj,
          TipoDeCampo::Cep, TipoDeCampo::Telefone, TipoDeCampo::Email, TipoDeCampo::SimNao})
        marcados_.push_back(tipo);
}

void PalpiteDeTipo::observar(const QString& valor)
{
    // No leading zeros: "007" is a code, and would lose its zeros as a number. At most two
    // decimals, as the designer's Decimal holds.
    static const QRegularExpression inteiro(QStringLiteral(R"(^[+-]?(0|[1-9][0-9]{0,9})$)"));
    static const QRegularExpression brasileiro(
        QStringLiteral(R"(^[+-]?(0|[1-9][0-9]{0,2}(\.[0-9]{3})+|[1-9][0-9]*)(,[0-9]{1,2})?$)"));
    static const QRegularExpression comPonto(
        QStringLiteral(R"(^[+-]?(0|[1-9][0-9]*)(\.[0-9]{1,2})?$)"));
    static const QRegularExpression data(
        QStringLiteral(R"(^[0-9]{2}/[0-9]{2}/([0-9]{2}|[0-9]{4})$)"));
    static const QRegularExpression hora(QStringLiteral(R"(^[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?$)"));
    const QRegularExpression& decimal = numeros_ == Numeros::ComPonto ? comPonto : brasileiro;
    const QString texto = valor.trimmed();
    if (texto.isEmpty())
        return;
    algum_ = true;
    const auto cabe = [](const QRegularExpression& forma, const QString& t) {
        return forma.match(t).hasMatch();
    };
    if (inteiros_ && (!cabe(inteiro, texto) || std::abs(texto.toLongLong()) > INT32_MAX))
        inteiros_ = false;
    if (decimais_ && !cabe(decimal, texto))
        decimais_ = false;
    if (datas_ && !cabe(data, texto))
        datas_ = false;
    if (horas_ && !cabe(hora, texto))
        horas_ = false;
    std::erase_if(marcados_, [&](TipoDeCampo tipo) { return !escritoComo(tipo, texto); });
}

TipoDeCampo PalpiteDeTipo::tipo() const
{
    if (!algum_)
        return TipoDeCampo::Texto;
    if (inteiros_)
        return TipoDeCampo::Inteiro;
    if (decimais_)
        return TipoDeCampo::Decimal;
    if (datas_)
        return TipoDeCampo::Data;
    if (horas_)
        return TipoDeCampo::Hora;
    if (!marcados_.empty())
        return marcados_.front();
    return TipoDeCampo::Texto;
}

std::vector<CampoProposto> camposPropostos(const QByteArray& arquivo, int linhasExaminadas)
{
    const QByteArray utf8 = emUtf8(arquivo);
    const QByteArrayView texto = semMarca(utf8);
    const QChar separador = separadorProvavel(texto);
    Leitor leitor(texto, separador);
    QStringList cabecalho, campos;
    int linha = 0;
    if (!leitor.proxima(cabecalho, linha))
        return {};
    std::vector<PalpiteDeTipo> palpites(size_t(cabecalho.size()),
                                        PalpiteDeTipo(numerosDoSeparador(separador)));
    for (int n = 0; n < linhasExaminadas && leitor.proxima(campos, linha); ++n)
        for (qsizetype i = 0; i < std::min(campos.size(), cabecalho.size()); ++i)
            palpites[size_t(i)].observar(campos[i]);
    std::vector<CampoProposto> propostos;
    for (qsizetype i = 0; i < cabecalho.size(); ++i)
        propostos.push_back({cabecalho[i].trimmed(), palpites[size_t(i)].tipo()});
    return propostos;
}

}  // namespace planilha
