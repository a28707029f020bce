#include "destinodearquivo.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>

DestinoDoArquivo DestinoDoArquivo::examinar(const QString& caminho)
{
    struct stat atalho = {};
    if (::lstat(QFile::encodeName(caminho).constData(), &atalho) != 0 || !S_ISLNK(atalho.st_mode))
        return {};
    // The target named as the link leads to it, through every link on the way, even to a file
    // that is not there yet.
    QFileInfo final(caminho);
    for (int passos = 0; final.isSymLink() && passos < 64; ++passos)
        final.setFile(final.symLinkTarget());
    const QString alvo = final.absoluteFilePath();
    struct stat pasta = {};
    const bool compartilhada =
        ::stat(QFile::encodeName(QFileInfo(caminho).absolutePath()).constData(), &pasta) == 0 &&
        (pasta.st_mode & S_ISVTX);
    if (compartilhada && atalho.st_uid != ::geteuid())
        return {Tipo::AtalhoAlheio, alvo};
    return {Tipo::Atalho, alvo};
}
