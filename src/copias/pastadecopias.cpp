/*
 * Finds the folder for copies, checks that it can be written, and lists and prunes what it holds.
 * Nothing about the files is remembered: each query reads the folder again and knows a copy by its
 * name, so files whose names do not parse are passed over. Dates and kinds come from those names
 * too, and only the full listing opens the files. The user's choices are kept as preferences,
 * where an empty value stands for the default. The check before a copy and a failure while writing
 * share one translation from system errors to messages.
 */
#include "pastadecopias.h"

#include "configuracao.h"
#include "retencao.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>

namespace {

const QString kChaveDaPasta = QStringLiteral("copias_pasta");
const QString kChaveAutomaticas = QStringLiteral("copias_automaticas");
const QString kChaveAutomaticasNaRede = QStringLiteral("copias_automaticas_na_rede");

QString nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

QString emMegabytes(qint64 bytes)
{
    // A megabyte is 1,048,576 bytes here: 1,572,864 bytes show as 1.5, with the locale's decimal
    // mark.
    return QLocale().toString(double(bytes) / (1 << 20), 'f', 1);
}

}  // namespace

PastaDeCopias::PastaDeCopias(QString caminho) : caminho_(std::move(caminho)) {}

QString PastaDeCopias::padrao()
{
    // The folder's name is the same in every language: a copy is found where it was left.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/Tabelora/Cópias de segurança");
}

QString PastaDeCopias::escolhida()
{
    const QString escolhida = Configuracao::preferencia(kChaveDaPasta);
    return escolhida.isEmpty() ? padrao() : escolhida;
}

void PastaDeCopias::escolher(const QString& caminho)
{
    // Both paths are cleaned first, so a trailing slash or a doubled one still counts as the
    // default. Storing an empty value instead of the path lets the default follow the documents
    // folder if that moves.
    Configuracao::salvarPreferencia(
        kChaveDaPasta, QDir::cleanPath(caminho) == QDir::cleanPath(padrao()) ? QString() : caminho);
}

bool PastaDeCopias::automaticas(bool bancoParticular)
{
    const QString ligadas =
        Configuracao::preferencia(bancoParticular ? kChaveAutomaticas : kChaveAutomaticasNaRede);
    // An empty preference means the user never chose, and the answer is then on for the private
    // database and off for a network one. Once chosen, only "1" is on, which is why turning copies
    // off stores "0" and not an empty text.
    return ligadas.isEmpty() ? bancoParticular : ligadas == QLatin1String("1");
}

void PastaDeCopias::setAutomaticas(bool bancoParticular, bool ligadas)
{
    Configuracao::salvarPreferencia(bancoParticular ? kChaveAutomaticas : kChaveAutomaticasNaRede,
                                    ligadas ? QStringLiteral("1") : QStringLiteral("0"));
}

DbError PastaDeCopias::erroAoGravar(int erro) const
{
    const QString ondeEscolher =
        tr("Escolha outra pasta em Gerenciar Cadastros > Cópias de segurança.");
    // Errors the user can act on get their own text. The system's wording goes along as detail
    // only where the cause is not already plain from the message.
    switch (erro) {
        case ENOENT:
        case ENOTDIR:
            return DbError(tr("A cópia de segurança não foi feita: a pasta %1 não foi encontrada. "
                              "Se ela fica num pendrive, num disco externo ou na rede, conecte-o "
                              "e tente de novo.")
                               .arg(nativo(caminho_)) +
                           QLatin1Char(' ') + ondeEscolher);
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // a file larger than the folder's file system takes (FAT's 4 GB)
            return DbError(tr("A cópia de segurança não foi feita: a pasta %1 está cheia, e a "
                              "cópia não coube nela. Libere espaço nela.")
                               .arg(nativo(caminho_)) +
                           QLatin1Char(' ') + ondeEscolher);
        case EACCES:
        case EPERM:
        case EROFS:
            return DbError(tr("A cópia de segurança não foi feita: não é possível gravar na pasta "
                              "%1.")
                                   .arg(nativo(caminho_)) +
                               QLatin1Char(' ') + ondeEscolher,
                           qt_error_string(erro));
        default:
            break;
    }
    return DbError(tr("A cópia de segurança não foi feita: não foi possível gravar na pasta %1.")
                       .arg(nativo(caminho_)),
                   qt_error_string(erro));
}

