/*
 * Paints one row of totals aligned with the visible columns of a grid. Dataset signals lead to
 * recontar(), which keeps a fresh set of totals in totais_ and asks for a repaint; header and
 * scroll bar signals only repaint. Painting asks textoDoCampo() for each column's text in the
 * chosen measure, and resumo() builds its one-line summary from the same texts. The context menu
 * changes the measure without counting again.
 */
#include "linhadetotais.h"

#include "guarda.h"
#include "tabledataset.h"
#include "valores.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

LinhaDeTotais::LinhaDeTotais(TableDataset& dados, QTableView& grade, QWidget* parent)
    : QWidget(parent), dados_(dados), grade_(grade)
{
    setObjectName(QStringLiteral("LinhaDeTotais"));
    setAutoFillBackground(true);
    // Nothing is counted in the constructor itself: totais_ stays as built until one of these
    // signals arrives.
    for (auto sinal : {&TableDataset::registroInserido, &TableDataset::registroRemovido})
        connect(&dados_, sinal, this, guardado([this](int) { recontar(); }));
    connect(&dados_, &TableDataset::dadosRecarregados, this, guardado([this] { recontar(); }));
    // A record saved has new values.
    connect(&dados_, &TableDataset::estadoMudou, this,
            guardado([this](TableDataset::Estado estado) {
                // Entering any other state leaves the totals alone, so they do not follow an edit
                // while it is being typed.
                if (estado == TableDataset::Estado::Navegando)
                    recontar();
            }));
    // The cells are placed from the header's geometry at paint time, so a column resized, moved or
    // scrolled needs a repaint but no new count.
    QHeaderView* cabecalho = grade_.horizontalHeader();
    const auto repintar = [this] { update(); };
    connect(cabecalho, &QHeaderView::sectionResized, this, repintar);
    connect(cabecalho, &QHeaderView::sectionMoved, this, repintar);
    connect(cabecalho, &QHeaderView::geometriesChanged, this, repintar);
    connect(grade_.horizontalScrollBar(), &QScrollBar::valueChanged, this, repintar);
}

QSize LinhaDeTotais::sizeHint() const
{
    return {QWidget::sizeHint().width(), fontMetrics().height() + 8};
}

void LinhaDeTotais::setMedida(Medida medida)
{
    // The totals kept already serve all four measures, so changing it needs only a repaint.
    medida_ = medida;
    update();
}

void LinhaDeTotais::recontar()
{
    // A closed dataset is not asked for totals; the row falls back to empty ones.
    totais_ = dados_.isActive() ? dados_.totais() : Totais();
    update();
}

QString LinhaDeTotais::textoDoCampo(int campo) const
{
    const TotalDoCampo* total = totais_.doCampo(campo);
    // The bound protects dados_.field() below when the kept totals name a field beyond those the
    // dataset now has.
    if (!total || campo >= dados_.fieldCount())
        return {};
    const Campo& c = dados_.field(campo);
    QByteArray valor;
    switch (medida_) {
        case Medida::Soma:
            valor = total->soma;
            break;
        case Medida::Media:
            // Whole-number types get two places more than the field has: with casasDecimais 0, the
            // average of 1 and 2 is asked for with 2 places, so that its fraction is not lost.
            valor = total->media(
                c.casasDecimais +
                (c.tipo == TipoDeCampo::Inteiro || c.tipo == TipoDeCampo::Grande ? 2 : 0));
            break;
        case Medida::Minimo:
            valor = total->minimo;
            break;
        case Medida::Maximo:
            valor = total->maximo;
            break;
    }
    if (valor.isEmpty())
        return {};
    // Such an average leaves here with its fraction, since the formatting below would cut it back
    // to the field's own places.
    if (formaDo(c.tipo) == Forma::Inteiro && valor.contains('.'))  // an average of whole numbers
        return valores::decimalBrasileiro(QString::fromLatin1(valor));
    // With all the field's places, as its values are shown.
    return textoExibido(c, QString::fromLatin1(valores::decimalComCasas(valor, c.casasDecimais)));
}

