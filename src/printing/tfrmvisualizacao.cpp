/*
 * Shows a printout page by page on the screen and sends the same pages to a printer or a PDF.
 * Everything is drawn from one source, fonte_, laid out for impressora_: mostrar picks and clamps
 * the page, desenhar paints it into imagem_, and a timer lays out further pages in short slices
 * until the total is known. The source and the printer are held by reference and must outlive the
 * dialog. While imprimirEm runs, imprimindo_ keeps the timer away from the source.
 */
#include "tfrmvisualizacao.h"

#include "fontedepaginas.h"
#include "guarda.h"
#include "impressaoempaginas.h"
#include "mensagens.h"
#include "nomeado.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

// Time given to the layout of further pages between two turns of the window's events.
constexpr qint64 kFatiaDaContagemMs = 15;

}  // namespace

TFrmVisualizacao::TFrmVisualizacao(FonteDePaginas& fonte, QPrinter& impressora,
                                   Mensagens& mensagens, QWidget* parent)
    : QDialog(parent), fonte_(fonte), impressora_(impressora), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("FrmVisualizacao"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(900, 720);

    const auto botao = [this](const char* nome) {
        auto* b = nomeado(new QToolButton(this), nome);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    BtnPrimeira = botao("BtnPrimeira");
    BtnAnterior = botao("BtnAnterior");
    EdtPagina = nomeado(new QSpinBox(this), "EdtPagina");
    EdtPagina->setMinimum(1);
    // Without this, typing 120 would show pages 1, 12 and 120 in turn; now the value counts only
    // when the typing is finished.
    EdtPagina->setKeyboardTracking(false);
    LblPaginas = nomeado(new QLabel(this), "LblPaginas");
    BtnProxima = botao("BtnProxima");
    BtnUltima = botao("BtnUltima");
    BtnMenos = botao("BtnMenos");
    BtnMais = botao("BtnMais");
    BtnPagina = botao("BtnPagina");
    BtnImprimir = botao("BtnImprimir");
    BtnPdf = botao("BtnPdf");
    BtnFechar = botao("BtnFechar");
    AreaDaPagina = nomeado(new QScrollArea(this), "AreaDaPagina");
    AreaDaPagina->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    AreaDaPagina->setBackgroundRole(QPalette::Dark);
    ImgPagina = nomeado(new QLabel(AreaDaPagina), "ImgPagina");
    AreaDaPagina->setWidget(ImgPagina);
    // The viewport, not the dialog, is watched, because its size is the room the page is fitted
    // to.
    AreaDaPagina->viewport()->installEventFilter(this);

    auto* barra = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BtnPrimeira, BtnAnterior, EdtPagina,
                                                      LblPaginas, BtnProxima, BtnUltima, BtnMenos,
                                                      BtnMais, BtnPagina, BtnImprimir, BtnPdf})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(BtnFechar);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(barra);
    coluna->addWidget(AreaDaPagina, 1);

    connect(BtnPrimeira, &QToolButton::clicked, this, guardado([this] { mostrar(0); }));
    connect(BtnAnterior, &QToolButton::clicked, this, guardado([this] { mostrar(atual_ - 1); }));
    connect(BtnProxima, &QToolButton::clicked, this, guardado([this] { mostrar(atual_ + 1); }));
    connect(BtnUltima, &QToolButton::clicked, this, guardado([this] {
                // The last page needs the whole layout; a long one shows its progress.
                QProgressDialog progresso(tr("Contando as páginas…"), tr("Cancelar"), 0, 0, this);
                progresso.setWindowModality(Qt::WindowModal);
                // The progress window appears only for work expected to last beyond half a second,
                // so short printouts do not flash it.
                progresso.setMinimumDuration(500);
                // Lays out 200 more at a time until nothing is left, refreshing both figures since
                // the estimate can move. Cancelling keeps what is laid out: with 600 pages known,
                // the preview goes to page 600.
                while (fonte_.avancar(200)) {
                    progresso.setMaximum(fonte_.estimativa());
                    progresso.setValue(fonte_.conhecidas());
                    if (progresso.wasCanceled())
                        break;
                }
                mostrar(fonte_.conhecidas() - 1);
            }));
    connect(EdtPagina, &QSpinBox::valueChanged, this,
            guardado([this](int pagina) { mostrar(pagina - 1); }));
    connect(BtnMenos, &QToolButton::clicked, this, guardado([this] { ampliar(1 / 1.25); }));
    connect(BtnMais, &QToolButton::clicked, this, guardado([this] { ampliar(1.25); }));
    connect(BtnPagina, &QToolButton::clicked, this,
            guardado(this, &TFrmVisualizacao::BtnPaginaClick));
    connect(BtnImprimir, &QToolButton::clicked, this,
            guardado(this, &TFrmVisualizacao::BtnImprimirClick));
    connect(BtnPdf, &QToolButton::clicked, this, guardado(this, &TFrmVisualizacao::BtnPdfClick));
    connect(BtnFechar, &QToolButton::clicked, this, &QDialog::reject);
    const auto atalho = [this](QKeySequence tecla, auto acao) {
        connect(new QShortcut(tecla, this), &QShortcut::activated, this, guardado(acao));
    };
    atalho(QKeySequence(Qt::Key_PageDown), [this] { mostrar(atual_ + 1); });
    atalho(QKeySequence(Qt::Key_PageUp), [this] { mostrar(atual_ - 1); });
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { mostrar(0); });
    atalho(QKeySequence::ZoomIn, [this] { ampliar(1.25); });
    atalho(QKeySequence::ZoomOut, [this] { ampliar(1 / 1.25); });
    atalho(QKeySequence::Print, [this] { BtnImprimirClick(); });

    contagem_ = new QTimer(this);
    // An interval of 0 fires whenever the event loop has nothing else waiting, so the layout goes
    // on between the user's actions.
    contagem_->setInterval(0);
    connect(contagem_, &QTimer::timeout, this,
            guardado(this, &TFrmVisualizacao::continuarContagem));
    retraduzir();
    fonte_.preparar(impressora_);
    mostrar(0);
    contagem_->start();
    BtnImprimir->setFocus();
}

