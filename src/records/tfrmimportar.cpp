/*
 * Lets the user check a spreadsheet before it is stored: the field each column goes to, the first
 * rows and the refused values. The code here stores no records; it closes with accept(), after
 * noting in escolha_ what to store, or with reject(). conferir() does the central work: it has the
 * Importacao check the file behind a wait window, then redraws the results. The constructor fills
 * in only the columns, so the summary and preview stay empty until conferir() runs, and choosing
 * another field for a column runs it again. permitirAtualizar() adds a panel whose comparison
 * changes the buttons offered.
 */
#include "tfrmimportar.h"

#include "atualizacaopelaplanilha.h"
#include "devolverfoco.h"
#include "esperadobanco.h"
#include "exportacaodeplanilha.h"
#include "guarda.h"
#include "importacao.h"
#include "importar.h"
#include "nomeado.h"
#include "previadaatualizacao.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kLinhasDaPrevia = 8;
constexpr int kAntesDoProgressoMs = 500;

// Groups digits the Brazilian way whatever the system's language: 1234567 becomes "1.234.567".
QString numero(qint64 n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

// Every refused value, read as the table is drawn: there may be many.
class ModeloDeRecusas : public QAbstractTableModel {
public:
    // Keeps a reference and no copy of the refusals, so the Importacao must outlive the model.
    explicit ModeloDeRecusas(const Importacao& importacao, QObject* parent)
        : QAbstractTableModel(parent), importacao_(importacao)
    {
    }

    // While the refusals are read again (on another thread), the table shows none.
    void esvaziar() { beginResetModel(); }
    // Ends the reset that esvaziar() began. The two must be called in pairs and in that order.
    void recarregar() { endResetModel(); }

    int rowCount(const QModelIndex& pai = {}) const override
    {
        // A valid parent is a cell, and the cells of a flat table have no children.
        return pai.isValid() ? 0 : int(importacao_.recusas().size());
    }
    int columnCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // The tip repeats the cell's text, so one cut short by its column can be read whole.
        if ((papel != Qt::DisplayRole && papel != Qt::ToolTipRole) || !indice.isValid())
            return {};
        const Importacao::Recusa& r = importacao_.recusas()[size_t(indice.row())];
        switch (indice.column()) {
            case 0:
                return r.linha;
            case 1:
                return r.campo;
            case 2:
                return r.texto;
            default:
                return r.motivo;
        }
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal)
            return {};
        // This class has no Q_OBJECT, so a plain tr() would look in the base class's context;
        // TFrmImportar::tr() looks among the dialog's texts.
        const QString titulos[] = {TFrmImportar::tr("Linha"), TFrmImportar::tr("Campo"),
                                   TFrmImportar::tr("Texto"), TFrmImportar::tr("Motivo")};
        return titulos[secao];
    }

private:
    const Importacao& importacao_;
};

}  // namespace

