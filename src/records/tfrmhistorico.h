#pragma once

#include "historico.h"

#include <QDialog>

class Connection;
class Mensagens;
class QLabel;
class QPushButton;
class QTreeWidget;
class TableDataset;

// The history of the current record: every version newest first, when it was written, who wrote
// it and, field by field, what it changed ("antes → depois"). "Restaurar esta versão" puts the
// values of the chosen version into the record and saves it as the user's own change, through
// the check of what another user changed meanwhile. A cadastro whose history is not kept says
// why, and offers to keep it when the server can.
class TFrmHistorico : public QDialog {
    Q_OBJECT
public:
    TFrmHistorico(TableDataset& TblDados, Connection& conexao, Mensagens& mensagens,
                  QWidget* parent = nullptr);

    QLabel* Situacao;
    QTreeWidget* Versoes;
    QPushButton* BtnGuardar;    // Guardar o histórico deste cadastro
    QPushButton* BtnRestaurar;  // Restaurar esta versão
    QPushButton* BtnFechar;

    // What a version changed from the one before it (none: its record was made then), a line a
    // field: "Nome: Ana → Ana Souza".
    static QStringList mudancas(const std::vector<Campo>& campos, const historico::Versao& versao,
                                const historico::Versao* anterior);

private:
    void ler();
    void mostrar();
    void BtnGuardarClick();
    void BtnRestaurarClick();

    TableDataset& TblDados;
    Connection& conexao_;
    Mensagens& mensagens_;
    historico::Situacao situacao_;
    std::vector<historico::Versao> versoes_;
    bool atualExiste_ = false;  // the newest version is the record as it is now
};
