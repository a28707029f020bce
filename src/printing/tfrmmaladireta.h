#pragma once

#include <QDialog>

class Mensagens;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TableDataset;

// The letter of a form letter: typed here, or read from a plain-text or HTML file; a field
// goes in as «Campo», typed or put where the cursor is from the list of fields.
class TFrmMalaDireta : public QDialog {
    Q_OBJECT
public:
    TFrmMalaDireta(const TableDataset& dados, Mensagens& mensagens, QWidget* parent = nullptr);

    QLabel* LblTexto;
    QPlainTextEdit* EdtTexto;
    QComboBox* CmbCampo;
    QPushButton* BtnInserir;
    QPushButton* BtnArquivo;
    QDialogButtonBox* Botoes;

    QString modelo() const;
    // Whether the letter is HTML (a file read that holds markup).
    bool html() const { return html_; }
    void BtnArquivoClick();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retraduzir();

    Mensagens& mensagens_;
    bool html_ = false;
};
