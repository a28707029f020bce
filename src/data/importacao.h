#pragma once

#include "campo.h"
#include "gravacaoemlote.h"
#include "planilha.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

// A spreadsheet file on its way into a table. Its columns go to the fields of the same name (as
// the designer folds names, without regard to case or accents); a column without one, or one
// the user leaves out, is not read. Every value is read as typing is read; before anything is
// written the whole file is checked, and the user sees every value refused. `importar` writes
// what was checked.
class Importacao {
    Q_DECLARE_TR_FUNCTIONS(Importacao)
public:
    struct Coluna {
        QString nome;    // as the file's header gives it
        int campo = -1;  // the field it goes to; -1: none (none has its name, or the user said)
        bool incluida = false;
    };
    struct Recusa {
        int linha = 0;  // of the file, counting the header as line 1
        QString campo;
        QString texto;
        QString motivo;
    };

    // `campos`: the table's fields; the key column is never written, so a new key is given.
    // A UTF-8 file is read where it is, without a copy.
    Importacao(QByteArray arquivo, std::vector<Campo> campos, QString colunaChave);

    QChar separador() const { return separador_; }
    const std::vector<Coluna>& colunas() const { return colunas_; }
    // Leaves a column out, or takes it again (only one that has a field); check again after.
    void incluir(int coluna, bool incluida);
    // Sends a column to another field (-1: none, the column left out), as the user picks it; a
    // column that went to that field goes to none. Check again after.
    void ligar(int coluna, int campo);
    // The fields a column can go to: every one but the key.
    const std::vector<Campo>& campos() const { return campos_; }
    bool ehChave(int campo) const;
    // The required fields no column goes to: no line could be stored without them.
    QStringList obrigatoriosSemColuna() const;
    // The file's size in UTF-8, the measure of the progress of `conferir` and of writing.
    qsizetype tamanho() const { return texto_.size(); }

    // Reads every line, noting each value the fields refuse and keeping the valid lines' values
    // for writing. `lido` follows the characters read; cancelling stops it (the result is then
    // incomplete, and writing checks the file again).
    void conferir(std::atomic<qint64>& lido, const std::atomic<bool>& cancelado);
    // The whole file was checked, with the columns as they are included now.
    bool conferido() const { return conferido_; }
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

    // The fields of the columns included, in the file's order, and the values of the lines
    // without a refused value, as checked, one after another in that order.
    QStringList camposIncluidos() const;
    // The same fields, as the values were checked for them (their types and sizes).
    std::vector<Campo> camposConferidos() const;
    const GravacaoEmLote::Linhas& linhasValidasLidas() const { return validas_; }
    // The key column, which the import never writes: each record gets a new key.
    const QString& colunaChave() const { return colunaChave_; }

private:
    struct Linha {
        std::vector<std::optional<QByteArray>> valores;  // one per included column
        bool valida = true;
    };
    // Reads a line of the file into `linha`; adds its refusals to `recusas` when given.
    // `aspasSemFecho`: the file's line where the line opened a quote that nothing closes.
    void lerLinha(const QStringList& campos, int numero, std::optional<int> aspasSemFecho,
                  Linha& linha, std::vector<Recusa>* recusas) const;
    bool linhaVazia(const QStringList& campos) const;
    void contarIncluidas();

    QByteArray texto_;      // in UTF-8
    qsizetype inicio_ = 0;  // where the lines after the header start
    QChar separador_;
    planilha::Numeros numeros_;
    std::vector<Campo> campos_;
    QString colunaChave_;
    std::vector<Coluna> colunas_;
    std::vector<int> incluidas_;  // the columns read, in the file's order
    std::vector<Recusa> recusas_;
    GravacaoEmLote::Linhas validas_;  // a line's values in the order of `incluidas_`
    bool conferido_ = false;
    int linhas_ = 0;
    int linhasRecusadas_ = 0;
};
