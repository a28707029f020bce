/*
 * Sorts a file by its leading bytes and, for a zip, by the parts inside it, then hands the reading
 * to a matching reader or throws PlanilhaRecusada with a guess at what the file is. The
 * constructor decides everything: afterwards at most one of xlsx_ and ods_ is set, and folhas,
 * tamanho and emTexto pick by that pointer. With neither set, the bytes count as text and are
 * returned unchanged.
 */
#include "planilhadoescritorio.h"

#include "entradadozip.h"
#include "leituraods.h"
#include "leituraxlsx.h"

namespace {

constexpr qint64 kTipoDoDocumento = 256;  // the bytes an OpenDocument's "mimetype" may have

}  // namespace

// The prefixes are tried in order and the first hit wins; an empty answer lets the constructor
// take the bytes as text.
QString PlanilhaDoEscritorio::oQueParece(QByteArrayView bytes)
{
    const auto comeca = [&](QByteArrayView inicio) { return bytes.startsWith(inicio); };
    if (comeca("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return tr("uma planilha ou um documento do formato antigo do Office (.xls, .doc)");
    if (comeca("%PDF"))
        return tr("um documento PDF");
    if (comeca("\x89PNG") || comeca("\xFF\xD8\xFF") || comeca("GIF8") || comeca("BM"))
        return tr("uma imagem");
    if (comeca("\x1F\x8B") || comeca("Rar!") || comeca("7z\xBC\xAF") || comeca("BZh"))
        return tr("um arquivo compactado");
    if (comeca("{\\rtf"))
        return tr("um documento RTF");
    // UTF-16 text has zero bytes, but starts with its mark.
    if (comeca("\xFF\xFE") || comeca("\xFE\xFF"))
        return {};
    // A zero byte among the first 4096 marks a binary file, since UTF-8 text has none in practice;
    // min keeps first() within a shorter file.
    if (bytes.first(std::min<qsizetype>(bytes.size(), 4096)).contains('\0'))
        return tr("um arquivo binário, de algum programa");
    return {};
}

PlanilhaDoEscritorio::PlanilhaDoEscritorio(QByteArray bytes, QString nome, const Limites& limites)
    : bytes_(std::move(bytes)), nome_(std::move(nome))
{
    const auto naoEh = [&](const QString& parece) {
        return PlanilhaRecusada{tr("O arquivo %1 não é uma planilha: parece %2. Abra-o no "
                                   "programa em que foi feito e salve-o como planilha (.xlsx, "
                                   ".ods ou .csv).")
                                    .arg(nome_, parece)};
    };
    if (!bytes_.startsWith("PK")) {
        if (const QString parece = oQueParece(bytes_); !parece.isEmpty())
            throw naoEh(parece);
        return;
    }
    zip_ = std::make_unique<ZipNaMemoria>(bytes_, nome_, limites);
    if (zip_->tem(QStringLiteral("mimetype"))) {
        // The size is checked before readAll, so an oversized entry is refused without being read
        // here.
        if (zip_->tamanho(QStringLiteral("mimetype")) > kTipoDoDocumento)
            throw naoEh(tr("um arquivo compactado"));
        const auto entrada = zip_->abrir(QStringLiteral("mimetype"));
        const QByteArray tipo = entrada->readAll().trimmed();
        // An exact match: a type such as spreadsheet-template fails it and ends in the general
        // OpenDocument refusal, which has to follow the narrower prefixes.
        if (tipo == "application/vnd.oasis.opendocument.spreadsheet") {
            tipo_ = Tipo::Ods;
            ods_ = std::make_unique<LeituraOds>(*zip_, nome_, limites);
            return;
        }
        if (tipo.startsWith("application/vnd.oasis.opendocument.text"))
            throw naoEh(tr("um documento de texto (.odt)"));
        if (tipo.startsWith("application/vnd.oasis.opendocument.presentation"))
            throw naoEh(tr("uma apresentação (.odp)"));
        if (tipo.startsWith("application/vnd.oasis.opendocument"))
            throw naoEh(tr("um documento OpenDocument que não é planilha"));
        if (tipo == "application/epub+zip")
            throw naoEh(tr("um livro digital (.epub)"));
    }
    // An .xlsb also carries [Content_Types].xml, so it must be caught before the .xlsx branch.
    if (zip_->tem(QStringLiteral("xl/workbook.bin")))
        throw naoEh(tr("uma planilha binária do Excel (.xlsb)"));
    if (zip_->tem(QStringLiteral("[Content_Types].xml")) &&
        !zip_->tem(QStringLiteral("word/document.xml")) &&
        !zip_->tem(QStringLiteral("ppt/presentation.xml"))) {
        tipo_ = Tipo::Xlsx;
        xlsx_ = std::make_unique<LeituraXlsx>(*zip_, nome_, limites);
        // A package without sheets falls through to the last throw; the constructor then fails, so
        // no object keeps this reader.
        if (!xlsx_->folhas().isEmpty())
            return;
    }
    if (zip_->tem(QStringLiteral("word/document.xml")))
        throw naoEh(tr("um documento do Word (.docx)"));
    if (zip_->tem(QStringLiteral("ppt/presentation.xml")))
        throw naoEh(tr("uma apresentação do PowerPoint (.pptx)"));
    throw naoEh(tr("um arquivo compactado (.zip) sem planilha dentro"));
}

// Defined here, where the classes behind the unique_ptr members are complete.
PlanilhaDoEscritorio::~PlanilhaDoEscritorio() = default;

QStringList PlanilhaDoEscritorio::folhas() const
{
    return xlsx_ ? xlsx_->folhas() : ods_ ? ods_->folhas() : QStringList();
}

qint64 PlanilhaDoEscritorio::tamanho(int folha) const
{
    return xlsx_ ? xlsx_->tamanho(folha) : ods_ ? ods_->tamanho() : bytes_.size();
}

QByteArray PlanilhaDoEscritorio::emTexto(int folha, std::atomic<qint64>& lido,
                                         const std::atomic<bool>& cancelado)
{
    if (xlsx_)
        return xlsx_->emTexto(folha, lido, cancelado);
    if (ods_)
        return ods_->emTexto(folha, lido, cancelado);
    // Text is ready at once, so progress jumps to the value tamanho gives; folha and cancelado
    // play no part.
    lido = bytes_.size();
    return bytes_;
}
