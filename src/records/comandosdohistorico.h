#pragma once

#include "acoesdesfaziveis.h"
#include "pilhadedesfazer.h"

#include <QObject>
#include <optional>

class Connection;
class Mensagens;
class QAction;
class QDialog;
class QPushButton;
class QStatusBar;
class TableDataset;

// The record editor's commands of the history, in a menu of their own on the status line and
// on their keys: the history of the current record (Ctrl+H), the Lixeira of the cadastro
// (Ctrl+L), and Desfazer (Ctrl+Z) and Refazer (Ctrl+Shift+Z, Ctrl+Y) of the user's own saves,
// deletions and batches of this run, each named in the menu. A box that can undo typing keeps
// those keys for itself.
class ComandosDoHistorico : public QObject {
    Q_OBJECT
public:
    ComandosDoHistorico(QDialog& janela, QStatusBar& barra, TableDataset& TblDados,
                        Connection& conexao, Mensagens& mensagens);

    // The commands of the editor `janela`; none when it has none.
    static ComandosDoHistorico* de(QObject& janela);

    // A batch of writes of the records, such as an import, undone in one step: `comecar` before
    // the batch sends anything (the server's moment; empty when the cadastro keeps no history,
    // and then nothing can be undone), `registrar` once it ended, with how it is named
    // ("importação de 200 registros").
    QString comecarLote();
    void registrarLote(const QString& inicio, const QString& nome);

    QPushButton* BtnHistorico;
    QAction* AcaoHistorico;
    QAction* AcaoLixeira;
    QAction* AcaoDesfazer;
    QAction* AcaoRefazer;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // Whether the cadastro open keeps its history (asked once per opening).
    bool guardaHistorico();

private:
    void retraduzir();
    void mostrarHistorico();
    void mostrarLixeira();
    void desfazer();
    void refazer();

    QDialog& janela_;
    TableDataset& TblDados;
    Connection& conexao_;
    Mensagens& mensagens_;
    PilhaDeDesfazer pilha_;
    AcoesDesfaziveis acoes_;
    std::optional<bool> guarda_;
};
