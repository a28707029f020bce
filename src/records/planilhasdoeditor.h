#pragma once

#include "gravacaodaatualizacao.h"

#include <QCoreApplication>
#include <QString>
#include <vector>

class AtualizacaoPelaPlanilha;
class Connection;
class Mensagens;
class QStatusBar;
class QWidget;
class TableDataset;

// The record editor's trips to and from spreadsheet files: the records shown written to a file
// of the format the user picks (CSV, .xlsx, .ods), and a file read into the cadastro after the
// preview shows what it would do. Behind the waiting window, with progress and Cancelar.
class PlanilhasDoEditor {
    Q_DECLARE_TR_FUNCTIONS(TFrmCadastros)
public:
    PlanilhasDoEditor(QWidget* dono, Mensagens& mensagens, TableDataset& dados, Connection& conexao,
                      QStatusBar* situacao)
        : dono_(dono), mensagens_(mensagens), dados_(dados), conexao_(conexao), situacao_(situacao)
    {
    }

    // Asks for the file, then writes to it the fields `campos` of the records shown, in their
    // order; `cadastro` names the file suggested and the sheet.
    void exportar(const QString& cadastro, const std::vector<int>& campos);
    void exportarPara(const QString& arquivo, const QString& cadastro,
                      const std::vector<int>& campos);
    // Asks for the file, then reads it in.
    void importar();
    void importarDe(const QString& arquivo);

private:
    // Writes what the user chose of a file compared with the records.
    void atualizarDe(const AtualizacaoPelaPlanilha& comparada, GravarDaPlanilha oQue,
                     const QString& arquivo);

    QWidget* dono_;
    Mensagens& mensagens_;
    TableDataset& dados_;
    Connection& conexao_;
    QStatusBar* situacao_;
};
