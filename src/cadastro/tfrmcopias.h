#pragma once

#include <QDialog>
#include <functional>

class Mensagens;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TDmDados;

// "Cópias de segurança": the copies in the copies' folder, newest first, each with its date,
// kind, size, cadastros and records; a copy made now; another folder (a USB stick, a network
// folder); whether copies are made on their own; and restoring a copy of the list or any other
// copy file, after a preview of what it holds.
class TFrmCopias : public QDialog {
    Q_OBJECT
public:
    // `bancoParticular`: the program works on its own private database, where copies are made
    // on their own unless the user turns them off.
    TFrmCopias(TDmDados& dados, bool bancoParticular, Mensagens& mensagens,
               std::function<void()> atualizarListaPrincipal, QWidget* parent = nullptr);

    enum Coluna { kData, kTipo, kTamanho, kCadastros, kRegistros };

    QLabel* LblPasta;
    QPushButton* BtnEscolherPasta;
    QCheckBox* ChkAutomaticas;
    QLabel* LblAutomaticas;
    QTableWidget* GridCopias;
    QPushButton* BtnCopiarAgora;
    QPushButton* BtnRestaurar;         // the copy chosen in the list
    QPushButton* BtnRestaurarArquivo;  // any copy file
    QPushButton* BtnFechar;

    // The copy of the list's row, its whole path.
    QString arquivoDaLinha(int linha) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void listar(const QString& selecionar = {});
    void BtnEscolherPastaClick();
    void ChkAutomaticasClick(bool ligadas);
    void BtnCopiarAgoraClick();
    void BtnRestaurarClick();
    void BtnRestaurarArquivoClick();
    void restaurarDe(const QString& arquivo);
    // Why this user cannot copy the database, asked of the server; empty when nothing keeps it.
    QString motivoParaNaoCopiar();

    TDmDados& dados_;
    bool particular_;
    Mensagens& mensagens_;
    std::function<void()> atualizarListaPrincipal_;
};
