/*
 * Makes and reads the names, the summary and the closing member of copy files, and checks a whole
 * file against its checksum. Reading starts from the end: lerFinal takes the last member, whose
 * size is known beforehand, and learns from it where the summary starts; lerResumoDe then unpacks
 * the summary and checks the positions of its tables. lerResumo does only these two steps, while
 * conferirCopia first hashes everything before the last member. Problems with a file reach the
 * caller as DbError, whereas names and summary text that do not fit give an empty result.
 */
#include "arquivodecopia.h"

#include "dberror.h"
#include "membrosgzip.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(ArquivoDeCopia)
};

// Written into each summary and required when reading: a summary with another number is refused as
// a whole.
constexpr int kFormato = 1;
// The pattern in lerNomeDoArquivo spells out this same shape, so the two must change together.
const QString kFormaDaHora = QStringLiteral("yyyy-MM-dd-HHmmss");
const QByteArray kInicioDoResumo = QByteArrayLiteral("-- resumo ");
const QByteArray kInicioDoFinal = QByteArrayLiteral("-- fim sha256 ");
// The largest qint64 has 19 digits, so every position fits and the text of the last member keeps
// one length.
constexpr int kDigitosDaPosicao = 20;
// 4 MiB: the size of one read while checking, and the point at which gathering the summary's text
// stops.
constexpr qsizetype kPedaco = 4 << 20;

const QString& sufixo(TipoDeCopia tipo)
{
    // Indexed by the enum's value, so the order must be that of TipoDeCopia.
    static const QString sufixos[] = {QString(), QStringLiteral("-manual"),
                                      QStringLiteral("-antes-de-restaurar")};
    return sufixos[int(tipo)];
}

// The word kept inside the summary. resumoDoTexto finds the kind by comparing with these same
// words, so changing one would make existing copies read differently.
QString palavraDoTipo(TipoDeCopia tipo)
{
    switch (tipo) {
        case TipoDeCopia::Manual:
            return QStringLiteral("manual");
        case TipoDeCopia::AntesDeRestaurar:
            return QStringLiteral("antes-de-restaurar");
        case TipoDeCopia::Automatica:
            break;
    }
    return QStringLiteral("automatica");
}

// The length never varies: 14 characters of beginning, 64 of checksum, 8 for " resumo ", 20 digits
// and a line break make 107. Position 1234 is written as 00000000000000001234.
QByteArray textoDoFinal(const QByteArray& sha256, qint64 inicioDoResumo)
{
    return kInicioDoFinal + sha256.toHex() + " resumo " +
           QByteArray::number(inicioDoResumo).rightJustified(kDigitosDaPosicao, '0') + '\n';
}

[[noreturn]] void danificada(const QString& arquivo)
{
    throw DbError(Textos::tr("A cópia de segurança %1 está danificada: foi alterada ou cortada "
                             "depois de feita, e não pode ser usada.")
                      .arg(QDir::toNativeSeparators(arquivo)));
}

void abrir(QFile& entrada, const QString& arquivo)
{
    entrada.setFileName(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw DbError(Textos::tr("Não foi possível abrir o arquivo %1.")
                          .arg(QDir::toNativeSeparators(arquivo)),
                      entrada.errorString());
}

// Where the summary starts and the checksum, from the member that ends the file.
struct Final {
    qint64 inicioDoResumo;
    QByteArray sha256;
};

Final lerFinal(QFile& entrada, const QString& arquivo)
{
    // peek leaves the reading position alone. These two bytes start every gzip member and decide
    // the message: without them the file is no copy at all, with them any later failure means a
    // damaged one.
    if (entrada.peek(2) != QByteArrayView("\x1f\x8b"))
        throw DbError(Textos::tr("O arquivo %1 não é uma cópia de segurança do Tabelora.")
                          .arg(QDir::toNativeSeparators(arquivo)));
    const qint64 tamanho = entrada.size();
    if (tamanho < tamanhoDoMembroFinal() || !entrada.seek(tamanho - tamanhoDoMembroFinal()))
        danificada(arquivo);
    const std::optional<QByteArray> texto =
        dadosDoMembroGuardado(entrada.read(tamanhoDoMembroFinal()));
    if (!texto || !texto->startsWith(kInicioDoFinal))
        danificada(arquivo);
    // The six parts are `--`, `fim`, `sha256`, the checksum, `resumo` and the position. value(5)
    // gives an empty text when there are fewer, so the conversion fails instead of reading past
    // the list, and the count is tested before partes[4] is used.
    const QList<QByteArray> partes = texto->trimmed().split(' ');
    bool numero = false;
    const qint64 inicio = partes.value(5).toLongLong(&numero);
    if (partes.size() != 6 || partes[4] != "resumo" || !numero || inicio < 0 ||
        inicio >= tamanho - tamanhoDoMembroFinal())
        danificada(arquivo);
    return {inicio, QByteArray::fromHex(partes[3])};
}

ResumoDaCopia lerResumoDe(QFile& entrada, const Final& final, const QString& arquivo)
{
    LeitorGzip leitor(entrada, final.inicioDoResumo, entrada.size() - tamanhoDoMembroFinal());
    QByteArray texto;
    bool inteiro = true;
    // Ends at an empty piece or once 4 MiB are gathered, which keeps a summary that unpacks to an
    // enormous text from filling the memory.
    for (QByteArray pedaco;
         !(pedaco = leitor.proximo(inteiro)).isEmpty() && texto.size() < kPedaco;)
        texto += pedaco;
    std::optional<ResumoDaCopia> resumo;
    if (inteiro)
        resumo = resumoDoTexto(texto);
    if (!resumo)
        danificada(arquivo);
    // Each table's members lie before the summary, one table after another.
    qint64 antes = 0;
    // With the summary at 900, tables at 100–500 and 500–900 pass, since one may start where the
    // last ended. If the second started at 499, they would overlap and the copy would be refused.
    for (const TabelaNaCopia& tabela : std::as_const(resumo->tabelas)) {
        if (tabela.inicio < antes || tabela.fim < tabela.inicio ||
            tabela.fim > final.inicioDoResumo)
            danificada(arquivo);
        antes = tabela.fim;
    }
    return *resumo;
}

}  // namespace