void TFrmVisualizacao::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

bool TFrmVisualizacao::eventFilter(QObject* objeto, QEvent* event)
{
    // The page follows the size of the room it has, whenever that changes.
    if (objeto == AreaDaPagina->viewport() && event->type() == QEvent::Resize)
        executarGuardado([this] { desenhar(); });
    // The resize is only observed; the event goes on to its normal handling.
    return QDialog::eventFilter(objeto, event);
}

void TFrmVisualizacao::retraduzir()
{
    setWindowTitle(tr("Visualizar impressão"));
    BtnPrimeira->setText(tr("Primeira"));
    BtnAnterior->setText(tr("Anterior"));
    BtnProxima->setText(tr("Próxima"));
    BtnUltima->setText(tr("Última"));
    BtnMenos->setText(tr("Reduzir"));
    BtnMais->setText(tr("Ampliar"));
    BtnPagina->setText(tr("Configurar página…"));
    BtnImprimir->setText(tr("&Imprimir…"));
    BtnPdf->setText(tr("Salvar &PDF…"));
    BtnFechar->setText(tr("&Fechar"));
    EdtPagina->setToolTip(tr("Página"));
    atualizarContagem();
}

void TFrmVisualizacao::atualizarContagem()
{
    const QLocale local;
    LblPaginas->setText(fonte_.completa()
                            ? tr("de %1").arg(local.toString(fonte_.conhecidas()))
                            : tr("de cerca de %1").arg(local.toString(fonte_.estimativa())));
    // Setting the range or the value would otherwise emit valueChanged, which calls mostrar, which
    // calls this method again.
    const QSignalBlocker calado(EdtPagina);
    // An estimate can fall below the page already reached. With an estimate of 8 while the tenth
    // page is shown, atual_ is 9 and the maximum becomes 10; with 8, the box would pull the number
    // back.
    EdtPagina->setMaximum(fonte_.completa() ? fonte_.conhecidas()
                                            : std::max(fonte_.estimativa(), atual_ + 1));
    EdtPagina->setValue(atual_ + 1);
}

void TFrmVisualizacao::continuarContagem()
{
    // imprimirEm processes events between pages, so the timer can fire in the middle of a print;
    // preparing the source here would disturb the pages being printed.
    if (imprimindo_)
        return;
    fonte_.preparar(impressora_);
    QElapsedTimer relogio;
    relogio.start();
    // The clock is read between steps of 20, so a slice can pass its limit by one step but always
    // gets at least one done when the clock has just started.
    while (relogio.elapsed() < kFatiaDaContagemMs && fonte_.avancar(20)) {
    }
    atualizarContagem();
    if (fonte_.completa()) {
        contagem_->stop();
        desenhar();  // the page shown was painted with the estimate in its footer
    }
}

// Any number may be asked for: Anterior on the first page gives -1, which becomes 0, and page 40
// of a printout that ends after 12 becomes 11, the last. An empty printout stays at 0. The spin
// box counts from 1, hence the shift by one where it connects here.
void TFrmVisualizacao::mostrar(int pagina)
{
    fonte_.preparar(impressora_);
    pagina = std::max(0, pagina);
    if (!fonte_.existe(pagina))
        pagina = std::max(0, fonte_.conhecidas() - 1);
    atual_ = pagina;
    atualizarContagem();
    desenhar();
    Q_EMIT paginaMostrada(atual_);
}

