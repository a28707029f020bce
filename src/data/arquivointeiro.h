#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// A file written beside its place and put there whole when it is complete, so that a failed or
// abandoned writing leaves the file of that name as it was. Unlike QSaveFile, it never writes
// through a link: whatever lies under the name when the file is put in place (a link planted
// since the name was chosen included) is replaced, and nothing it points to is touched.
class ArquivoInteiro {
public:
    explicit ArquivoInteiro(QString caminho);

    bool abrir();
    bool escrever(const QByteArray& bytes);
    // The file being written, for a writer of its own (a zip).
    QIODevice& dispositivo() { return temporario_; }
    // Puts the file in its place, with the permissions of the file it replaces (a new file's
    // as the user's umask makes them); false when it could not.
    bool concluir();
    // Why the last step failed.
    const QString& erro() const { return erro_; }

private:
    bool falhar(const QString& erro);

    QString caminho_;
    QTemporaryFile temporario_;
    QString erro_;
};
