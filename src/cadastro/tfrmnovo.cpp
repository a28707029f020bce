/*
 * Builds the structure of a cadastro line by line in a table, then has `cadastros_` create it or,
 * after `editar`, alter an existing one. Each line carries its own state: the type item holds the
 * type, options and flags as item data, and the name item holds the text and, for a stored field,
 * its column name. The type buttons and `regrasdocampo` act on the current line alone, and
 * `mostrarTipo` brings them in step with it. The closing button goes through `recusarEntrada` to
 * `criar` or `alterar`, and both finish in `oferecerAbrir`. `removendo_` is raised around removals
 * so that the cleaning of empty lines does not start inside them.
 */
#include "tfrmnovo.h"

#include "cadastroatual.h"
#include "codigosdoservidor.h"
#include "conferenciadaalteracao.h"
#include "cursorocupado.h"
#include "dberror.h"
#include "devolverfoco.h"
#include "esperadobanco.h"
#include "gestaodecadastros.h"
#include "guarda.h"
#include "listadecampos.h"
#include "marcador.h"
#include "mensagens.h"
#include "nomeado.h"
#include "nomes.h"
#include "planilha.h"
#include "regrasdenomes.h"
#include "regrasdocampo.h"
#include "relatoriodeerros.h"
#include "textoaoentrar.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// `texto` and the server's reason for refusing the table, told in the user's terms where it is
// theirs to mend; the statement goes to the log.
QString comMotivo(const QString& texto, const DbError& erro)
{
    registrarComando(erro);
    // Tested before the general case because this advice takes the place of the server's own
    // words, which are left out of the message.
    if (registroGrandeDemais(erro))
        return texto + QLatin1Char('\n') +
               TFrmNovo::tr(
                   "Um registro do banco de dados tem tamanho limitado, e cada campo de "
                   "texto reserva espaço para 255 caracteres: um cadastro comporta no "
                   "máximo 64 campos de texto. Use Número, Data ou Hora onde couber, ou "
                   "divida os campos em dois cadastros.");
    // An error without server text adds nothing, since the line break alone would leave a blank
    // line in the message.
    return erro.serverMessage().isEmpty() ? texto
                                          : texto + QLatin1Char('\n') + erro.serverMessage();
}

// The type's place among the designer's choices; -1 for one it does not offer.
int opcaoDoTipo(TipoDeCampo tipo)
{
    // The index returned is also the button's id in `tipos_`, because the constructor numbers the
    // buttons from the same list.
    const auto tipos = tiposDoDesigner();
    const auto achado = std::find(tipos.begin(), tipos.end(), tipo);
    return achado == tipos.end() ? -1 : int(achado - tipos.begin());
}

// The designer's captions, in the order it offers its types.
QStringList legendasDoDesigner()
{
    QStringList legendas;
    for (const TipoDeCampo tipo : tiposDoDesigner())
        legendas.append(legendaDoTipo(tipo));
    return legendas;
}

}  // namespace