TFrmImportar::TFrmImportar(Importacao& importacao, const QString& arquivo, QWidget* parent)
    : QDialog(parent), importacao_(importacao), arquivo_(QFileInfo(arquivo).fileName())
{
    setObjectName(QStringLiteral("FrmImportar"));
    devolverFocoAoFechar(this);
    setWindowTitle(tr("Importar planilha"));
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);

    LblResumo = nomeado(new QLabel(this), "LblResumo");
    LblResumo->setWordWrap(true);
    layout->addWidget(LblResumo);

    auto* grupoColunas = new QGroupBox(tr("Colunas do arquivo e os campos para onde vão"), this);
    ListaDeColunas = nomeado(new QTableWidget(grupoColunas), "ListaDeColunas");
    ListaDeColunas->setColumnCount(2);
    ListaDeColunas->setHorizontalHeaderLabels({tr("Coluna do arquivo"), tr("Vai para o campo")});
    ListaDeColunas->verticalHeader()->hide();
    ListaDeColunas->verticalHeader()->setDefaultSectionSize(26);
    ListaDeColunas->horizontalHeader()->setStretchLastSection(true);
    ListaDeColunas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaDeColunas->setFixedHeight(130);
    (new QVBoxLayout(grupoColunas))->addWidget(ListaDeColunas);
    layout->addWidget(grupoColunas);
    const auto& colunas = importacao_.colunas();
    ListaDeColunas->setRowCount(int(colunas.size()));
    for (int linha = 0; linha < int(colunas.size()); ++linha) {
        ListaDeColunas->setItem(linha, 0, new QTableWidgetItem(colunas[size_t(linha)].nome));
        auto* campo = new QComboBox(ListaDeColunas);
        campo->setObjectName(QStringLiteral("campo_%1").arg(linha));
        // The item's data is the field's index, or -1 for none. Key fields are left out below, so
        // an item's position is not its field: with the key at index 1, item 1 is field 0 and item
        // 2 is field 2.
        campo->addItem(tr("(não importar)"), -1);
        for (int i = 0; i < int(importacao_.campos().size()); ++i)
            if (!importacao_.ehChave(i))
                campo->addItem(importacao_.campos()[size_t(i)].nomeVisto(), i);
        ListaDeColunas->setCellWidget(linha, 1, campo);
        // activated comes from the user's choice and not from setCurrentIndex(), so
        // mostrarColunas() can set the boxes without starting another check.
        connect(campo, &QComboBox::activated, this, guardado([this, linha, campo](int item) {
                    campoEscolhido(linha, campo->itemData(item).toInt());
                }));
    }
    ListaDeColunas->resizeColumnToContents(0);
    mostrarColunas();

    auto* grupoPrevia = new QGroupBox(tr("Prévia: as primeiras linhas como serão gravadas"), this);
    Previa = nomeado(new QTableWidget(grupoPrevia), "Previa");
    Previa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Previa->verticalHeader()->setDefaultSectionSize(22);
    (new QVBoxLayout(grupoPrevia))->addWidget(Previa);
    layout->addWidget(grupoPrevia, 1);

    auto* grupoRecusas = new QGroupBox(tr("Valores recusados"), this);
    Recusas = nomeado(new QTableView(grupoRecusas), "Recusas");
    Recusas->setModel(new ModeloDeRecusas(importacao_, Recusas));
    Recusas->verticalHeader()->hide();
    Recusas->verticalHeader()->setDefaultSectionSize(22);
    Recusas->horizontalHeader()->setStretchLastSection(true);
    Recusas->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(grupoRecusas))->addWidget(Recusas);
    layout->addWidget(grupoRecusas, 1);

    auto* botoes = new QDialogButtonBox(this);
    BtnImportar =
        nomeado(botoes->addButton(tr("Importar"), QDialogButtonBox::AcceptRole), "BtnImportar");
    BtnSoNovos =
        nomeado(botoes->addButton(tr("Só os novos"), QDialogButtonBox::ActionRole), "BtnSoNovos");
    BtnSoAlteracoes = nomeado(
        botoes->addButton(tr("Só as alterações"), QDialogButtonBox::ActionRole), "BtnSoAlteracoes");
    // These two stay hidden until mostrarEscolhas() finds a comparison with the stored records.
    BtnSoNovos->hide();
    BtnSoAlteracoes->hide();
    BtnNada = nomeado(botoes->addButton(tr("Não importar nada"), QDialogButtonBox::RejectRole),
                      "BtnNada");
    // Makes the handler of the three storing buttons. The choice is noted before accept(), so it
    // is in place when the dialog closes; BtnNada goes through rejected and leaves escolha_ as it
    // was.
    const auto escolher = [this](GravarDaPlanilha escolha) {
        return guardado([this, escolha] {
            escolha_ = escolha;
            accept();
        });
    };
    connect(BtnImportar, &QPushButton::clicked, this, escolher(GravarDaPlanilha::Tudo));
    connect(BtnSoNovos, &QPushButton::clicked, this, escolher(GravarDaPlanilha::SoNovos));
    connect(BtnSoAlteracoes, &QPushButton::clicked, this, escolher(GravarDaPlanilha::SoAlteracoes));
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
}

