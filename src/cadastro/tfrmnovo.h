#pragma once

#include "estrutura.h"

#include <QDialog>
#include <functional>
#include <optional>

class GestaoDeCadastros;
class Mensagens;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class RegrasDoCampo;

// The designer of a cadastro: its name and its fields, each a name and one of its types.
// "Pronto! Criar Cadastro" checks everything first, then creates the table with one column per
// field in one statement, all or nothing. Opened on an existing cadastro (`editar`), it renames,
// retypes, adds and deletes fields, and "Pronto! Alterar Cadastro" first tells what the change
// would lose, then makes it in one statement that keeps every record.
class TFrmNovo : public QDialog {
    Q_OBJECT
public:
    // `abrirCadastro` opens the editor on CadastroAtual and, given a spreadsheet file, imports
    // it there.
    TFrmNovo(GestaoDeCadastros& cadastros, Mensagens& mensagens,
             std::function<void()> atualizarListaPrincipal,
             std::function<void(const QString& planilha)> abrirCadastro, QWidget* parent = nullptr);

    // Switches to changing the existing cadastro, its fields read from the server.
    void editar(const QString& cadastro);
    bool editando() const { return !original_.isEmpty(); }
    // The cadastro's name once it was changed; empty when nothing was.
    const QString& cadastroAlterado() const { return alterado_; }

    QGroupBox* nometabela;
    QLineEdit* Edit1;
    QGroupBox* campos;
    QTableWidget* ValueListEditor1;
    QGroupBox* GroupBox2;
    QGroupBox* tipodocampo;
    RegrasDoCampo* regrasdocampo;
    QPushButton* JvXPButton1;
    QPushButton* JvXPButton4;
    QPushButton* JvXPButton2;
    QPushButton* JvXPButton3;
    QPushButton* BtnPlanilha;  // "Criar a partir de uma planilha…"

    // Proposes the fields of a spreadsheet file: its header's names, typed by their values.
    void proporDaPlanilha(const QString& arquivo);

protected:
    void changeEvent(QEvent* event) override;

public Q_SLOTS:
    // Escape and the close box: fields already typed are discarded only when the user says so.
    void reject() override;

private:
    enum Coluna { kTipo = 0, kNome = 1 };
    // Where a line keeps its field's rules, in its type's item.
    enum Papel { kObrigatorio = Qt::UserRole + 1, kUnico, kOpcoes };
    // The most options a field that becomes a list is offered from its values.
    static constexpr int kMaisOpcoesPropostas = 50;

    // Every text in the language chosen.
    void retraduzir();
    void JvXPButton1Click();
    void JvXPButton4Click();
    void JvXPButton2Click();
    void tipodocampoClick(int item);
    void JvXPButton3Click();
    void BtnPlanilhaClick();

    void novoCampo(bool antes);
    QString nome(int linha) const;
    void definirNome(int linha, const QString& nome);
    // The line's type; none for a line whose type was not chosen yet.
    std::optional<TipoDeCampo> tipo(int linha) const;
    void definirTipo(int linha, TipoDeCampo tipo);
    // The line's rules, and its name as typed.
    DefinicaoDoCampo definicao(int linha) const;
    void definirDefinicao(int linha, const DefinicaoDoCampo& definicao);
    // Why a list's options cannot be kept, if anything.
    QString recusaDasOpcoes() const;
    int inserirLinha(int posicao);
    bool linhaVazia(int linha) const;
    void linhaAtualMudou(int atual, int anterior);
    void mostrarTipo(int linha);
    // Ctrl+Tab: from the list straight to the type choices.
    void sairDaLista();
    bool algoDigitado() const;
    // Shows why the name or the lines cannot become a table, if anything; true when refused.
    bool recusarEntrada();
    void criar();
    void alterar();
    QString nomeFinal() const;
    QList<CampoEditado> camposEditados() const;
    bool confirmarNovoNome(const QString& novoNome);
    void oferecerAbrir(const QString& cadastro);

    GestaoDeCadastros& cadastros_;
    Mensagens& mensagens_;
    std::function<void()> atualizarListaPrincipal_;
    std::function<void(const QString&)> abrirCadastro_;
    QString planilha_;  // the file whose fields were proposed
    QButtonGroup* tipos_;
    bool removendo_ = false;
    QString original_;  // the cadastro being changed; empty when creating one
    Estrutura antes_;
    QString alterado_;
};
