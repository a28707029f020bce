/*
 * Reads the parts of a zip held in memory through streams that count what is really unpacked.
 * ZipNaMemoria selects a part and hands out an EntradaLimitada; when that stream fails, the caller
 * passes it to refusar, which tells from its flags whether it was too large or damaged, and
 * throws. tem, tamanho and abrir share the zip's current entry. The streams read from its QuaZip,
 * so they must not outlive the ZipNaMemoria.
 */
#include "entradadozip.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

namespace {

// A part of the zip as it unpacks, stopped at its limit.
class EntradaLimitada : public QIODevice {
public:
    EntradaLimitada(QuaZip* zip, qint64 limite, std::atomic<qint64>* lido)
        : arquivo_(zip), limite_(limite), lido_(lido)
    {
    }

    bool abrir() { return arquivo_.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool estourou() const { return estourou_; }
    bool danificada() const { return danificada_; }

protected:
    qint64 readData(char* dados, qint64 maximo) override
    {
        if (estourou_ || danificada_)
            return -1;
        // Answered before the read, since zero bytes short of the end count as damage below.
        if (maximo == 0)
            return 0;
        const qint64 lidos = arquivo_.read(dados, maximo);
        // Zero bytes are the normal end only when the entry says it is at its end.
        if (lidos < 0 || (lidos == 0 && !arquivo_.atEnd())) {
            danificada_ = true;
            return -1;
        }
        total_ += lidos;
        // Exactly limite_ bytes still pass. The block that goes over is withheld and not added to
        // lido_.
        if (total_ > limite_) {
            estourou_ = true;
            return -1;
        }
        if (lido_)
            *lido_ += lidos;
        return lidos;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QuaZipFile arquivo_;
    qint64 limite_;
    std::atomic<qint64>* lido_;
    qint64 total_ = 0;
    bool estourou_ = false;
    bool danificada_ = false;
};

}  // namespace

ZipNaMemoria::ZipNaMemoria(const QByteArray& bytes, const QString& nome, const Limites& limites)
    : nome_(nome), limites_(limites)
{
    buffer_.setData(bytes);
    zip_ = std::make_unique<QuaZip>(&buffer_);
    if (!zip_->open(QuaZip::mdUnzip))
        throw PlanilhaRecusada{tr("O arquivo %1 está incompleto ou danificado: não é possível "
                                  "abri-lo.")
                                   .arg(nome_)};
}

ZipNaMemoria::~ZipNaMemoria()
{
    zip_->close();
}

bool ZipNaMemoria::tem(const QString& parte) const
{
    // Changes the zip's current entry, although the method is const.
    return zip_->setCurrentFile(parte);
}

qint64 ZipNaMemoria::tamanho(const QString& parte) const
{
    QuaZipFileInfo64 info;
    return zip_->setCurrentFile(parte) && zip_->getCurrentFileInfo(&info)
               ? qint64(info.uncompressedSize)
               : 0;
}

std::unique_ptr<QIODevice> ZipNaMemoria::abrir(const QString& parte, std::atomic<qint64>* lido)
{
    if (!zip_->setCurrentFile(parte))
        throw PlanilhaRecusada{
            tr("O arquivo %1 está incompleto ou danificado: falta a parte %2.").arg(nome_, parte)};
    // What the zip claims is only checked here; what it truly holds, as it unpacks.
    if (tamanho(parte) > limites_.porEntrada)
        grandeDemais();
    // The stream opens whatever entry is current, which the calls above have made this part.
    auto entrada = std::make_unique<EntradaLimitada>(zip_.get(), limites_.porEntrada, lido);
    if (!entrada->abrir())
        throw PlanilhaRecusada{
            tr("O arquivo %1 está incompleto ou danificado: não é possível ler a parte %2.")
                .arg(nome_, parte)};
    return entrada;
}

void ZipNaMemoria::refusar(const QIODevice& entrada) const
{
    // Any other device, or a stream that did not pass its limit, is reported as damage.
    const auto* limitada = dynamic_cast<const EntradaLimitada*>(&entrada);
    if (limitada && limitada->estourou())
        grandeDemais();
    throw PlanilhaRecusada{tr("O arquivo %1 está incompleto ou danificado.").arg(nome_)};
}

void ZipNaMemoria::grandeDemais() const
{
    // The shift turns bytes into whole MB: 268435456 >> 20 is 256.
    throw PlanilhaRecusada{tr("O arquivo %1 se desdobra em mais de %2 MB: grande demais para "
                              "uma planilha, ou feito para esgotar a memória. Nada foi lido.")
                               .arg(nome_)
                               .arg(limites_.porEntrada >> 20)};
}
