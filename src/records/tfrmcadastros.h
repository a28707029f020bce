#pragma once

#include "campo.h"

#include <QDialog>
#include <functional>

class CaixaDeCampo;
class Connection;
class Figura;
class Mensagens;
class NavegadorDeRegistros;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class TableDataset;

// A search-list entry is a field name, "/" and a type word; a type word never holds "/", so the
// entry is split at its last "/". Without one, the name is empty and the type is the whole text.
QString NomeDoCampo(const QString& entrada);
QString TipoDoCampo(const QString& entrada);

// The LIKE query that finds the keys of the records whose field contains a text, and the
// pattern bound to it: "%" and "_" keep their meaning, a backslash is a backslash.
QString comandoPesquisaDeTexto(const QString& tabela, const QString& campo);
QByteArray padraoDaPesquisa(const QString& valor);

// The record editor, built at run time from the columns of the cadastro in CadastroAtual: a
// caption and an edit box per field, the toolbar, the navigator, the sort list and the search
// panel.
class TFrmCadastros : public QDialog {
    Q_OBJECT
public:
    // `conexao` runs the text search; `imprimir` opens the print dialog.
    TFrmCadastros(TableDataset& TblDados, Connection& conexao, Mensagens& mensagens,
                  std::function<void()> imprimir, QWidget* parent = nullptr);

    bool CriarRotulo(const QString& texto, const QString& nome, int top, int left);
    bool CriarEdicao(TableDataset& fonte, const QString& campo, const QString& nome, int top,
                     int left, int width);
    static QString NomeDoTipo(TipoDeCampo tipo);

    QScrollArea* ScrollBox1;
    QWidget* conteudo;  // what ScrollBox1 scrolls
    QFrame* Menu;
    QGroupBox* PnPesquisa;

    NavegadorDeRegistros* DBNavigator1;
    QLabel* Label10;
    QComboBox* ComboBox2;

    Figura* Image11;
    Figura* Image1;
    Figura* Image2;
    Figura* Image3;
    Figura* Image4;
    Figura* Image5;
    Figura* Image7;
    Figura* Image6;
    QLabel* Label9;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label35;
    QLabel* Label6;

    QLabel* Label7;
    QLabel* Label8;
    QComboBox* ComboBox1;
    QLineEdit* MaskEdit1;
    Figura* Image8;
    Figura* Image9;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void criarMenu();
    void criarAreaDoRegistro();
    void criarPesquisa();
    void criarAtalhos();
    Figura* figura(const char* nome, const QString& tema, const QString& reserva, int lado,
                   QWidget* pai, QPoint onde);
    QLabel* legenda(const char* nome, const QString& texto, QPoint onde);
    // Whether the window may close: a pending change is saved, dropped or kept as the user says.
    bool podeFechar();

    void FormCreate();
    void Image11Click();
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image7Click();
    void Image6Click();
    void ComboBox2Change(int indice);
    void ComboBox1Change(int indice);
    void Image8Click();
    void Image9Click();

    TableDataset& TblDados;
    Connection& conexao_;
    Mensagens& mensagens_;
    std::function<void()> imprimir_;
    QList<CaixaDeCampo*> caixas_;
    bool centrada_ = false;
};
