/*
 * Draws a grouped summary as a bar or pie chart in a dialog, and sends the picture to a file or a
 * printer. Two lists choose the shape and the measure; a change in either runs desenhar(), which
 * takes the values from serieDoGrafico() and replaces the whole chart in the view. Saving,
 * printing and fatias() work from that view, so they give what is on screen without computing it
 * again. The summary is held by reference and must outlive the dialog.
 */
#include "tfrmgrafico.h"

#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "tabledataset.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Position of "Barras" in ComboForma. desenhar() draws whatever else is chosen as a pie, so bars
// must stay the first item.
constexpr int kBarras = 0;

}  // namespace

TFrmGrafico::TFrmGrafico(const Agrupamento& resumo, const TableDataset& dados, Mensagens& mensagens,
                         QWidget* parent)
    : QDialog(parent), resumo_(resumo), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("FrmGrafico"));
    setWindowTitle(tr("Gráfico"));
    resize(800, 560);
    auto* layout = new QVBoxLayout(this);
    auto* escolha = new QHBoxLayout;
    ComboForma = nomeado(new QComboBox(this), "ComboForma");
    ComboForma->addItems({tr("Barras"), tr("Pizza")});
    ComboMedida = nomeado(new QComboBox(this), "ComboMedida");
    // The item's data is the measure handed to serieDoGrafico(): -1 for the count, otherwise a
    // position in resumo_.somados. With two summed fields the list holds -1, 0 and 1.
    ComboMedida->addItem(tr("Registros"), -1);
    for (size_t s = 0; s < resumo_.somados.size(); ++s)
        ComboMedida->addItem(tr("Soma de %1").arg(dados.field(resumo_.somados[s]).nomeVisto()),
                             int(s));
    escolha->addWidget(ComboForma);
    escolha->addWidget(ComboMedida, 1);
    layout->addLayout(escolha);
    Grafico = nomeado(new QChartView(this), "Grafico");
    Grafico->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(Grafico, 1);
    auto* botoes = new QHBoxLayout;
    BtnSalvarGrafico = nomeado(new QPushButton(tr("&Salvar…"), this), "BtnSalvarGrafico");
    BtnImprimirGrafico = nomeado(new QPushButton(tr("&Imprimir…"), this), "BtnImprimirGrafico");
    BtnFechar = nomeado(new QPushButton(tr("&Fechar"), this), "BtnFechar");
    for (QPushButton* b : {BtnSalvarGrafico, BtnImprimirGrafico, BtnFechar}) {
        // Buttons in a QDialog start as auto-default, and Enter elsewhere in the dialog could
        // press one.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    // Goes in at index 2, after Salvar (0) and Imprimir (1), and so pushes Fechar to the far side.
    botoes->insertStretch(2);
    layout->addLayout(botoes);
    // Connected only after both lists are filled: the first item added changes the current index,
    // and desenhar() would run before Grafico exists.
    for (QComboBox* lista : {ComboForma, ComboMedida})
        connect(lista, &QComboBox::currentIndexChanged, this,
                guardado([this](int) { desenhar(); }));
    connect(BtnSalvarGrafico, &QPushButton::clicked, this, guardado(this, &TFrmGrafico::salvar));
    connect(BtnImprimirGrafico, &QPushButton::clicked, this,
            guardado(this, &TFrmGrafico::imprimir));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    desenhar();
}

