#include "arquivointeiro.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

// The process's umask, read without changing it (umask() would, for every thread at once).
mode_t mascaraDoProcesso()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly))
        while (!estado.atEnd()) {
            const QByteArray linha = estado.readLine();
            bool ok = false;
            const uint mascara = linha.mid(6).trimmed().toUInt(&ok, 8);
            if (linha.startsWith("Umask:") && ok)
                return mode_t(mascara);
        }
    return 022;
}

}  // namespace

ArquivoInteiro::ArquivoInteiro(QString caminho)
    : caminho_(std::move(caminho)),
      temporario_(QFileInfo(caminho_).absolutePath() + QStringLiteral("/.") +
                  QFileInfo(caminho_).fileName() + QStringLiteral(".XXXXXX"))
{
}

bool ArquivoInteiro::falhar(const QString& erro)
{
    erro_ = erro;
    return false;
}

bool ArquivoInteiro::abrir()
{
    // Made new under a name of its own: nothing already there is opened.
    return temporario_.open() || falhar(temporario_.errorString());
}

bool ArquivoInteiro::escrever(const QByteArray& bytes)
{
    return temporario_.write(bytes) == bytes.size() || falhar(temporario_.errorString());
}

bool ArquivoInteiro::concluir()
{
    if (!temporario_.flush() || ::fsync(temporario_.handle()) != 0)
        return falhar(temporario_.errorString());
    const QByteArray destino = QFile::encodeName(caminho_);
    struct stat anterior = {};
    mode_t modo = 0;
    if (::lstat(destino.constData(), &anterior) == 0 && S_ISREG(anterior.st_mode)) {
        modo = anterior.st_mode & 07777;
    } else {
        modo = 0666 & ~mascaraDoProcesso();
    }
    if (::fchmod(temporario_.handle(), modo) != 0)
        return falhar(qt_error_string(errno));
    // rename() replaces the name itself: a link there is not followed.
    if (::rename(QFile::encodeName(temporario_.fileName()).constData(), destino.constData()) != 0)
        return falhar(qt_error_string(errno));
    temporario_.setAutoRemove(false);
    temporario_.close();
    return true;
}