void TFrmVisualizacao::desenhar()
{
    // The page is painted at the printer's resolution, scaled down to the screen, so that it
    // breaks and wraps exactly as it prints.
    const QPageLayout pagina = impressora_.pageLayout();
    const int dpi = impressora_.logicalDpiX();
    const QRect inteira = pagina.fullRectPixels(dpi);
    const QRect util = pagina.paintRectPixels(dpi);
    // The whole page in the room there is without scroll bars (so that a larger page does not
    // shrink its own room), times the zoom.
    const QSize janela = AreaDaPagina->maximumViewportSize() - QSize(24, 24);
    // The smaller ratio makes both sides fit. A page of 5000 by 7000 dots in a room of 800 by 700
    // gives 0.16 and 0.1, so 0.1, and an image of about 500 by 700. On a screen with a pixel ratio
    // of 2 it is 0.2, twice the pixels for the same size on screen. The floor keeps the scale
    // positive when the window is so small that the room, less its border, is zero or negative.
    const double escala = std::max(0.02, std::min(double(janela.width()) / inteira.width(),
                                                  double(janela.height()) / inteira.height()) *
                                             zoom_ * devicePixelRatioF());
    imagem_ = QImage(std::max(1, int(inteira.width() * escala)),
                     std::max(1, int(inteira.height() * escala)), QImage::Format_RGB32);
    // The image claims the printer's resolution, 600 dpi being 23622 dots per metre, so that fonts
    // sized in points measure as they do on paper before the painter shrinks them.
    const int pontosPorMetro = int(dpi / 0.0254 + 0.5);
    imagem_.setDotsPerMeterX(pontosPorMetro);
    imagem_.setDotsPerMeterY(pontosPorMetro);
    // A new QImage holds undefined pixels until it is filled.
    imagem_.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted to a pixmap.
        QPainter pintor(&imagem_);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        pintor.scale(escala, escala);
        // Moves the origin to the corner of the printable area, leaving the margins white. It
        // follows the scaling, so the distance is in printer dots: 300 dots at a scale of 0.1 are
        // 30 pixels.
        pintor.translate(util.topLeft() - inteira.topLeft());
        fonte_.pintar(atual_, pintor);
    }
    QPixmap figura = QPixmap::fromImage(imagem_);
    figura.setDevicePixelRatio(devicePixelRatioF());
    ImgPagina->setPixmap(figura);
    // The scroll area does not resize its widget by itself here, so the label takes the page's
    // size for the scroll bars to match.
    ImgPagina->resize(figura.deviceIndependentSize().toSize());
}

// The zoom multiplies the fitted size and stays between a quarter and four times it. From 1, the
// seventh step of Ampliar would reach about 4.77 and stops at 4; Reduzir then gives 3.2.
void TFrmVisualizacao::ampliar(double fator)
{
    zoom_ = std::clamp(zoom_ * fator, 0.25, 4.0);
    desenhar();
}

void TFrmVisualizacao::BtnPaginaClick()
{
    QPageSetupDialog configuracao(&impressora_, this);
    if (configuracao.exec() != QDialog::Accepted)
        return;
    // The dialog has changed the layout of impressora_, so pages may break elsewhere and the old
    // page number means little. mostrar prepares the source for the new layout, and the timer is
    // started again because it stops once a count is complete.
    mostrar(0);
    contagem_->start();
}

void TFrmVisualizacao::BtnImprimirClick()
{
    QPrintDialog dialogo(&impressora_, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    imprimirEm(impressora_);
    // The next print goes to the printer again unless the user picks a file once more.
    impressora_.setOutputFileName(QString());
    mostrar(atual_);
}

void TFrmVisualizacao::BtnPdfClick()
{
    const QString arquivo = mensagens_.arquivoParaGravar(
        this, tr("Salvar PDF"), QString(), tr("Documentos PDF (*.pdf)"), QStringLiteral("pdf"));
    if (arquivo.isEmpty())
        return;
    // A printer object of its own, so that impressora_ keeps its output settings; only the page
    // layout is carried over.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setPageLayout(impressora_.pageLayout());
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(arquivo);
    imprimirEm(pdf);
}

int TFrmVisualizacao::imprimirEm(QPrinter& destino)
{
    // A file chosen is not written through a link the user did not agree to; refused, nothing
    // is printed, and the name is not asked again.
    if (!destino.outputFileName().isEmpty()) {
        const std::optional<QString> arquivo =
            mensagens_.destinoParaGravar(this, destino.outputFileName());
        // The name agreed to replaces the one chosen, as the two may differ; a refusal leaves the
        // name empty.
        destino.setOutputFileName(arquivo.value_or(QString()));
        if (!arquivo)
            return 0;
    }
    imprimindo_ = true;
    // Lowers the flag on every way out, an exception included; left raised, it would stop the page
    // count for good.
    const auto fim = qScopeGuard([this] { imprimindo_ = false; });
    QProgressDialog progresso(tr("Gerando as páginas…"), tr("Cancelar"), 0, 0, this);
    // Blocks the preview's buttons while processEvents runs below, so that a second print or a
    // change of page cannot start in the middle of this one.
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(500);
    return imprimirEmPaginas(fonte_, destino, [&](int pagina, int total) {
        progresso.setMaximum(total);
        progresso.setValue(pagina);
        QApplication::processEvents();
        return !progresso.wasCanceled();
    });
}
