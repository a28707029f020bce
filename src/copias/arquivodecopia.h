#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <atomic>
#include <optional>

// A copy file: gzip members of SQL text (each table starting a member of its own), then a
// member with the summary, then a stored member of fixed size that ends the file with the
// SHA-256 of every byte before it and where the summary starts. Named by when it was made and
// why, so that a folder can be listed without opening its files.

// Why a copy was made.
enum class TipoDeCopia { Automatica, Manual, AntesDeRestaurar };

// A file name of a copy: its time (to the second, local), its kind, and which of the copies
// of that second and kind it is (from 1).
struct NomeDeCopia {
    QDateTime quando;
    TipoDeCopia tipo;
    int numero = 1;

    // When it was made, for putting copies in order: a later one of the same second after.
    QDateTime momento() const { return quando.addMSecs(numero - 1); }
};
QString nomeDoArquivo(const NomeDeCopia& nome);
// The name read back; nothing for any other file (one being written among them).
std::optional<NomeDeCopia> lerNomeDoArquivo(const QString& nome);
// Where a copy is written until it is whole and verified: beside its final name, hidden, and
// with a name that is never taken for a copy.
QString nomeEnquantoGrava(const QString& nomeFinal);
// The final name of a copy still being written (or cut short); empty for any other file.
QString nomeAoTerminar(const QString& nome);

// A table the copy holds.
struct TabelaNaCopia {
    QString nome;
    qint64 registros = 0;
    bool comHistorico = false;  // the server keeps the history of its records
    qint64 historico = 0;       // the versions of that history, beside the records
    // Its part of the file: the members from `inicio` up to `fim`.
    qint64 inicio = 0;
    qint64 fim = 0;
};

struct ResumoDaCopia {
    QDateTime feita;   // UTC
    QString servidor;  // the server's version
    TipoDeCopia tipo = TipoDeCopia::Automatica;
    QList<TabelaNaCopia> tabelas;

    qint64 registros() const;
    const TabelaNaCopia* tabela(const QString& nome) const;
};

QByteArray resumoEmTexto(const ResumoDaCopia& resumo);
std::optional<ResumoDaCopia> resumoDoTexto(QByteArrayView texto);

// The member that ends a file: the checksum of the bytes before it, and where the summary's
// member starts.
QByteArray membroFinal(const QByteArray& sha256, qint64 inicioDoResumo);
qint64 tamanhoDoMembroFinal();

// Reads the summary of the copy `arquivo`, trusting its bytes: for a list of copies. Raises
// DbError, saying what is wrong, for a file that is not a copy, or one cut short.
ResumoDaCopia lerResumo(const QString& arquivo);

// Reads the whole file and checks its checksum, then its summary; `lidos` counts the bytes
// read, and `cancelado` stops the reading. Raises DbError for a file that is not a copy, that
// was changed or cut short since it was made, or that cannot be read.
ResumoDaCopia conferirCopia(const QString& arquivo, std::atomic<qint64>* lidos = nullptr,
                            const std::atomic<bool>* cancelado = nullptr);