// The number appears only from 2 on: the second manual copy of one second ends in
// `-manual-2.sql.gz`, the first in `-manual.sql.gz`.
QString nomeDoArquivo(const NomeDeCopia& nome)
{
    return QStringLiteral("tabelora-") + nome.quando.toString(kFormaDaHora) + sufixo(nome.tipo) +
           (nome.numero > 1 ? QStringLiteral("-%1").arg(nome.numero) : QString()) +
           QStringLiteral(".sql.gz");
}

std::optional<NomeDeCopia> lerNomeDoArquivo(const QString& nome)
{
    // The number may go from 2 to 999, without leading zeros. `-1` and `-02` are refused, as
    // nomeDoArquivo never writes them.
    static const QRegularExpression forma(QStringLiteral(
        R"(^tabelora-(\d{4}-\d\d-\d\d-\d{6})(-manual|-antes-de-restaurar)?(?:-([2-9]|[1-9]\d{1,2}))?\.sql\.gz$)"));
    const QRegularExpressionMatch partes = forma.match(nome);
    if (!partes.hasMatch())
        return std::nullopt;
    // The pattern checks only digits; a month 13 passes it and is stopped here.
    const QDateTime quando = QDateTime::fromString(partes.captured(1), kFormaDaHora);
    if (!quando.isValid())
        return std::nullopt;
    for (const TipoDeCopia tipo :
         {TipoDeCopia::Automatica, TipoDeCopia::Manual, TipoDeCopia::AntesDeRestaurar})
        if (partes.captured(2) == sufixo(tipo))
            return NomeDeCopia{quando, tipo,
                               partes.captured(3).isEmpty() ? 1 : partes.captured(3).toInt()};
    return std::nullopt;
}

QString nomeEnquantoGrava(const QString& nomeFinal)
{
    // Either change alone would be enough for lerNomeDoArquivo to refuse the name, as its pattern
    // is anchored at both ends.
    return QLatin1Char('.') + nomeFinal + QStringLiteral(".parcial");
}

QString nomeAoTerminar(const QString& nome)
{
    const QString sufixo = QStringLiteral(".parcial");
    if (!nome.startsWith(QLatin1Char('.')) || !nome.endsWith(sufixo))
        return {};
    const QString final = nome.mid(1).chopped(sufixo.size());
    // What remains must itself be the name of a copy, so a `.parcial` file of some other origin is
    // not taken for one.
    return lerNomeDoArquivo(final) ? final : QString();
}

qint64 ResumoDaCopia::registros() const
{
    qint64 total = 0;
    for (const TabelaNaCopia& t : tabelas)
        total += t.registros;
    return total;
}

// The pointer leads into `tabelas`: it lasts only as long as this summary and while the list is
// not changed. Null when no table has exactly this name.
const TabelaNaCopia* ResumoDaCopia::tabela(const QString& nome) const
{
    for (const TabelaNaCopia& t : tabelas)
        if (t.nome == nome)
            return &t;
    return nullptr;
}

