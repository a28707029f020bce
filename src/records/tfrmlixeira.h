#pragma once

#include "historico.h"

#include <QDialog>
#include <functional>

class Connection;
class Mensagens;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TableDataset;

// The Lixeira of the open cadastro: every record deleted and not brought back, when and by whom,
// with its values. The records chosen, or all, come back under their own keys; "Esvaziar a
// lixeira" and the purge of the history older than the days kept remove versions for good,
// each after a confirmation that says how many go.
class TFrmLixeira : public QDialog {
    Q_OBJECT
public:
    TFrmLixeira(TableDataset& TblDados, Connection& conexao, Mensagens& mensagens,
                QWidget* parent = nullptr);

    // The days the history is kept, by default a year.
    static int diasGuardados();

    QLabel* Situacao;
    QTreeWidget* Excluidos;
    QPushButton* BtnRestaurar;  // the records chosen
    QPushButton* BtnRestaurarTodos;
    QPushButton* BtnEsvaziar;  // Esvaziar a lixeira
    QLabel* LblDias;
    QSpinBox* Dias;                 // days the history is kept
    QPushButton* BtnApagarAntigos;  // the versions older than the days kept
    QPushButton* BtnFechar;

Q_SIGNALS:
    // Records came back between the server's moments `inicio` and `fim`: an action to undo.
    void restaurados(const QString& inicio, const QString& fim, qint64 quantos);

private:
    void ler();
    void mostrar();
    void restaurar(const std::vector<QByteArray>& chaves);
    void BtnRestaurarClick();
    void BtnRestaurarTodosClick();
    // Removes for good the versions that ended before `dias` days ago, once the user agreed to
    // the question `pergunta` asks with their count.
    void apagarAntesDe(int dias, const std::function<QString(qint64)>& pergunta);

    TableDataset& TblDados;
    Connection& conexao_;
    Mensagens& mensagens_;
    historico::Situacao situacao_;
    std::vector<historico::Versao> excluidos_;
};
