#pragma once

#include <QObject>

class Connection;
class Mensagens;
class QAction;
class QDialog;
class QPushButton;
class QStatusBar;
class TableDataset;

// The record editor's commands of the history, in a menu of their own on the status line and
// on their keys: the history of the current record (Ctrl+H) and the Lixeira of the cadastro
// (Ctrl+L).
class ComandosDoHistorico : public QObject {
    Q_OBJECT
public:
    ComandosDoHistorico(QDialog& janela, QStatusBar& barra, TableDataset& TblDados,
                        Connection& conexao, Mensagens& mensagens);

    QPushButton* BtnHistorico;
    QAction* AcaoHistorico;
    QAction* AcaoLixeira;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void retraduzir();
    void mostrarHistorico();
    void mostrarLixeira();

    QDialog& janela_;
    TableDataset& TblDados;
    Connection& conexao_;
    Mensagens& mensagens_;
};