// The window starts ready for a new cadastro, and `editar` turns it into an editor afterwards.
// Most captions are left to `retraduzir`, called last because it touches widgets created all along
// this constructor.
TFrmNovo::TFrmNovo(GestaoDeCadastros& cadastros, Mensagens& mensagens,
                   std::function<void()> atualizarListaPrincipal,
                   std::function<void(const QString&)> abrirCadastro, QWidget* parent)
    : QDialog(parent),
      cadastros_(cadastros),
      mensagens_(mensagens),
      atualizarListaPrincipal_(std::move(atualizarListaPrincipal)),
      abrirCadastro_(std::move(abrirCadastro))
{
    setObjectName(QStringLiteral("FrmNovo"));
    devolverFocoAoFechar(this);
    resize(800, 700);  // room for the type choices and the rules below the fields
    auto* layout = new QVBoxLayout(this);

    nometabela = nomeado(new QGroupBox(this), "nometabela");
    Edit1 = nomeado(new QLineEdit(nometabela), "Edit1");
    Edit1->setFixedWidth(441);
    (new QHBoxLayout(nometabela))->addWidget(Edit1, 0, Qt::AlignLeft);
    manterTextoAoEntrar(Edit1);
    layout->addWidget(nometabela);

    campos = nomeado(new QGroupBox(this), "campos");
    auto* lista = nomeado(new ListaDeCampos(kNome, campos), "ValueListEditor1");
    ValueListEditor1 = lista;
    ValueListEditor1->setColumnCount(2);
    ValueListEditor1->setHorizontalHeaderLabels({QString(), QString()});
    ValueListEditor1->verticalHeader()->hide();
    ValueListEditor1->setWordWrap(false);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    ValueListEditor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->ajustarColuna(kTipo, legendasDoDesigner(), 150);  // no caption wraps or is cut
    (new QVBoxLayout(campos))->addWidget(ValueListEditor1);
    layout->addWidget(campos, 1);
    connect(
        ValueListEditor1, &QTableWidget::currentCellChanged, this,
        guardado([this](int atual, int, int anterior, int) { linhaAtualMudou(atual, anterior); }));

    GroupBox2 = nomeado(new QGroupBox(this), "GroupBox2");
    auto* inferior = new QVBoxLayout(GroupBox2);
    tipodocampo = nomeado(new QGroupBox(GroupBox2), "tipodocampo");
    auto* grade = new QGridLayout(tipodocampo);
    tipos_ = new QButtonGroup(this);
    // The button's id is the type's index in tiposDoDesigner(), which `tipodocampoClick` uses to
    // find the type again. Three buttons go to a row: index 4 lands in row 1, column 1.
    for (int i = 0; i < int(tiposDoDesigner().size()); ++i) {
        auto* opcao = new QRadioButton(legendaDoTipo(tiposDoDesigner()[size_t(i)]), tipodocampo);
        grade->addWidget(opcao, i / 3, i % 3);
        tipos_->addButton(opcao, i);
    }
    // The group also reports the button that loses its check, hence the test of `marcado`.
    // Listening to toggles rather than clicks covers a choice made with the arrow keys.
    connect(tipos_, &QButtonGroup::idToggled, this, guardado([this](int item, bool marcado) {
                if (marcado)
                    tipodocampoClick(item);
            }));
    inferior->addWidget(tipodocampo);
    regrasdocampo = new RegrasDoCampo(GroupBox2);
    inferior->addWidget(regrasdocampo);
    // A change of the rules goes straight into the current line, so there is nothing left to
    // collect when the window closes. With no current line, or one without a type, it is not
    // stored.
    connect(regrasdocampo, &RegrasDoCampo::mudou, this, guardado([this] {
                const int linha = ValueListEditor1->currentRow();
                if (linha >= 0 && tipo(linha))
                    definirDefinicao(linha, regrasdocampo->definicao());
            }));

    auto* botoes = new QHBoxLayout;
    JvXPButton1 = nomeado(new QPushButton(GroupBox2), "JvXPButton1");
    JvXPButton4 = nomeado(new QPushButton(GroupBox2), "JvXPButton4");
    JvXPButton2 = nomeado(new QPushButton(GroupBox2), "JvXPButton2");
    JvXPButton3 = nomeado(new QPushButton(GroupBox2), "JvXPButton3");
    // Keeps Enter, pressed while typing a name, from setting off one of the buttons.
    for (QPushButton* b : {JvXPButton1, JvXPButton4, JvXPButton2, JvXPButton3})
        b->setAutoDefault(false);
    botoes->addWidget(JvXPButton1);
    botoes->addWidget(JvXPButton4);
    botoes->addWidget(JvXPButton2);
    BtnPlanilha = nomeado(new QPushButton(GroupBox2), "BtnPlanilha");
    BtnPlanilha->setAutoDefault(false);
    botoes->addWidget(BtnPlanilha);
    connect(BtnPlanilha, &QPushButton::clicked, this, guardado(this, &TFrmNovo::BtnPlanilhaClick));
    // In the order the buttons stand: the spreadsheet before the closing one.
    setTabOrder(JvXPButton2, BtnPlanilha);
    setTabOrder(BtnPlanilha, JvXPButton3);
    botoes->addStretch();
    botoes->addWidget(JvXPButton3);
    inferior->addLayout(botoes);
    layout->addWidget(GroupBox2);
    connect(JvXPButton1, &QPushButton::clicked, this, guardado(this, &TFrmNovo::JvXPButton1Click));
    connect(JvXPButton4, &QPushButton::clicked, this, guardado(this, &TFrmNovo::JvXPButton4Click));
    connect(JvXPButton2, &QPushButton::clicked, this, guardado(this, &TFrmNovo::JvXPButton2Click));
    connect(JvXPButton3, &QPushButton::clicked, this, guardado(this, &TFrmNovo::JvXPButton3Click));

    // Tab moves between cells in a Qt table by default, so the keyboard needs another key to leave
    // the list.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            guardado(this, &TFrmNovo::sairDaLista));

    inserirLinha(0);  // the opening empty line
    // This fires currentCellChanged, and `linhaAtualMudou` then calls `mostrarTipo`. It has to
    // come after `tipos_` and `regrasdocampo` are built, since both are used there.
    ValueListEditor1->setCurrentCell(0, kNome);
    retraduzir();
}

