#include "nomesparecidos.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/uset.h>
#include <unicode/uspoof.h>
#include <QStringList>
#include <memory>

namespace {

struct FecharVerificador {
    void operator()(USpoofChecker* verificador) const { uspoof_close(verificador); }
};

// Made once; set up, ICU's checker may be used from any thread. Every character may be in a
// name: only how they mix is checked, at the level Unicode calls highly restrictive (one script
// per word, or Latin with the scripts written beside it in Chinese, Japanese and Korean).
const USpoofChecker* verificador()
{
    static const std::unique_ptr<USpoofChecker, FecharVerificador> unico = [] {
        UErrorCode erro = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, FecharVerificador> feito(uspoof_open(&erro));
        uspoof_setChecks(feito.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE, &erro);
        uspoof_setRestrictionLevel(feito.get(), USPOOF_HIGHLY_RESTRICTIVE);
        USet* todos = uset_open(0, 0x10FFFF);
        uspoof_setAllowedChars(feito.get(), todos, &erro);
        uset_close(todos);
        if (U_FAILURE(erro))
            feito.reset();
        return feito;
    }();
    return unico.get();
}

const UChar* utf16(const QString& texto)
{
    return reinterpret_cast<const UChar*>(texto.utf16());
}

// A character as Unicode numbers it: U+202E.
QString codigo(char32_t c)
{
    return QStringLiteral("U+") +
           QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

bool invisivel(char32_t c)
{
    const int8_t tipo = u_charType(UChar32(c));
    return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
           tipo == U_CONTROL_CHAR || tipo == U_FORMAT_CHAR ||
           ((tipo == U_SPACE_SEPARATOR || tipo == U_LINE_SEPARATOR ||
             tipo == U_PARAGRAPH_SEPARATOR) &&
            c != U' ');
}

bool daPalavra(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// The words of a name: its runs of letters, marks and digits.
QStringList palavras(const QString& nome)
{
    QStringList achadas;
    QString atual;
    for (const char32_t c : nome.toUcs4()) {
        if (daPalavra(c)) {
            atual += QString::fromUcs4(&c, 1);
        } else if (!atual.isEmpty()) {
            achadas.append(atual);
            atual.clear();
        }
    }
    if (!atual.isEmpty())
        achadas.append(atual);
    return achadas;
}

// The first letter of `palavra` that its first letter's script does not have.
char32_t letraDeOutroAlfabeto(const QString& palavra)
{
    UScriptCode primeiro = USCRIPT_INVALID_CODE;
    for (const char32_t c : palavra.toUcs4()) {
        UErrorCode erro = U_ZERO_ERROR;
        const UScriptCode deste = uscript_getScript(UChar32(c), &erro);
        if (deste == USCRIPT_COMMON || deste == USCRIPT_INHERITED)
            continue;
        if (primeiro == USCRIPT_INVALID_CODE)
            primeiro = deste;
        else if (!uscript_hasScript(UChar32(c), primeiro))
            return c;
    }
    return palavra.toUcs4().value(0);
}

}  // namespace

QString NomesParecidos::recusaDosCaracteres(const QString& nome)
{
    const QString composto = nome.normalized(QString::NormalizationForm_C);
    for (const char32_t c : composto.toUcs4()) {
        // The name is not quoted: the character would turn the message around too.
        if (u_hasBinaryProperty(UChar32(c), UCHAR_BIDI_CONTROL))
            return tr("O nome tem um caractere que muda a direção do texto (%1). Apague-o e digite "
                      "o nome de novo.")
                .arg(codigo(c));
        if (invisivel(c))
            return tr("O nome %1 tem um caractere que não aparece (%2). Apague-o e digite o nome "
                      "de novo.")
                .arg(composto.trimmed(), codigo(c));
    }
    const USpoofChecker* v = verificador();
    if (!v)
        return {};
    for (const QString& palavra : palavras(composto)) {
        UErrorCode erro = U_ZERO_ERROR;
        const int32_t achado =
            uspoof_check2(v, utf16(palavra), int32_t(palavra.size()), nullptr, &erro);
        if (U_FAILURE(erro))
            continue;
        if (achado & USPOOF_INVISIBLE)
            return tr("A palavra %1 tem um acento repetido sobre a mesma letra. Digite-a de novo.")
                .arg(palavra);
        if (achado & USPOOF_RESTRICTION_LEVEL) {
            const char32_t outra = letraDeOutroAlfabeto(palavra);
            return tr("A palavra %1 mistura letras de alfabetos diferentes: %2 (%3) é de outro "
                      "alfabeto. Escreva cada palavra com as letras de um só alfabeto.")
                .arg(palavra, QString::fromUcs4(&outra, 1), codigo(outra));
        }
    }
    return {};
}

QString NomesParecidos::esqueleto(const QString& nome)
{
    const USpoofChecker* v = verificador();
    // Unicode's skeleton, then without case: "I" looks like "l" before it becomes "i".
    const auto semCaixa = [v](const QString& texto) {
        UErrorCode erro = U_ZERO_ERROR;
        const int32_t tamanho =
            uspoof_getSkeleton(v, 0, utf16(texto), int32_t(texto.size()), nullptr, 0, &erro);
        if (erro != U_BUFFER_OVERFLOW_ERROR)
            return texto.toCaseFolded();
        QString forma(tamanho, Qt::Uninitialized);
        erro = U_ZERO_ERROR;
        uspoof_getSkeleton(v, 0, utf16(texto), int32_t(texto.size()),
                           reinterpret_cast<UChar*>(forma.data()), tamanho, &erro);
        return (U_SUCCESS(erro) ? forma : texto).toCaseFolded();
    };
    const QString composto = nome.normalized(QString::NormalizationForm_C);
    if (!v)
        return composto.toCaseFolded();
    // Twice: what looks alike only once in one case ("Rn", as "rn", is "m") is found too.
    return semCaixa(semCaixa(composto));
}