void TFrmGrafico::desenhar()
{
    const std::vector<FatiaDoGrafico> serie =
        serieDoGrafico(resumo_, ComboMedida->currentData().toInt());
    auto* grafico = new QChart;
    grafico->setTitle(ComboMedida->currentText());
    if (ComboForma->currentIndex() == kBarras) {
        auto* conjunto = new QBarSet(ComboMedida->currentText());
        QStringList rotulos;
        for (const FatiaDoGrafico& f : serie) {
            conjunto->append(f.valor);
            rotulos.append(f.rotulo);
        }
        auto* barras = new QBarSeries;
        barras->append(conjunto);
        grafico->addSeries(barras);
        auto* grupos = new QBarCategoryAxis;
        grupos->append(rotulos);
        // Long names stand upright, whole, instead of being cut to their bar's width; slanted,
        // a label that would touch the one before is left out.
        grupos->setLabelsAngle(-90);
        grupos->setTruncateLabels(false);
        grafico->addAxis(grupos, Qt::AlignBottom);
        // A series can be attached only to an axis that its chart already has, so addSeries() and
        // addAxis() come first.
        barras->attachAxis(grupos);
        auto* valores = new QValueAxis;
        // Rounds the axis labels only; a bar of 12.6 is still drawn at 12.6.
        valores->setLabelFormat(QStringLiteral("%.0f"));
        grafico->addAxis(valores, Qt::AlignLeft);
        barras->attachAxis(valores);
        // The legend would only repeat the set's name, which is already the chart's title.
        grafico->legend()->hide();
    } else {
        auto* pizza = new QPieSeries;
        for (const FatiaDoGrafico& f : serie)
            pizza->append(f.rotulo, f.valor);
        grafico->addSeries(pizza);
        grafico->legend()->setAlignment(Qt::AlignRight);
    }
    // setChart() takes ownership of the new chart and gives the old one back to the caller, so it
    // is deleted here, once the view has let go of it. On the first call it is the empty chart a
    // QChartView starts with.
    QChart* anterior = Grafico->chart();
    Grafico->setChart(grafico);
    delete anterior;
}

// A pie slice carries its own label, but a bar set holds only values, so the bars' labels are read
// from the horizontal axis at the same position. A chart without series gives an empty list.
std::vector<FatiaDoGrafico> TFrmGrafico::fatias() const
{
    std::vector<FatiaDoGrafico> lidas;
    const QList<QAbstractSeries*> series = Grafico->chart()->series();
    if (series.isEmpty())
        return lidas;
    if (auto* pizza = qobject_cast<QPieSeries*>(series.front())) {
        for (const QPieSlice* fatia : pizza->slices())
            lidas.push_back({fatia->label(), fatia->value()});
    } else if (auto* barras = qobject_cast<QBarSeries*>(series.front())) {
        const auto* grupos =
            qobject_cast<QBarCategoryAxis*>(Grafico->chart()->axes(Qt::Horizontal).value(0));
        const QBarSet* conjunto = barras->barSets().value(0);
        for (int i = 0; conjunto && grupos && i < conjunto->count(); ++i)
            lidas.push_back({grupos->at(i), conjunto->at(i)});
    }
    return lidas;
}

// The ending is compared without regard to case, so "vendas.PDF" gives a PDF; a name with another
// ending gets PNG data.
bool TFrmGrafico::salvarEm(const QString& arquivo)
{
    if (arquivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(arquivo);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter pintor;
        if (!pintor.begin(&pdf))
            return false;
        Grafico->render(&pintor);
        // end() finishes the document, so its result tells whether the PDF was completed.
        return pintor.end();
    }
    // The picture has the view's present size: a larger window gives a larger PNG.
    return Grafico->grab().save(arquivo, "PNG");
}

void TFrmGrafico::salvar()
{
    const QString arquivo = mensagens_.arquivoParaGravar(
        this, tr("Salvar o gráfico"), windowTitle() + QStringLiteral(".png"),
        tr("Figura PNG (*.png);;Documento PDF (*.pdf)"), QStringLiteral("png"));
    if (arquivo.isEmpty())
        return;
    // No value here means nothing is to be written. Otherwise this path, not the one first chosen,
    // is written and named in the error.
    const std::optional<QString> destino = mensagens_.destinoParaGravar(this, arquivo);
    if (destino && !salvarEm(*destino))
        mensagens_.dialogo(this, tr("Não foi possível gravar o arquivo %1.").arg(*destino),
                           Mensagens::Tipo::Erro, Mensagens::Ok);
}

void TFrmGrafico::imprimir()
{
    QPrinter impressora;
    impressora.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QPainter pintor(&impressora);
    // Without rectangles, render() scales the view to the page and keeps its proportions.
    Grafico->render(&pintor);
}