void PastaDeCopias::exigirGravavel(qint64 tamanhoPrevisto) const
{
    // Only the default folder is made. The result of mkpath is not needed: if it failed, the
    // folder is still missing and the next test raises the error.
    if (!QFileInfo::exists(caminho_) && QDir::cleanPath(caminho_) == QDir::cleanPath(padrao()))
        QDir().mkpath(caminho_);
    const QFileInfo pasta(caminho_);
    if (!pasta.exists())
        throw erroAoGravar(ENOENT);
    if (!pasta.isDir())
        throw erroAoGravar(ENOTDIR);
    // Creating or renaming a file in a folder takes both write and search permission on it. The
    // errno left by access picks the message, so a read-only disk (EROFS) is told as a folder that
    // cannot be written.
    if (::access(QFile::encodeName(caminho_).constData(), W_OK | X_OK) != 0)
        throw erroAoGravar(errno);
    const QStorageInfo disco(caminho_);
    // A forecast of 0 means the size is not known, as tamanhoDaUltima answers for a folder without
    // copies, and skips this test. So does a volume whose free space cannot be told.
    if (tamanhoPrevisto > 0 && disco.isValid() && disco.bytesAvailable() < tamanhoPrevisto)
        throw DbError(tr("A cópia de segurança não foi feita: a pasta %1 está quase cheia. Ela "
                         "tem %2 MB livres, e a cópia precisa de uns %3 MB. Libere espaço nela, ou "
                         "escolha outra pasta em Gerenciar Cadastros > Cópias de segurança.")
                          .arg(nativo(caminho_), emMegabytes(disco.bytesAvailable()),
                               emMegabytes(tamanhoPrevisto)));
}

QList<CopiaNaPasta> PastaDeCopias::listar() const
{
    QList<CopiaNaPasta> copias;
    const QFileInfoList arquivos = QDir(caminho_).entryInfoList(QDir::Files);
    for (const QFileInfo& arquivo : arquivos) {
        const std::optional<NomeDeCopia> nome = lerNomeDoArquivo(arquivo.fileName());
        if (!nome)
            continue;
        CopiaNaPasta copia{arquivo.absoluteFilePath(), *nome, arquivo.size(), {}, {}};
        try {
            // A copy that cannot be read stays in the list, without a summary and with the reason,
            // so one bad file does not hide the others.
            copia.resumo = lerResumo(copia.arquivo);
        } catch (const DbError& erro) {
            copia.problema = erro.userText();
        }
        copias.append(copia);
    }
    // Being stable, the sort leaves copies of the same moment in the order the folder gave them.
    std::stable_sort(copias.begin(), copias.end(),
                     [](const CopiaNaPasta& a, const CopiaNaPasta& b) {
                         return a.nome.momento() > b.nome.momento();
                     });
    return copias;
}

qint64 PastaDeCopias::tamanhoDaUltima() const
{
    std::optional<QDateTime> ultima;
    qint64 tamanho = 0;
    // The newest is judged by the moment in the name, not by the file's modification time, which
    // changes when a copy is moved about.
    for (const QFileInfo& arquivo : QDir(caminho_).entryInfoList(QDir::Files))
        if (const std::optional<NomeDeCopia> nome = lerNomeDoArquivo(arquivo.fileName());
            nome && (!ultima || nome->momento() > *ultima)) {
            ultima = nome->momento();
            tamanho = arquivo.size();
        }
    return tamanho;
}

std::optional<QDateTime> PastaDeCopias::ultimaAutomatica() const
{
    std::optional<QDateTime> ultima;
    for (const QString& arquivo : QDir(caminho_).entryList(QDir::Files))
        if (const std::optional<NomeDeCopia> nome = lerNomeDoArquivo(arquivo);
            nome && nome->tipo == TipoDeCopia::Automatica && (!ultima || nome->momento() > *ultima))
            ultima = nome->momento();
    return ultima;
}

QStringList PastaDeCopias::aplicarRetencao() const
{
    QStringList automaticas;
    QList<QDateTime> quando;
    for (const QString& arquivo : QDir(caminho_).entryList(QDir::Files))
        if (const std::optional<NomeDeCopia> nome = lerNomeDoArquivo(arquivo);
            nome && nome->tipo == TipoDeCopia::Automatica) {
            automaticas.append(arquivo);
            quando.append(nome->momento());
        }
    // The answer has one entry for each date, in the same order, so index i speaks of the same
    // copy in the three lists. Only automatic copies were put in them, which is what protects the
    // other kinds.
    const QList<bool> ficam = copiasQueFicam(quando);
    QStringList removidas;
    // A file that could not be removed is left out of the result and is considered again the next
    // time.
    for (qsizetype i = 0; i < automaticas.size(); ++i)
        if (!ficam[i] && QFile::remove(QDir(caminho_).filePath(automaticas[i])))
            removidas.append(automaticas[i]);
    return removidas;
}

void PastaDeCopias::limparInterrompidas(const QDateTime& agora) const
{
    // Without the Hidden flag, names that start with a dot would be passed over.
    const QFileInfoList arquivos = QDir(caminho_).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& arquivo : arquivos)
        if (!nomeAoTerminar(arquivo.fileName()).isEmpty() &&
            arquivo.lastModified().addDays(1) < agora)
            QFile::remove(arquivo.absoluteFilePath());
}
