/*
 * Groups the dataset's records by the chosen field and shows, exports or charts the result. The
 * shared state is resumo_: agrupar replaces it whenever a combo changes, and linhas turns it into
 * text for both the grid and the CSV file, so the two agree. Row n of the grid is
 * resumo_.grupos[n], which filtrarPeloGrupo relies on to turn an activated row into a filter;
 * sorting the grid by itself would break that link.
 */
#include "tfrmresumo.h"

#include "cadastroatual.h"
#include "cursorocupado.h"
#include "exportacao.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "nomes.h"
#include "tabledataset.h"
#include "tfrmgrafico.h"
#include "valores.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmResumo::TFrmResumo(TableDataset& dados, Mensagens& mensagens, QWidget* parent)
    : QDialog(parent), dados_(dados), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("FrmResumo"));
    setWindowTitle(tr("Resumo"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    auto* escolha = new QHBoxLayout;
    auto* porCampo = new QLabel(tr("&Agrupar por"), this);
    ComboCampo = nomeado(new QComboBox(this), "ComboCampo");
    porCampo->setBuddy(ComboCampo);
    ComboPeriodo = nomeado(new QComboBox(this), "ComboPeriodo");
    ComboPeriodo->addItem(tr("dia"), int(Agrupamento::Periodo::Valor));
    ComboPeriodo->addItem(tr("mês"), int(Agrupamento::Periodo::Mes));
    ComboPeriodo->addItem(tr("ano"), int(Agrupamento::Periodo::Ano));
    // Dates start grouped by month.
    ComboPeriodo->setCurrentIndex(1);
    escolha->addWidget(porCampo);
    escolha->addWidget(ComboCampo, 1);
    escolha->addWidget(ComboPeriodo);
    layout->addLayout(escolha);
    GradeDoResumo = nomeado(new QTableWidget(this), "GradeDoResumo");
    GradeDoResumo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeDoResumo->setSelectionBehavior(QAbstractItemView::SelectRows);
    GradeDoResumo->setSelectionMode(QAbstractItemView::SingleSelection);
    GradeDoResumo->verticalHeader()->hide();
    GradeDoResumo->horizontalHeader()->setStretchLastSection(true);
    GradeDoResumo->setTabKeyNavigation(false);
    layout->addWidget(GradeDoResumo, 1);
    auto* botoes = new QHBoxLayout;
    BtnExportarResumo = nomeado(new QPushButton(tr("&Exportar…"), this), "BtnExportarResumo");
    BtnGrafico = nomeado(new QPushButton(tr("&Gráfico…"), this), "BtnGrafico");
    BtnFechar = nomeado(new QPushButton(tr("&Fechar"), this), "BtnFechar");
    for (QPushButton* b : {BtnExportarResumo, BtnGrafico, BtnFechar})
        b->setAutoDefault(false);
    botoes->addWidget(BtnExportarResumo);
    botoes->addWidget(BtnGrafico);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);

    // Each entry carries its field's index, because skipped fields make the combo's rows differ
    // from it: with a key at 0, a binary at 1 and a name at 2, row 0 carries 2. The combo is
    // filled before the signals are connected, since the first item added changes the current
    // index and would already start a grouping.
    for (int i = 0; i < dados_.fieldCount(); ++i)
        if (!ehNomeDaChave(dados_.field(i).nome) && dados_.field(i).tipo != TipoDeCampo::Binario)
            ComboCampo->addItem(dados_.field(i).nomeVisto(), i);
    connect(ComboCampo, &QComboBox::currentIndexChanged, this,
            guardado([this](int) { agrupar(); }));
    connect(ComboPeriodo, &QComboBox::currentIndexChanged, this,
            guardado([this](int) { agrupar(); }));
    connect(GradeDoResumo, &QTableWidget::cellActivated, this,
            guardado([this](int linha, int) { filtrarPeloGrupo(linha); }));
    connect(BtnExportarResumo, &QPushButton::clicked, this, guardado(this, &TFrmResumo::exportar));
    connect(
        BtnGrafico, &QPushButton::clicked, this, guardado([this] {
            // The chart works on the current resumo_ and is modal, so the grouping cannot be
            // changed from this dialog while it is open.
            TFrmGrafico grafico(resumo_, dados_, mensagens_, this);
            grafico.setWindowTitle(tr("%1 por %2").arg(CadastroAtual, ComboCampo->currentText()));
            grafico.exec();
        }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    agrupar();
}

void TFrmResumo::agrupar()
{
    const QVariant campo = ComboCampo->currentData();
    // No field can be grouped by when the table has just keys and binaries; the grid then stays
    // empty.
    if (!campo.isValid())
        return;
    const CursorOcupado ocupado;
    // The period counts for date fields only. For the others its combo is hidden and each value
    // makes its own group, but the choice is kept for the next date field.
    const bool data = formaDo(dados_.field(campo.toInt()).tipo) == Forma::Data;
    ComboPeriodo->setVisible(data);
    resumo_ = dados_.agrupar(campo.toInt(),
                             data ? Agrupamento::Periodo(ComboPeriodo->currentData().toInt())
                                  : Agrupamento::Periodo::Valor);
    const std::vector<QStringList> texto = linhas();
    GradeDoResumo->clear();
    GradeDoResumo->setColumnCount(int(texto.front().size()));
    GradeDoResumo->setRowCount(int(texto.size()) - 1);
    GradeDoResumo->setHorizontalHeaderLabels(texto.front());
    for (size_t l = 1; l < texto.size(); ++l)
        for (int c = 0; c < texto[l].size(); ++c) {
            auto* item = new QTableWidgetItem(texto[l][c]);
            // The group's label keeps the left side; the count and the sums line up on the right
            // as numbers.
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GradeDoResumo->setItem(int(l) - 1, c, item);
        }
    GradeDoResumo->resizeColumnsToContents();
    if (GradeDoResumo->rowCount() > 0)
        GradeDoResumo->setCurrentCell(0, 0);
}

std::vector<QStringList> TFrmResumo::linhas() const
{
    QStringList cabecalho{ComboCampo->currentText(), tr("Registros")};
    for (const int s : resumo_.somados)
        cabecalho.append(tr("Soma de %1").arg(dados_.field(s).nomeVisto()));
    std::vector<QStringList> texto{cabecalho};
    // Fixed to Brazilian format whatever the system's language: 1234 records read "1.234".
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    for (const Agrupamento::Grupo& g : resumo_.grupos) {
        QStringList linha{g.rotulo, brasil.toString(g.registros)};
        // somas and somados run in parallel: sum s belongs to field somados[s], whose decimal
        // places it takes. Two summed fields make four columns, in the header's order.
        for (size_t s = 0; s < g.somas.size(); ++s) {
            const Campo& somado = dados_.field(resumo_.somados[s]);
            linha.append(textoExibido(somado, QString::fromLatin1(valores::decimalComCasas(
                                                  g.somas[s], somado.casasDecimais))));
        }
        texto.push_back(linha);
    }
    return texto;
}

void TFrmResumo::filtrarPeloGrupo(int linha)
{
    // Refuses a negative row or one past the last group, as the method is public and takes the
    // number as given.
    if (linha < 0 || size_t(linha) >= resumo_.grupos.size())
        return;
    const Condicao condicao =
        resumo_.condicaoDo(resumo_.grupos[size_t(linha)], dados_.field(resumo_.campo));
    // The group's condition joins every part of the filter there is.
    FiltroDeCondicoes filtro = dados_.condicoes();
    // An empty filter gets one empty group, or the loop below would have nowhere to add the
    // condition. With groups {A} and {B} and the new condition G, the result is {A, G} and {B, G},
    // so no part lets in records from outside the chosen group.
    if (filtro.vazio())
        filtro.grupos = {{}};
    for (std::vector<Condicao>& grupo : filtro.grupos)
        grupo.push_back(condicao);
    dados_.setCondicoes(filtro);
    // Reached only when the filter was set; an exception from setCondicoes leaves the dialog open.
    accept();
}

void TFrmResumo::exportar()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system can name a documents folder that does not exist; the home folder is suggested
    // then.
    if (!QDir(pasta).exists())
        pasta = QDir::homePath();
    const QString arquivo = mensagens_.arquivoParaGravar(
        this, tr("Exportar o resumo"),
        QDir(pasta).filePath(tr("%1 por %2").arg(CadastroAtual, ComboCampo->currentText()) +
                             QStringLiteral(".csv")),
        tr("Planilhas CSV (*.csv)"), QStringLiteral("csv"));
    if (arquivo.isEmpty())
        return;
    // Without a destination nothing is written. The path used is the one returned here, which need
    // not be the one chosen above.
    if (const std::optional<QString> destino = mensagens_.destinoParaGravar(this, arquivo))
        exportarPara(*destino);
}

void TFrmResumo::exportarPara(const QString& arquivo)
{
    const Exportacao::Desfecho desfecho = Exportacao::exportarLinhas(linhas(), arquivo);
    // Only a failure is reported, with its reason; any other outcome ends silently.
    if (desfecho.como == Exportacao::Desfecho::Falhou)
        mensagens_.dialogo(
            this, tr("Não foi possível gravar o arquivo %1.\n%2").arg(arquivo, desfecho.erro),
            Mensagens::Tipo::Erro, Mensagens::Ok);
}