QString LinhaDeTotais::textoDaContagem() const
{
    return tr("%1 registro(s)")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(totais_.registros));
}

QString LinhaDeTotais::nomeDaMedida() const
{
    switch (medida_) {
        case Medida::Soma:
            return tr("soma");
        case Medida::Media:
            return tr("média");
        case Medida::Minimo:
            return tr("mínimo");
        case Medida::Maximo:
            return tr("máximo");
    }
    return {};
}

QString LinhaDeTotais::resumo() const
{
    QStringList partes;
    // Fields without a text in this measure are left out. A text that is not empty also proves the
    // index is within the dataset's fields, so field() can be called with it.
    for (const TotalDoCampo& total : totais_.campos)
        if (const QString texto = textoDoCampo(total.campo); !texto.isEmpty())
            partes.append(QStringLiteral("%1 (%2): %3")
                              .arg(dados_.field(total.campo).nomeVisto(), nomeDaMedida(), texto));
    return partes.join(QStringLiteral(" · "));
}

void LinhaDeTotais::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().alternateBase());
    pintor.setPen(palette().color(QPalette::Mid));
    pintor.drawLine(rect().topLeft(), rect().topRight());
    pintor.setPen(palette().color(QPalette::Text));
    QFont negrito = font();
    negrito.setBold(true);
    pintor.setFont(negrito);
    const QHeaderView* cabecalho = grade_.horizontalHeader();
    // The grid's columns start where its viewport does, in this row's own coordinates.
    const int inicio =
        grade_.viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    bool contagemPosta = false;
    // Walks the columns in the order seen, which may differ from the logical order once the user
    // moves them. The logical index doubles as the field index, so the grid's columns must stand
    // in the dataset's field order.
    for (int v = 0; v < cabecalho->count(); ++v) {
        const int coluna = cabecalho->logicalIndex(v);
        if (cabecalho->isSectionHidden(coluna))
            continue;
        // Four pixels are left free on each side: a section at 100 and 80 wide gives a cell from
        // inicio + 104, 72 wide.
        const QRect celula(inicio + cabecalho->sectionViewportPosition(coluna) + 4, 0,
                           cabecalho->sectionSize(coluna) - 8, height());
        QString texto = textoDoCampo(coluna);
        Qt::Alignment alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        if (texto.isEmpty() && !contagemPosta) {
            // The count under the first column without a total.
            texto = textoDaContagem();
            alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
            // Marked even if the cell turns out to be scrolled away, so the count stays with its
            // column and does not jump to another.
            contagemPosta = true;
        }
        // A column scrolled wholly off to the left is skipped, as it would be drawn outside the
        // grid's span.
        if (!texto.isEmpty() && celula.right() > inicio)
            pintor.drawText(celula, int(alinhamento),
                            fontMetrics().elidedText(texto, Qt::ElideLeft, celula.width()));
    }
    // Renewed at each paint, because both a new count and a new measure end in update().
    setToolTip(textoDaContagem() + QStringLiteral(" · ") + resumo());
}

void LinhaDeTotais::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // The group makes the choices exclusive, and being the menu's child it goes away with it.
    auto* grupo = new QActionGroup(&menu);
    const std::pair<Medida, QString> medidas[] = {{Medida::Soma, tr("&Soma")},
                                                  {Medida::Media, tr("Mé&dia")},
                                                  {Medida::Minimo, tr("Mí&nimo")},
                                                  {Medida::Maximo, tr("Má&ximo")}};
    for (const auto& [medida, texto] : medidas) {
        QAction* acao = menu.addAction(texto);
        acao->setCheckable(true);
        acao->setChecked(medida == medida_);
        grupo->addAction(acao);
        connect(acao, &QAction::triggered, this, guardado([this, m = medida] { setMedida(m); }));
    }
    menu.exec(event->globalPos());
}