QByteArray resumoEmTexto(const ResumoDaCopia& resumo)
{
    QJsonArray tabelas;
    for (const TabelaNaCopia& t : resumo.tabelas)
        tabelas.append(QJsonObject{{QStringLiteral("nome"), t.nome},
                                   {QStringLiteral("registros"), t.registros},
                                   {QStringLiteral("com_historico"), t.comHistorico},
                                   {QStringLiteral("historico"), t.historico},
                                   {QStringLiteral("inicio"), t.inicio},
                                   {QStringLiteral("fim"), t.fim}});
    const QJsonObject objeto{
        {QStringLiteral("formato"), kFormato},
        {QStringLiteral("feita"), resumo.feita.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("servidor"), resumo.servidor},
        {QStringLiteral("tipo"), palavraDoTipo(resumo.tipo)},
        {QStringLiteral("tabelas"), tabelas}};
    // One line of comment: the dump tool's client passes over it.
    return kInicioDoResumo + QJsonDocument(objeto).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<ResumoDaCopia> resumoDoTexto(QByteArrayView texto)
{
    // Only the beginning, the JSON and the format number can cause a refusal. Other missing keys
    // give empty texts, zeros or false.
    if (!texto.startsWith(kInicioDoResumo))
        return std::nullopt;
    QJsonParseError erro{};
    const QJsonDocument documento =
        QJsonDocument::fromJson(texto.sliced(kInicioDoResumo.size()).toByteArray(), &erro);
    const QJsonObject objeto = documento.object();
    if (erro.error != QJsonParseError::NoError ||
        objeto.value(QStringLiteral("formato")).toInt() != kFormato)
        return std::nullopt;
    ResumoDaCopia resumo;
    resumo.feita =
        QDateTime::fromString(objeto.value(QStringLiteral("feita")).toString(), Qt::ISODateWithMs);
    resumo.servidor = objeto.value(QStringLiteral("servidor")).toString();
    // An unknown word leaves the kind at its default, Automatica.
    for (const TipoDeCopia tipo :
         {TipoDeCopia::Automatica, TipoDeCopia::Manual, TipoDeCopia::AntesDeRestaurar})
        if (objeto.value(QStringLiteral("tipo")).toString() == palavraDoTipo(tipo))
            resumo.tipo = tipo;
    // The values follow the order in which TabelaNaCopia declares its fields. Numbers pass through
    // double, which is exact for integers up to 2^53.
    for (const QJsonValue valor : objeto.value(QStringLiteral("tabelas")).toArray()) {
        const QJsonObject t = valor.toObject();
        resumo.tabelas.append({t.value(QStringLiteral("nome")).toString(),
                               qint64(t.value(QStringLiteral("registros")).toDouble()),
                               t.value(QStringLiteral("com_historico")).toBool(),
                               qint64(t.value(QStringLiteral("historico")).toDouble()),
                               qint64(t.value(QStringLiteral("inicio")).toDouble()),
                               qint64(t.value(QStringLiteral("fim")).toDouble())});
    }
    return resumo;
}

// `sha256` must be the 32 raw bytes, not their hexadecimal text; another length would make a
// member that lerFinal does not find at its place.
QByteArray membroFinal(const QByteArray& sha256, qint64 inicioDoResumo)
{
    return membroGuardado(textoDoFinal(sha256, inicioDoResumo));
}

qint64 tamanhoDoMembroFinal()
{
    // Any 32 bytes and any position give a text of the same length, so zeros serve to measure it.
    // Computed once, on first use.
    static const qint64 tamanho =
        tamanhoDoMembroGuardado(textoDoFinal(QByteArray(32, '\0'), 0).size());
    return tamanho;
}

// Reads only the end of the file, so the time does not grow with the records. The checksum is read
// but not compared.
ResumoDaCopia lerResumo(const QString& arquivo)
{
    QFile entrada;
    abrir(entrada, arquivo);
    return lerResumoDe(entrada, lerFinal(entrada, arquivo), arquivo);
}

ResumoDaCopia conferirCopia(const QString& arquivo, std::atomic<qint64>* lidos,
                            const std::atomic<bool>* cancelado)
{
    QFile entrada;
    abrir(entrada, arquivo);
    const Final final = lerFinal(entrada, arquivo);
    // lerFinal left the position at the end of the file; the sum has to start from the first byte.
    entrada.seek(0);
    QCryptographicHash soma(QCryptographicHash::Sha256);
    // The last member is left out because it holds the sum itself. For 10 MiB before it, full
    // reads take 4, 4 and 2 MiB; a shorter read only adds another turn. Cancelling takes effect
    // between two pieces.
    for (qint64 falta = entrada.size() - tamanhoDoMembroFinal(); falta > 0;) {
        if (cancelado && *cancelado)
            throw DbError(Textos::tr("Cancelado."));
        const QByteArray pedaco = entrada.read(std::min(falta, qint64(kPedaco)));
        // Bytes are still due here, so an empty read is a failure, and without this the loop would
        // never end.
        if (pedaco.isEmpty())
            throw DbError(Textos::tr("Não foi possível ler o arquivo %1.")
                              .arg(QDir::toNativeSeparators(arquivo)),
                          entrada.errorString());
        soma.addData(pedaco);
        falta -= pedaco.size();
        // Added to and never reset, so one counter can run over several files.
        if (lidos)
            *lidos += pedaco.size();
    }
    // Compared before the summary is unpacked, so its positions come from bytes that match the
    // checksum.
    if (soma.result() != final.sha256)
        danificada(arquivo);
    return lerResumoDe(entrada, final, arquivo);
}
