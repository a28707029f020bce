#include "pesquisa.h"

#include <QHash>

namespace {

constexpr uint32_t kNaoPesado = 0xFFFFFFFE;
constexpr uint32_t kPrimeiraExpansao = 0x200000;  // above every code point

// A character as the collation weighs it at the first level: its compatibility decomposition
// without combining marks, case folded. One that decomposes into several letters (a ligature)
// is only equal to itself and its own variants, as LIKE compares one character with one.
uint32_t pesoCalculado(char32_t c)
{
    static QHash<QString, uint32_t> expansoes;
    QString base;
    for (const QChar parte : QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD))
        if (!parte.isMark())
            base += parte;
    base = base.toCaseFolded();
    if (base.isEmpty())
        return 0;  // weighs nothing: equal to any other such character
    const QList<uint> pontos = base.toUcs4();
    if (pontos.size() == 1)
        return pontos.front();
    const auto achada = expansoes.constFind(base);
    if (achada != expansoes.constEnd())
        return *achada;
    const uint32_t nova = kPrimeiraExpansao + uint32_t(expansoes.size());
    expansoes.insert(base, nova);
    return nova;
}

// Weights are computed once per character and kept; searches run on one thread.
uint32_t peso(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    if (c > 0xFFFF)
        return c;  // beyond the collation's table, LIKE compares such characters exactly
    static std::vector<uint32_t> pesos(0x10000, kNaoPesado);
    uint32_t& p = pesos[c];
    if (p == kNaoPesado)
        p = pesoCalculado(c);
    return p;
}

// Appends the weights of UTF-8 text, as the server stores it (always well formed); `virgula`
// shows a point as a comma, as a decimal is shown.
void pesarUtf8(QByteArrayView bytes, bool virgula, std::vector<uint32_t>& pesos)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* fim = p + bytes.size();
    while (p < fim) {
        char32_t c = *p++;
        if (c >= 0x80) {
            const int seguintes = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            c &= 0x3F >> seguintes;
            for (int i = 0; i < seguintes && p < fim; ++i)
                c = (c << 6) | (*p++ & 0x3F);
        } else if (virgula && c == u'.') {
            c = u',';
        }
        pesos.push_back(peso(c));
    }
}

}  // namespace

PesquisaDeTexto::PesquisaDeTexto(const QString& texto, std::vector<const Coluna*> colunas)
    : colunas_(std::move(colunas))
{
    Trecho trecho;
    for (const char32_t c : texto.toUcs4()) {
        if (c == u'%') {
            if (!trecho.empty())
                trechos_.push_back(std::exchange(trecho, {}));
        } else {
            trecho.push_back(c == u'_' ? kQualquer : peso(c));
        }
    }
    if (!trecho.empty())
        trechos_.push_back(std::move(trecho));
}

void PesquisaDeTexto::pesar(const Coluna& coluna, uint32_t linha) const
{
    pesos_.clear();
    switch (coluna.tipo()) {
        case TipoDeCampo::Texto:
        case TipoDeCampo::Outro:
        case TipoDeCampo::Decimal:
            pesarUtf8(coluna.bytes(linha), coluna.tipo() == TipoDeCampo::Decimal, pesos_);
            return;
        case TipoDeCampo::Inteiro:
        case TipoDeCampo::Grande:
        case TipoDeCampo::Data:
        case TipoDeCampo::Hora:
            for (const QChar c : coluna.texto(linha))
                pesos_.push_back(peso(c.unicode()));
            return;
    }
}

bool PesquisaDeTexto::contem(const std::vector<Peso>& pesos) const
{
    // The pattern is "%" trecho "%" trecho … "%": each stretch found at its first place after
    // the one before is a match whenever any is.
    size_t inicio = 0;
    for (const Trecho& trecho : trechos_) {
        bool achou = false;
        for (; !achou && inicio + trecho.size() <= pesos.size(); ++inicio) {
            achou = true;
            for (size_t i = 0; achou && i < trecho.size(); ++i)
                achou = trecho[i] == kQualquer || trecho[i] == pesos[inicio + i];
            if (achou)
                inicio += trecho.size() - 1;
        }
        if (!achou)
            return false;
    }
    return true;
}

bool PesquisaDeTexto::passa(uint32_t linha) const
{
    for (const Coluna* coluna : colunas_) {
        if (coluna->nulo(linha))
            continue;
        pesar(*coluna, linha);
        if (contem(pesos_))
            return true;
    }
    return false;
}