void TFrmNovo::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Qt sends this event when a translator is installed or removed, so an open window changes
    // language without being built again.
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

// The title and the closing button depend on `editando()`, which is why `editar` calls this again
// once `original_` is set.
void TFrmNovo::retraduzir()
{
    setWindowTitle(editando() ? tr("Editar Cadastro") : tr("Novo Cadastro"));
    nometabela->setTitle(tr("Nome do Cadastro"));
    campos->setTitle(tr("Campos"));
    ValueListEditor1->setHorizontalHeaderLabels({tr("Tipo"), tr("Nome")});
    tipodocampo->setTitle(tr("Tipo do Campo"));
    regrasdocampo->retraduzir();
    JvXPButton1->setText(tr("Novo Campo ao Final"));
    JvXPButton4->setText(tr("Novo Campo Antes"));
    JvXPButton2->setText(tr("Excluir Campo"));
    JvXPButton3->setText(editando() ? tr("Pronto! Alterar Cadastro")
                                    : tr("Pronto! Criar Cadastro"));
    BtnPlanilha->setText(tr("Criar a partir de uma &planilha…"));
}

void TFrmNovo::editar(const QString& cadastro)
{
    // Read before anything else is touched: if the read throws, the window stays as it was. The
    // result is kept as the baseline that `algoDigitado` and `alterar` compare the lines with.
    antes_ = cadastros_.estrutura(cadastro);
    original_ = cadastro;
    retraduzir();
    // A spreadsheet would replace the loaded lines, and with them the stored column names that tie
    // each line to its field.
    BtnPlanilha->hide();
    Edit1->setText(antes_.nomeDigitado.isEmpty() ? cadastro : antes_.nomeDigitado);
    // Emptying the table can move the current cell. With the flag up, `linhaAtualMudou` does not
    // remove a line while this removal is under way.
    removendo_ = true;
    ValueListEditor1->setRowCount(0);
    removendo_ = false;
    for (const CampoExistente& campo : antes_.campos) {
        const int linha = inserirLinha(ValueListEditor1->rowCount());
        definirTipo(linha, campo.tipo);
        definirDefinicao(linha, campo.definicao);
        definirNome(linha, nomeVisto(campo));
        // The column's stored name stays here whatever the user types over the text.
        // `camposEditados` reads it back to link the line to its field; on a line added by the
        // user it is empty.
        ValueListEditor1->item(linha, kNome)->setData(Qt::UserRole, campo.nome);
    }
    // Gives the list a line to stand on, as the constructor does, so that the cell chosen next
    // exists.
    if (antes_.campos.isEmpty())
        inserirLinha(0);
    ValueListEditor1->setCurrentCell(0, kNome);
}

void TFrmNovo::sairDaLista()
{
    // A cell being edited has its own editor widget inside the table, and isAncestorOf covers that
    // case. With the focus elsewhere the shortcut does nothing.
    if (!ValueListEditor1->isAncestorOf(focusWidget()) && focusWidget() != ValueListEditor1)
        return;
    // Without a checked type the first button receives the focus. Focus alone does not check it,
    // so the line's type is unchanged.
    QAbstractButton* tipo = tipos_->checkedButton() ? tipos_->checkedButton() : tipos_->button(0);
    tipo->setFocus(Qt::TabFocusReason);
}