// Returns false when the user cancels; the summary, the preview and the buttons then still show
// the check before.
bool TFrmImportar::conferir()
{
    // Atomic because the check runs on another thread: it reports its progress through lido and
    // learns of a cancel through cancelado. Both are locals caught by reference, so the work must
    // be over before this method returns.
    std::atomic<qint64> lido = 0;
    std::atomic<bool> cancelado = false;
    EsperaDoBanco espera(tr("Conferindo %1…").arg(arquivo_));
    espera.mostrarProgresso(&lido, importacao_.tamanho(), kAntesDoProgressoMs);
    auto* recusas = static_cast<ModeloDeRecusas*>(Recusas->model());
    recusas->esvaziar();
    espera.aguardar([&] { importacao_.conferir(lido, cancelado); }, [&] { cancelado = true; });
    recusas->recarregar();
    if (cancelado)
        return false;
    // The order matters: mostrar() sets the import button for a plain import, the panel then
    // brings itself up to date, and mostrarEscolhas() comes last to override the button by the
    // panel's comparison.
    mostrar();
    if (Atualizacao)
        Atualizacao->mostrar();
    mostrarEscolhas();
    return true;
}

// Meant for one call per dialog, since each call inserts another panel. Called before conferir(),
// it lets that check fill the panel too.
void TFrmImportar::permitirAtualizar(Connection& conexao, const QString& tabela)
{
    Atualizacao = new PreviaDaAtualizacao(importacao_, conexao, tabela, this);
    // Index 2 follows the summary (0) and the columns (1), in the order the constructor added
    // them; a change there must be matched here. The cast relies on the QVBoxLayout made there.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, Atualizacao, 1);
    // Tab goes through it where it stands, between the columns and the preview.
    setTabOrder(ListaDeColunas, Atualizacao->CmbCampoDeAtualizacao);
    setTabOrder(Atualizacao->CmbCampoDeAtualizacao, Atualizacao->ListaDaAtualizacao);
    setTabOrder(Atualizacao->ListaDaAtualizacao, Previa);
    resize(width(), 780);
    // mostrar() goes first because it puts back the plain import button's words and state, which
    // must stand if the panel no longer has a comparison.
    connect(Atualizacao, &PreviaDaAtualizacao::mudou, this, guardado([this] {
                mostrar();
                mostrarEscolhas();
            }));
}

void TFrmImportar::mostrarEscolhas()
{
    const AtualizacaoPelaPlanilha* comparada = Atualizacao ? Atualizacao->comparada() : nullptr;
    BtnSoNovos->setVisible(comparada);
    BtnSoAlteracoes->setVisible(comparada);
    BtnNada->setText(comparada ? tr("Não gravar nada") : tr("Não importar nada"));
    // Without a comparison the import button stays as mostrar() left it.
    if (!comparada)
        return;
    // Only new records need a column for each required field. With 3 new, 2 changed and a required
    // field missing, "Gravar tudo" and "Só os novos" are off but "Só as alterações" is on; with 0
    // new and 2 changed, "Gravar tudo" is on as well.
    const bool semObrigatorios = importacao_.obrigatoriosSemColuna().isEmpty();
    const int novos = int(comparada->novos().size());
    const int alterados = int(comparada->alterados().size());
    BtnImportar->setText(tr("Gravar tudo"));
    BtnImportar->setEnabled(novos + alterados > 0 && (novos == 0 || semObrigatorios));
    BtnSoNovos->setEnabled(novos > 0 && semObrigatorios);
    BtnSoAlteracoes->setEnabled(alterados > 0);
}

