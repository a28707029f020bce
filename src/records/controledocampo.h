#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <functional>

class TableDataset;
struct Campo;

// What binds a control of the record window to one field of the dataset, by the field's name:
// the control shows the current record's value, and what the user gives goes to the dataset. It
// takes input only while there is a record to give it to.
class LigacaoAoCampo : public QObject {
    Q_OBJECT
public:
    // `mostrar` puts the field's value, as the field shows it, into the control; given no
    // field (the dataset closed, or without it), the control shows nothing.
    LigacaoAoCampo(TableDataset& dados, QString campo, QWidget* controle,
                   std::function<void(const Campo*, const QString&)> mostrar);

    // The binding of a control made for a field.
    static LigacaoAoCampo* de(QWidget* controle);
    const QString& campo() const { return campo_; }

    // Shows the current record's value again.
    void mostrar();
    // The user gave `texto` (as it is typed): it goes to the record.
    void dado(const QString& texto);

private:
    TableDataset& dados_;
    QString campo_;
    QWidget* controle_;
    std::function<void(const Campo*, const QString&)> mostrar_;
    bool dando_ = false;
};

// A yes/no field: checked is "Sim".
class CaixaDeSimNao : public QCheckBox {
    Q_OBJECT
public:
    CaixaDeSimNao(TableDataset& dados, const QString& campo, QWidget* parent = nullptr);

private:
    LigacaoAoCampo* ligacao_;
};

// A choice list: its options, and no value. Typing a letter picks the next option it begins.
// A value another tool stored outside the options is shown, marked, and kept unless another is
// picked.
class CaixaDeLista : public QComboBox {
    Q_OBJECT
public:
    CaixaDeLista(TableDataset& dados, const QString& campo, QWidget* parent = nullptr);

    // The mark after a value that is not one of the options.
    static QString marcaForaDaLista();

private:
    void exibir(const Campo* campo, const QString& texto);

    LigacaoAoCampo* ligacao_;
};

// A long text: Enter starts a new line, Tab goes to the next control and Ctrl+Enter saves (the
// window's shortcut). Past the most the field holds, the user is told at once.
class CaixaDeTextoLongo : public QPlainTextEdit {
    Q_OBJECT
public:
    CaixaDeTextoLongo(TableDataset& dados, const QString& campo, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    LigacaoAoCampo* ligacao_;
    bool excedido_ = false;
};

// Tells the user, beside `controle`, that it holds no more than `limite` (a count of
// characters, or of letters without accents for a long text).
void avisarLimite(QWidget* controle, int limite);

// The control the record window shows for a field of the type: a check box, a list, a box of
// several lines or an edit box.
QWidget* criarControleDoCampo(TableDataset& dados, const Campo& campo, QWidget* parent);

// An e-mail address's box offers to write to it, in the desktop's mail program.
void oferecerEscrever(QLineEdit* caixa);
