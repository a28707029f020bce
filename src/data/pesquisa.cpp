#include "pesquisa.h"

#include "documentos.h"

#include <QHash>
#include <QMutex>
#include <atomic>

namespace {

constexpr uint32_t kNaoPesado = 0xFFFFFFFE;
constexpr uint32_t kPrimeiraExpansao = 0x200000;  // above every code point

// A character as the collation weighs it at the first level: its compatibility decomposition
// without combining marks, case folded. One that decomposes into several letters (a ligature)
// is only equal to itself and its own variants, as LIKE compares one character with one.
uint32_t pesoCalculado(char32_t c)
{
    static QMutex guarda;
    static QHash<QString, uint32_t> expansoes;
    const QMutexLocker travado(&guarda);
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

// Weights are computed once per character and kept. Searches may run on several threads at
// once: two that compute the same weight store the same value.
uint32_t pesoDeFora(char32_t c)
{
    if (c > 0xFFFF)
        return c;  // beyond the collation's table, LIKE compares such characters exactly
    static std::vector<std::atomic<uint32_t>> pesos = [] {
        std::vector<std::atomic<uint32_t>> tabela(0x10000);
        for (auto& p : tabela)
            p.store(kNaoPesado, std::memory_order_relaxed);
        return tabela;
    }();
    std::atomic<uint32_t>& p = pesos[c];
    uint32_t peso = p.load(std::memory_order_relaxed);
    if (peso == kNaoPesado) {
        peso = pesoCalculado(c);
        p.store(peso, std::memory_order_relaxed);
    }
    return peso;
}

inline uint32_t peso(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
    return pesoDeFora(c);
}

// Writes the weights of UTF-8 text, as the server stores it (always well formed), from
// `destino`; `virgula` shows a point as a comma, as a decimal is shown. Returns the end.
uint32_t* pesarUtf8(QByteArrayView bytes, bool virgula, uint32_t* destino)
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
            *destino++ = pesoDeFora(c);
        } else {
            *destino++ = virgula && c == u'.'     ? u','
                         : c >= u'A' && c <= u'Z' ? c + (u'a' - u'A')
                                                  : c;
        }
    }
    return destino;
}

}  // namespace

void pesosDoTexto(QByteArrayView utf8, std::vector<uint32_t>& pesos)
{
    pesos.resize(size_t(utf8.size()));  // one weight per byte at most
    pesos.resize(size_t(pesarUtf8(utf8, false, pesos.data()) - pesos.data()));
}

PesquisaDeTexto::Padrao PesquisaDeTexto::padrao(const QString& texto)
{
    Padrao trechos;
    Trecho trecho;
    for (const char32_t c : texto.toUcs4()) {
        if (c == u'%') {
            if (!trecho.empty())
                trechos.push_back(std::exchange(trecho, {}));
        } else {
            trecho.push_back(c == u'_' ? kQualquer : peso(c));
        }
    }
    if (!trecho.empty())
        trechos.push_back(std::move(trecho));
    return trechos;
}

PesquisaDeTexto::PesquisaDeTexto(const QString& texto, std::vector<const Coluna*> colunas)
    : trechos_(padrao(texto)),
      // A document is kept without the punctuation it is written with.
      trechosDeDocumento_(padrao(documentos::semPontuacao(TipoDeCampo::Cpf, texto))),
      colunas_(std::move(colunas))
{
    // Punctuation alone finds no document.
    std::erase_if(colunas_, [this](const Coluna* coluna) {
        return (trechosDe(*coluna).empty() && !trechos_.empty()) || !podeConter(*coluna);
    });
}

const PesquisaDeTexto::Padrao& PesquisaDeTexto::trechosDe(const Coluna& coluna) const
{
    return documentos::ehDocumento(coluna.tipo()) && coluna.tipo() != TipoDeCampo::Email
               ? trechosDeDocumento_
               : trechos_;
}

bool PesquisaDeTexto::podeConter(const Coluna& coluna) const
{
    const char* caracteres = descricaoDoTipo(coluna.tipo()).caracteresExibidos;
    if (!caracteres)
        return true;
    const QLatin1StringView permitidos(caracteres);
    for (const Trecho& trecho : trechosDe(coluna))
        for (const Peso p : trecho)
            if (p != kQualquer && (p > 0x7F || !permitidos.contains(QLatin1Char(char(p)))))
                return false;
    return true;
}

size_t PesquisaDeTexto::pesar(const Coluna& coluna, uint32_t linha, std::vector<Peso>& pesos) const
{
    uint32_t* inicio = pesos.data();
    uint32_t* fim = inicio;
    if (!coluna.numerica()) {
        const QByteArrayView bytes = coluna.bytes(linha);
        if (pesos.size() < size_t(bytes.size()))
            pesos.resize(size_t(bytes.size()));  // one weight per byte at most
        inicio = pesos.data();
        fim = pesarUtf8(bytes, coluna.forma() == Forma::Decimal, inicio);
    } else {
        // As shown: a few ASCII characters, reached only by a text of digits and signs; a
        // decimal with its comma.
        const bool virgula = coluna.forma() == Forma::Decimal;
        for (const QChar c : coluna.texto(linha))
            *fim++ = virgula && c == u'.' ? u',' : c.unicode();
    }
    return size_t(fim - inicio);
}

bool PesquisaDeTexto::contem(const Padrao& trechos, const Peso* pesos, size_t quantos) const
{
    // The pattern is "%" trecho "%" trecho … "%": each stretch found at its first place after
    // the one before is a match whenever any is.
    size_t inicio = 0;
    for (const Trecho& trecho : trechos) {
        const size_t n = trecho.size();
        bool achou = false;
        for (; !achou && inicio + n <= quantos; ++inicio) {
            achou = true;
            for (size_t i = 0; achou && i < n; ++i)
                achou = trecho[i] == kQualquer || trecho[i] == pesos[inicio + i];
            if (achou)
                inicio += n - 1;
        }
        if (!achou)
            return false;
    }
    return true;
}

bool PesquisaDeTexto::passa(uint32_t linha) const
{
    // A value's weights, in memory reused from row to row by each thread that searches.
    thread_local std::vector<Peso> pesos(64);  // room for any number, date or time as text
    for (const Coluna* coluna : colunas_) {
        if (coluna->nulo(linha))
            continue;
        const size_t quantos = pesar(*coluna, linha, pesos);
        if (contem(trechosDe(*coluna), pesos.data(), quantos))
            return true;
    }
    return false;
}
