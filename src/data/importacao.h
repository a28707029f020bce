#pragma once

#include "campo.h"
#include "planilha.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

class Connection;

// A spreadsheet file on its way into a table. Its columns go to the fields of the same name (as
// the designer folds names, without regard to case); a column without one, or one the user
// leaves out, is not read. Every value is read as typing is read; before anything is written
// the whole file is checked, and the user sees every value refused. What is written goes in one
// transaction: all of it or nothing.
class Importacao {
    Q_DECLARE_TR_FUNCTIONS(Importacao)
public:
    struct Coluna {
        QString nome;    // as the file's header gives it
        int campo = -1;  // the field it goes to; -1: none has its name
        bool incluida = false;
    };
    struct Recusa {
        int linha = 0;  // of the file, counting the header as line 1
        QString campo;
        QString texto;
        QString motivo;
    };

    // `campos`: the table's fields; the key column is never written, so a new key is given.
    Importacao(const QByteArray& arquivo, std::vector<Campo> campos, QString colunaChave);

    QChar separador() const { return separador_; }
    const std::vector<Coluna>& colunas() const { return colunas_; }
    // Leaves a column out, or takes it again (only one that has a field); check again after.
    void incluir(int coluna, bool incluida);
    // The file's size in characters, the measure of the progress of `conferir` and `gravar`.
    qsizetype tamanho() const { return texto_.size(); }

    // Reads every line, noting each value the fields refuse and keeping the valid lines' values
    // for writing. `lido` follows the characters read; cancelling stops it (the result is then
    // incomplete, and writing checks the file again).
    void conferir(std::atomic<qint64>& lido, const std::atomic<bool>& cancelado);
    const std::vector<Recusa>& recusas() const { return recusas_; }
    int linhas() const { return linhas_; }
    int linhasValidas() const { return linhas_ - linhasRecusadas_; }

    // The first lines as they will be stored: one text per included column, as a field shows
    // it; a refused value as it was written, and marked.
    struct LinhaDaPrevia {
        QStringList textos;
        std::vector<bool> recusados;
        bool operator==(const LinhaDaPrevia&) const = default;
    };
    std::vector<LinhaDaPrevia> primeirasLinhas(int quantas) const;

    // Writes the lines without a refused value, as checked, in one transaction, in INSERTs of
    // many rows;
    // `conexao` must be a link of its own. Cancelling (between statements, or a held statement
    // ended on the server) rolls it back. Raises DbError, after which nothing was written, or
    // DbError saying it cannot be known when the answer to COMMIT was lost and the server
    // could not be asked. Returns the lines written.
    int gravar(Connection& conexao, const QString& tabela, std::atomic<qint64>& lido,
               const std::atomic<bool>& cancelado);

private:
    struct Linha {
        std::vector<std::optional<QByteArray>> valores;  // one per included column
        bool valida = true;
    };
    // Reads a line of the file into `linha`; adds its refusals to `recusas` when given.
    void lerLinha(const QStringList& campos, int numero, Linha& linha,
                  std::vector<Recusa>* recusas) const;
    bool linhaVazia(const QStringList& campos) const;
    void contarIncluidas();
    // After the answer to COMMIT was lost: whether the row that the first INSERT gave `chave`
    // is there, once the server has ended the link's thread `fio`.
    bool foiGravado(Connection& conexao, const QString& tabela, unsigned long fio,
                    const QByteArray& inicioDoServidor, quint64 chave);

    QString texto_;
    qsizetype inicio_ = 0;  // where the lines after the header start
    QChar separador_;
    planilha::Numeros numeros_;
    std::vector<Campo> campos_;
    QString colunaChave_;
    std::vector<Coluna> colunas_;
    std::vector<int> incluidas_;  // the columns read, in the file's order
    std::vector<Recusa> recusas_;
    // The values of the valid lines, one after another, a line's in the order of `incluidas_`:
    // their bytes, and each one's size (-1: no value).
    QByteArray guardados_;
    std::vector<int32_t> tamanhos_;
    bool conferido_ = false;
    int linhas_ = 0;
    int linhasRecusadas_ = 0;
};
