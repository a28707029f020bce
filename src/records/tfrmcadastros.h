#pragma once

#include "campo.h"
#include "planilhasdoeditor.h"

#include <QDialog>
#include <functional>

class ArranjoDoFormulario;
class CaixaDeCampo;
class Connection;
class Figura;
class Mensagens;
class QAction;
class SeletorDeVisoes;
class LinhaDeTotais;
class NavegadorDeRegistros;
class PainelDoFiltro;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QStatusBar;
class QTableView;
class TableDataset;

// The record editor, built at run time from the columns of the cadastro in CadastroAtual: a
// caption and an edit box per field, the toolbar, the navigator, the sort list, the status line
// and the search panel. Every toolbar command has its keys, named in the picture's tip. The
// records can also be seen as a table, one row per record, edited in place; both views show the
// same dataset, and the user's choice of view is kept for the next time. Records are taken out
// to a spreadsheet file and brought in from one.
class TFrmCadastros : public QDialog {
    Q_OBJECT
public:
    // `conexao` is the dataset's link, whose server imports write to; `imprimir` opens the print
    // dialog.
    TFrmCadastros(TableDataset& TblDados, Connection& conexao, Mensagens& mensagens,
                  std::function<void()> imprimir, QWidget* parent = nullptr);

    bool CriarRotulo(const QString& texto, const QString& nome, int top, int left);
    // The field's control, of its type; `height` fits the lines it shows.
    bool CriarEdicao(TableDataset& fonte, const QString& campo, const QString& nome, int top,
                     int left, int width, int height);
    // The caption of a field's control and of its column in the table.
    static QString legendaDoCampo(const Campo& campo);
    // A field's search-list entry ("Nome/Texto"), its type word in the language chosen.
    static QString entradaDaPesquisa(const Campo& campo);

    // The form (ScrollBox1) or the table (PaginaDaTabela).
    QStackedWidget* Vistas = nullptr;
    QScrollArea* ScrollBox1;
    QWidget* conteudo;  // what ScrollBox1 scrolls
    QWidget* PaginaDaTabela;
    QWidget* FaixaDaTabela;  // above the table, where the navigator and sort list go
    QTableView* DBGrid1;
    LinhaDeTotais* LinhaDeTotais1;      // under the table
    SeletorDeVisoes* SeletorDeVisoes1;  // on the table's strip
    QFrame* Menu;
    // Which record is shown, of how many, and whether it holds a change not yet saved.
    QStatusBar* StatusBar1;
    QLabel* Situacao;
    QLabel* TotaisDaSituacao;  // of the records shown, in the form
    QGroupBox* PnPesquisa;
    PainelDoFiltro* PnFiltro;  // Ctrl+Shift+F; the summary by a field (TFrmResumo) is Ctrl+G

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
    Figura* Image10;  // Tabela / Formulário
    Figura* Image6;
    QLabel* Label9;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label35;
    QLabel* Label36;
    QLabel* Label6;
    QPushButton* BtnFiltro;
    QPushButton* BtnResumo;
    QPushButton* BtnImportar;
    QPushButton* BtnExportar;

    QLabel* Label7;
    QLabel* Label8;
    QComboBox* ComboBox1;
    QLineEdit* MaskEdit1;
    Figura* Image8;
    Figura* Image9;

    void setVisible(bool visivel) override;

    bool emTabela() const;
    // The cadastro's name as the user typed it, for the window's title.
    void mostrarNome(const QString& nome);
    // Writes the records shown, in their order, to a spreadsheet file; and reads one into the
    // cadastro, after showing what it would do.
    void exportarPara(const QString& arquivo);
    void importarDe(const QString& arquivo);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void criarMenu();
    void criarAreaDoRegistro();
    void criarPesquisa();
    void criarSituacao();
    // Every text in the language chosen; the field names stay as they are.
    void retraduzir();
    // The view picture's words and picture: the view it switches to.
    void nomearVista();
    void criarTabela();
    // Puts the navigator and the sort list on the view shown, then that view.
    void mostrarVista(bool tabela);
    // The keyboard to the record: the first box of the form, or the table's row.
    void focarPrimeiroCampo();
    // The table's current row follows the dataset's current record.
    void seguirRegistro();
    void linhaDaTabelaMudou(int linha);
    void ordenarPelaColuna(int coluna);
    // The sort list and the heading's arrow show the first field of the sort.
    void mostrarOrdem();
    // Each column wide enough for its heading and its type's values; the key column hidden.
    void ajustarColunasDaTabela();
    // The fields the form and the table show, in the table's order.
    std::vector<int> camposMostrados() const;
    void criarAtalhos();
    void definirOrdemDoTab();
    Figura* figura(const char* nome, const QString& tema, const QString& reserva, int lado,
                   const QString& texto, QWidget* pai, QPoint onde);
    QLabel* legenda(const char* nome, const QString& texto, QPoint onde);
    // Puts the caption under its picture, centred, and names the picture's keys in its tip.
    void legendar(Figura* figura, QLabel* legenda, const QAction& acao);
    // Where the caption of a field ends, in the font at hand.
    int fimDoRotulo(const QString& campo) const;
    // The records of the cadastro, whatever the filter passes; a new record counts once saved.
    int totalDeRegistros() const;
    void mostrarSituacao();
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
    void Image10Click();
    void Image6Click();
    void BtnExportarClick();
    void BtnImportarClick();
    PlanilhasDoEditor planilhas();
    void ComboBox2Change(int indice);

    TableDataset& TblDados;
    Connection& conexao_;
    Mensagens& mensagens_;
    std::function<void()> imprimir_;
    QList<QWidget*> caixas_;          // the record's controls, one a field
    QAction* acaoDaVista_ = nullptr;  // Tabela / Formulário
    // A toolbar command and its words in the source language, translated when shown.
    struct Comando {
        QAction* acao;
        Figura* figura;
        QLabel* legenda;
        const char* texto;
    };
    std::vector<Comando> comandos_;
    bool centrada_ = false;
    ArranjoDoFormulario* arranjo_ = nullptr;
    QString nome_;
};