void TFrmImportar::mostrar()
{
    // A tab would be invisible between quotes, so it is named in words.
    const QString separador = importacao_.separador() == u'\t'
                                  ? tr("tabulação")
                                  : QStringLiteral("“%1”").arg(importacao_.separador());
    // Counts rows, not values: a row with two refused values is one here but takes two lines in
    // the Recusas table.
    const int recusadas = importacao_.linhas() - importacao_.linhasValidas();
    // A workbook's cells have no separator to speak of.
    const bool pasta =
        ExportacaoDePlanilha::formatoDoNome(arquivo_) != ExportacaoDePlanilha::Formato::Csv;
    // The texts go into one arg() call, which fills them in a single pass, so a "%2" in the file's
    // name is not taken for a placeholder.
    QString resumo = pasta ? tr("Planilha %1: %2 linha(s) de registros.")
                                 .arg(arquivo_, numero(importacao_.linhas()))
                           : tr("Arquivo %1, separado por %2: %3 linha(s) de registros.")
                                 .arg(arquivo_, separador, numero(importacao_.linhas()));
    if (recusadas > 0)
        resumo += QLatin1Char(' ') + tr("%1 linha(s) têm valores recusados (listados abaixo) e "
                                        "não serão importadas.")
                                         .arg(numero(recusadas));
    const QStringList semColuna = importacao_.obrigatoriosSemColuna();
    if (!semColuna.isEmpty())
        resumo += QLatin1Char('\n') + faltamObrigatorios(semColuna);
    LblResumo->setText(resumo);

    QStringList titulos;
    // Only included columns get a heading. Cells are placed by position, so the texts from
    // primeirasLinhas() must follow this same order.
    for (const Importacao::Coluna& coluna : importacao_.colunas())
        if (coluna.incluida)
            titulos.append(importacao_.campos()[size_t(coluna.campo)].nomeVisto());
    const auto linhas = importacao_.primeirasLinhas(kLinhasDaPrevia);
    // clear() drops the headings too, so they are set again. The column count comes before them
    // because labels beyond it are ignored.
    Previa->clear();
    Previa->setColumnCount(int(titulos.size()));
    Previa->setHorizontalHeaderLabels(titulos);
    Previa->setRowCount(int(linhas.size()));
    for (size_t l = 0; l < linhas.size(); ++l)
        for (qsizetype c = 0; c < linhas[l].textos.size(); ++c) {
            auto* celula = new QTableWidgetItem(linhas[l].textos[c]);
            // recusados runs parallel to textos, one flag a cell, so only the refused value is
            // marked and not its whole row.
            if (linhas[l].recusados[size_t(c)]) {
                celula->setForeground(Qt::red);  // as written: this line will not be stored
                celula->setToolTip(tr("Valor recusado: a linha não será importada."));
            }
            Previa->setItem(int(l), int(c), celula);
        }
    Previa->resizeColumnsToContents();

    Recusas->resizeColumnToContents(0);
    Recusas->setColumnWidth(1, 110);
    Recusas->setColumnWidth(2, 150);

    const int validas = importacao_.linhasValidas();
    // With 100 rows and 3 refused, the button offers "Importar só as 97 linha(s) válidas"; with
    // none refused, "Importar 100 linha(s)".
    BtnImportar->setText(recusadas > 0
                             ? tr("Importar só as %1 linha(s) válidas").arg(numero(validas))
                             : tr("Importar %1 linha(s)").arg(numero(validas)));
    // Needs a valid row, at least one column going to a field, and a column for each required
    // field.
    BtnImportar->setEnabled(validas > 0 && !titulos.isEmpty() && semColuna.isEmpty());
}

// Copies the links held by importacao_ into the boxes. It rewrites them all, since linking one
// column can change another.
void TFrmImportar::mostrarColunas()
{
    const auto& colunas = importacao_.colunas();
    for (int linha = 0; linha < int(colunas.size()); ++linha) {
        auto* campo = static_cast<QComboBox*>(ListaDeColunas->cellWidget(linha, 1));
        // Keeps the box silent while it is set from code; it lasts for one turn of the loop.
        const QSignalBlocker calado(campo);
        // -1 is the data of "(não importar)", so findData() lands on that item for a column left
        // out. Searching by data is needed because positions skip the key.
        const int escolhido = colunas[size_t(linha)].incluida ? colunas[size_t(linha)].campo : -1;
        campo->setCurrentIndex(campo->findData(escolhido));
    }
}

void TFrmImportar::campoEscolhido(int coluna, int campo)
{
    importacao_.ligar(coluna, campo);
    mostrarColunas();  // a column that went to that field now goes to none
    // After a cancel the new link has no finished check behind it, so the dialog closes without a
    // choice instead of offering counts from the link before.
    if (!conferir())
        reject();
}