// For an edit the statement is built only to see whether it is empty, so a name changed and then
// put back counts as nothing typed. For a new cadastro a line just added by `novoCampo` already
// counts, since it has a type and a text.
bool TFrmNovo::algoDigitado() const
{
    if (editando())
        return !comandoAlterarTabela(original_, nomeFinal(), antes_, camposEditados(),
                                     Edit1->text())
                    .isEmpty();
    if (!Edit1->text().isEmpty())
        return true;
    for (int linha = 0; linha < ValueListEditor1->rowCount(); ++linha)
        if (!linhaVazia(linha))
            return true;
    return false;
}

// QDialog brings both Esc and the window's close button here, so the question covers either way
// out. `oferecerAbrir` avoids it by calling done().
void TFrmNovo::reject()
{
    // If the guarded block fails before assigning this, it stays true, and the window can still
    // close once `executarGuardado` returns.
    bool descartar = true;
    executarGuardado([&] {
        descartar =
            !algoDigitado() ||
            mensagens_.dialogo(this,
                               editando() ? tr("Descartar as alterações do cadastro?")
                                          : tr("Descartar o cadastro que está sendo definido?"),
                               Mensagens::Tipo::Confirmacao,
                               Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim;
    });
    if (descartar)
        QDialog::reject();
}

// ---- the field list ------------------------------------------------------------------------

QString TFrmNovo::nome(int linha) const
{
    const QTableWidgetItem* item = ValueListEditor1->item(linha, kNome);
    return item ? item->text() : QString();
}

// The line must have been made by `inserirLinha`. The item is used without a null test here and in
// the other two setters, while the readers accept a missing item.
void TFrmNovo::definirNome(int linha, const QString& nome)
{
    ValueListEditor1->item(linha, kNome)->setText(nome);
}

std::optional<TipoDeCampo> TFrmNovo::tipo(int linha) const
{
    const QTableWidgetItem* item = ValueListEditor1->item(linha, kTipo);
    const QVariant tipo = item ? item->data(Qt::UserRole) : QVariant();
    // The validity of the stored value decides, not the value itself, so a type numbered 0 is not
    // mistaken for a line without a type.
    return tipo.isValid() ? std::optional(TipoDeCampo(tipo.toInt())) : std::nullopt;
}

// The name comes from the name cell at each call, so it follows what the user types. Data not yet
// set reads as no options and false flags.
DefinicaoDoCampo TFrmNovo::definicao(int linha) const
{
    const QTableWidgetItem* item = ValueListEditor1->item(linha, kTipo);
    if (!item)
        return {};
    return {nome(linha), item->data(kOpcoes).toStringList(), item->data(kObrigatorio).toBool(),
            item->data(kUnico).toBool()};
}

// Stores the options and the two flags only; the name inside `definicao` is ignored, because the
// name cell is its one source.
void TFrmNovo::definirDefinicao(int linha, const DefinicaoDoCampo& definicao)
{
    QTableWidgetItem* item = ValueListEditor1->item(linha, kTipo);
    item->setData(kOpcoes, definicao.opcoes);
    item->setData(kObrigatorio, definicao.obrigatorio);
    item->setData(kUnico, definicao.unico);
}

// The number under Qt::UserRole is what `tipo` reads back; the caption is only for show. Options
// and flags already on the line are not touched here.
void TFrmNovo::definirTipo(int linha, TipoDeCampo tipo)
{
    QTableWidgetItem* item = ValueListEditor1->item(linha, kTipo);
    item->setData(Qt::UserRole, int(tipo));
    item->setText(legendaDoTipo(tipo));
}

// Creates both items at once because the setters count on them. A `posicao` equal to the row count
// appends, and the same number is returned for the caller to fill the line.
int TFrmNovo::inserirLinha(int posicao)
{
    ValueListEditor1->insertRow(posicao);
    auto* tipo = new QTableWidgetItem;
    tipo->setFlags(Qt::ItemIsEnabled);  // the type changes only through the type group
    ValueListEditor1->setItem(posicao, kTipo, tipo);
    ValueListEditor1->setItem(posicao, kNome, new QTableWidgetItem);
    return posicao;
}

// Both halves must be missing. A line with a type and no name, or a name and no type, is kept and
// reaches the checks of `recusarEntrada` instead of vanishing.
bool TFrmNovo::linhaVazia(int linha) const
{
    return !tipo(linha) && nome(linha).isEmpty();
}

// Accepts -1 for no current line: the rules then get an empty definition and no type button stays
// checked.
void TFrmNovo::mostrarTipo(int linha)
{
    const std::optional<TipoDeCampo> daLinha = linha < 0 ? std::nullopt : tipo(linha);
    // Another tool's column type is kept as it is: it cannot be changed here.
    tipodocampo->setEnabled(!daLinha || *daLinha != TipoDeCampo::Outro);
    regrasdocampo->mostrar(daLinha, linha < 0 ? DefinicaoDoCampo{} : definicao(linha));
    // Checking a button would otherwise come back through `tipodocampoClick` and write a type,
    // though the user only moved to another line.
    const QSignalBlocker calado(tipos_);
    const int oferecido = daLinha ? opcaoDoTipo(*daLinha) : -1;
    if (oferecido >= 0) {
        tipos_->button(oferecido)->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
    // for that moment. A type the designer does not offer also ends here, with no button checked.
    tipos_->setExclusive(false);  // no choice stands for a line without a type
    if (QAbstractButton* marcado = tipos_->checkedButton())
        marcado->setChecked(false);
    tipos_->setExclusive(true);
}

void TFrmNovo::linhaAtualMudou(int atual, int anterior)
{
    // The choices show the type of the line the user is on.
    mostrarTipo(atual);
    // An empty line is dropped as soon as the user leaves it.
    if (removendo_ || anterior < 0 || anterior == atual ||
        anterior >= ValueListEditor1->rowCount() || !linhaVazia(anterior))
        return;
    // removeRow can move the current cell and so call this method again; the flag makes that inner
    // call stop after showing the type.
    removendo_ = true;
    ValueListEditor1->removeRow(anterior);
    removendo_ = false;
}

void TFrmNovo::novoCampo(bool antes)
{
    int linha = ValueListEditor1->currentRow();
    if (linha < 0 || !linhaVazia(linha))
        linha = inserirLinha(antes ? std::max(linha, 0) : ValueListEditor1->rowCount());
    definirTipo(linha, kTipoDeCampoNovo);
    definirNome(linha, tr("Insira o nome do campo"));
    ValueListEditor1->setCurrentCell(linha, kNome);
    // Needed when the current line was reused: the current cell may not change then, so no signal
    // would bring the type buttons up to date.
    mostrarTipo(linha);
    ValueListEditor1->setFocus();
}

void TFrmNovo::JvXPButton1Click()
{
    novoCampo(false);
}

void TFrmNovo::JvXPButton4Click()
{
    novoCampo(true);
}

void TFrmNovo::JvXPButton2Click()
{
    const int linhas = ValueListEditor1->rowCount();
    // The exception leaves through the `guardado` wrapper put around the click in the constructor.
    if (linhas == 0)
        throw std::out_of_range(tr("Índice da lista fora dos limites (0)").toStdString());
    // With no current line the first one is removed.
    const int linha = std::max(ValueListEditor1->currentRow(), 0);
    removendo_ = true;
    ValueListEditor1->removeRow(linha);
    removendo_ = false;
    if (linhas > 1)
        ValueListEditor1->setCurrentCell(std::min(linha, linhas - 2), kNome);
}

void TFrmNovo::tipodocampoClick(int item)
{
    int linha = ValueListEditor1->currentRow();
    // In an emptied list, choosing a type starts a line. Making it current runs `mostrarTipo`
    // while it still has no type, which clears the button just chosen; the call at the end checks
    // it again.
    if (linha < 0) {
        linha = inserirLinha(ValueListEditor1->rowCount());
        ValueListEditor1->setCurrentCell(linha, kNome);
    }
    const TipoDeCampo escolhido = tiposDoDesigner()[size_t(item)];
    definirTipo(linha, escolhido);
    // A field that becomes a list is offered the values it holds as its options.
    const QString original = ValueListEditor1->item(linha, kNome)->data(Qt::UserRole).toString();
    // Only a field already stored has values to offer, and options the line already has are not
    // replaced.
    if (escolhido == TipoDeCampo::Lista && !original.isEmpty() &&
        definicao(linha).opcoes.isEmpty()) {
        DefinicaoDoCampo comOpcoes = definicao(linha);
        // Asked by the stored names of the table and the column, since names changed in this
        // window are not in the database yet.
        comOpcoes.opcoes = cadastros_.valoresDistintos(original_, original, kMaisOpcoesPropostas);
        definirDefinicao(linha, comOpcoes);
    }
    mostrarTipo(linha);
}

// ---- creating the cadastro ---------------------------------------------------------------

QString TFrmNovo::recusaDasOpcoes() const
{
    // Lines of other types are passed over, even if options remain in their data. The first list
    // at fault ends the search, so the user is told of one field at a time.
    for (int linha = 0; linha < ValueListEditor1->rowCount(); ++linha) {
        if (tipo(linha) != TipoDeCampo::Lista)
            continue;
        const DefinicaoDoCampo lista = definicao(linha);
        if (lista.opcoes.isEmpty())
            return tr("Informe as opções da lista do campo %1, separadas por \";\".")
                .arg(nome(linha));
        // Builds the comment this list would need and measures it in UTF-8 bytes, not characters:
        // an option such as "Não" counts as 4, because "ã" takes two.
        if (comentarioDoMarcador(
                marcadorDoCampo(NormalizarNome(nome(linha)), TipoDeCampo::Lista, lista))
                .toUtf8()
                .size() > kMaiorComentarioDeColuna)
            return tr("As opções da lista do campo %1 não cabem: use menos opções, ou mais "
                      "curtas.")
                .arg(nome(linha));
    }
    return {};
}

// True means refused, with the reason already shown, so the caller just returns. The first failure
// ends the checks, and the existing names are asked for only when all the rest has passed.
bool TFrmNovo::recusarEntrada()
{
    const auto recusar = [this](const QString& motivo) {
        mensagens_.mensagem(this, motivo);
        return true;
    };
    if (const QString motivo = RegrasDeNomes::recusaDoNome(Edit1->text()); !motivo.isEmpty())
        return recusar(motivo);
    QList<RegrasDeNomes::CampoDigitado> digitados;
    for (int linha = 0; linha < ValueListEditor1->rowCount(); ++linha)
        if (!linhaVazia(linha))  // nothing to create
            digitados.append({nome(linha), tipo(linha).has_value()});
    if (const QString motivo = recusaDasOpcoes(); !motivo.isEmpty())
        return recusar(motivo);
    if (const auto recusa = RegrasDeNomes::recusaDosCampos(digitados, antes_.chave)) {
        if (!recusa->repetidos)
            return recusar(recusa->texto);
        mensagens_.dialogo(this, recusa->texto, Mensagens::Tipo::Erro, Mensagens::Ok);
        return true;
    }
    // Compared in the normalized form, the one `criar` gives to the new cadastro, so two spellings
    // that fold to one name are caught here.
    if (const QString motivo = RegrasDeNomes::recusaDeNomeExistente(NormalizarNome(Edit1->text()),
                                                                    cadastros_.nomes(), original_);
        !motivo.isEmpty())
        return recusar(motivo);
    return false;
}

void TFrmNovo::JvXPButton3Click()
{
    if (recusarEntrada())
        return;
    if (editando())
        alterar();
    else
        criar();
}

// Runs only after `recusarEntrada`, which hands the rules whether each line has a type; the type
// is dereferenced here on that account. The name goes to `cadastros_` twice, normalized for the
// cadastro and as typed.
void TFrmNovo::criar()
{
    const QString cadastro = NormalizarNome(Edit1->text());
    QList<CampoNovo> novos;
    for (int linha = 0; linha < ValueListEditor1->rowCount(); ++linha)
        if (!linhaVazia(linha))
            novos.append({NormalizarNome(nome(linha)), *tipo(linha), definicao(linha)});
    try {
        cadastros_.criar(cadastro, novos, Edit1->text());
    } catch (const DbError& erro) {
        mensagens_.dialogo(
            this,
            comMotivo(tr("Não foi possível criar o cadastro %1. Nada foi criado.").arg(cadastro),
                      erro),
            Mensagens::Tipo::Erro, Mensagens::Ok);
        // The window stays open with its lines untouched, so the user can mend them and try again.
        return;
    }
    atualizarListaPrincipal_();
    mensagens_.mensagem(this, tr("Cadastro criado com sucesso!"));
    oferecerAbrir(cadastro);
}

void TFrmNovo::BtnPlanilhaClick()
{
    const QString arquivo =
        mensagens_.arquivoParaLer(this, tr("Criar a partir de uma planilha"),
                                  tr("Planilhas CSV (*.csv *.txt);;Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    // Asked only once a file is chosen, so giving up the choice of file costs no extra question.
    if (algoDigitado() &&
        mensagens_.dialogo(this,
                           tr("Os campos já digitados serão substituídos pelos da planilha. "
                              "Confirma?"),
                           Mensagens::Tipo::Confirmacao,
                           Mensagens::Sim | Mensagens::Nao) != Mensagens::Sim)
        return;
    proporDaPlanilha(arquivo);
}

// The lines are replaced only after the file was read and gave at least one field; an unreadable
// or empty file leaves what the user had typed.
void TFrmNovo::proporDaPlanilha(const QString& arquivo)
{
    const std::optional<QByteArray> bytes = mensagens_.lerArquivo(this, arquivo);
    if (!bytes)
        return;
    const CursorOcupado ocupado;
    const auto propostos = planilha::camposPropostos(*bytes);
    if (propostos.empty()) {
        mensagens_.dialogo(this, tr("O arquivo %1 está vazio.").arg(QFileInfo(arquivo).fileName()),
                           Mensagens::Tipo::Erro, Mensagens::Ok);
        return;
    }
    // Drops only the last suffix: "clientes.2024.csv" proposes "clientes.2024". The proposal is
    // not checked here, since `recusarEntrada` judges it like any typed name.
    Edit1->setText(QFileInfo(arquivo).completeBaseName());
    removendo_ = true;
    ValueListEditor1->setRowCount(0);
    removendo_ = false;
    for (const planilha::CampoProposto& campo : propostos) {
        const int linha = inserirLinha(ValueListEditor1->rowCount());
        definirNome(linha, campo.nome);
        definirTipo(linha, campo.tipo);
    }
    // Kept so that `oferecerAbrir` can offer to import the records of this same file once the
    // cadastro exists.
    planilha_ = arquivo;
    ValueListEditor1->setCurrentCell(0, kNome);
    mostrarTipo(0);
    ValueListEditor1->setFocus();
}

void TFrmNovo::oferecerAbrir(const QString& cadastro)
{
    // Asked only when the fields came from a spreadsheet. A no falls through to the plain question
    // about opening the cadastro.
    if (!planilha_.isEmpty() &&
        mensagens_.dialogo(this, tr("Deseja importar agora os registros da planilha?"),
                           Mensagens::Tipo::Confirmacao,
                           Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim) {
        // Set before the call, because `abrirCadastro_` receives only the file to import and not
        // the cadastro's name. The other call passes an empty path, there being nothing to import.
        CadastroAtual = cadastro;
        abrirCadastro_(planilha_);
        done(QDialog::Rejected);
        return;
    }
    const QString pergunta = editando() ? tr("Deseja acessar o cadastro que acabou de alterar?")
                                        : tr("Deseja acessar o cadastro que acabou de criar?");
    if (mensagens_.dialogo(this, pergunta, Mensagens::Tipo::Confirmacao,
                           Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim) {
        CadastroAtual = cadastro;
        abrirCadastro_({});
    }
    // The result is Rejected after a success too, so a caller cannot tell the outcome from it.
    done(QDialog::Rejected);  // closes without the question of reject()
}

// ---- changing an existing cadastro ---------------------------------------------------------

// A name the user left as it was stays exactly so, even if another tool gave it blanks or
// accents; only a typed name is folded.
QString TFrmNovo::nomeFinal() const
{
    // `editar` may have filled Edit1 with the typed form instead of `original_`. The text then
    // differs, and it is its normalized form that must equal `original_` for the name to count as
    // unchanged.
    return Edit1->text() == original_ ? original_ : NormalizarNome(Edit1->text());
}

// An empty `original` marks a field added in this window, and a stored field whose line was
// removed is simply absent. As in `nomeFinal`, a name equal to the stored one is not normalized.
QList<CampoEditado> TFrmNovo::camposEditados() const
{
    QList<CampoEditado> campos;
    for (int linha = 0; linha < ValueListEditor1->rowCount(); ++linha) {
        if (linhaVazia(linha))
            continue;
        const QString original =
            ValueListEditor1->item(linha, kNome)->data(Qt::UserRole).toString();
        const QString digitado = nome(linha);
        campos.append({original, digitado == original ? digitado : NormalizarNome(digitado),
                       *tipo(linha), definicao(linha)});
    }
    return campos;
}

bool TFrmNovo::confirmarNovoNome(const QString& novoNome)
{
    return novoNome == original_ ||
           mensagens_.dialogo(
               this, tr("O cadastro %1 passará a se chamar %2. Confirma?").arg(original_, novoNome),
               Mensagens::Tipo::Confirmacao, Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim;
}

void TFrmNovo::alterar()
{
    const QString novoNome = nomeFinal();
    const QList<CampoEditado> depois = camposEditados();
    // The same test as in `algoDigitado`, made before the checks and questions so that an
    // unchanged cadastro goes through none of them.
    if (comandoAlterarTabela(original_, novoNome, antes_, depois, Edit1->text()).isEmpty()) {
        mensagens_.mensagem(this, tr("Nada foi alterado: o cadastro já está assim."));
        return;
    }
    // The accepted losses start empty and are handed to `confirmarPerdas` below, before the
    // request is sent.
    AlteracaoPedida pedida{original_, novoNome, antes_, depois, {}, Edit1->text()};
    ConferenciaDaAlteracao conferencia(cadastros_, mensagens_, this, original_, antes_);
    // The order matters: refusals come before questions, so the user is not asked to accept losses
    // for a change that would be turned down. The new name is confirmed last, and the first
    // negative answer leaves the database as it is.
    if (conferencia.recusarConversoes(depois) || conferencia.recusarRegras(depois) ||
        !conferencia.confirmarPerdas(depois, pedida.perdasAceitas) || !confirmarNovoNome(novoNome))
        return;
    AlteracaoFeita feita = AlteracaoFeita::Normalmente;
    try {
        // Lives only inside the try block, so it is gone before either the error or the success
        // message appears.
        EsperaDoBanco espera(tr("Alterando o cadastro…"));
        feita = cadastros_.alterar(pedida, &espera);
        // Reached only when the change returned without an error, so a failed attempt leaves
        // `alterado_` as it was.
        alterado_ = novoNome;
    } catch (const DbError& erro) {
        // Unlike `criar`, a failure refreshes the main list as well, before the message is shown.
        atualizarListaPrincipal_();
        mensagens_.dialogo(this, comMotivo(erro.userText(), erro), Mensagens::Tipo::Erro,
                           Mensagens::Ok);
        return;
    }
    atualizarListaPrincipal_();
    mensagens_.mensagem(this, feita == AlteracaoFeita::Normalmente
                                  ? tr("Cadastro alterado com sucesso!")
                                  : tr("A alteração já não podia ser interrompida quando foi "
                                       "cancelada: ela foi concluída, e o cadastro está "
                                       "alterado."));
    // Also follows a cancellation that came too late, since the change was completed; the new name
    // is passed because the old one may no longer exist.
    oferecerAbrir(novoNome);
}
