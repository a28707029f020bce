/*
 * Offers the ways of printing the records and takes each one to the same modal preview. The two
 * plain printouts gather lines in QRMemo1, which outlives a click and so is cleared before each
 * use, and mostrarVisualizacao turns it into pages. The list, the record sheets, the labels and
 * the letters skip the memo: their imprimir methods conclude the pending edit, set up the
 * printer's page and build a page source over the dataset. In both cases mostrar runs the preview,
 * while the page source and the printer live on the caller's stack.
 */
#include "tfrmimpressao.h"

#include "campo.h"
#include "camposdaimpressao.h"
#include "formatosdeetiquetas.h"
#include "guarda.h"
#include "maladireta.h"
#include "mensagens.h"
#include "nomeado.h"
#include "relatorio.h"
#include "relatoriodeetiquetas.h"
#include "relatorioemfichas.h"
#include "relatorioemlista.h"
#include "tabledataset.h"
#include "tfrmetiquetas.h"
#include "tfrmmaladireta.h"
#include "tfrmopcoesdalista.h"
#include "tfrmvisualizacao.h"

#include <QAbstractButton>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QPrinter>
#include <QToolButton>

TFrmImpressao* FrmImpressao = nullptr;

TFrmImpressao::TFrmImpressao(TableDataset& dados, QString site, Mensagens& mensagens,
                             QWidget* parent)
    : QDialog(parent), TblDados(dados), site_(std::move(site)), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("FrmImpressao"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The buttons are placed by hand for this size. In the lower row, 110 and 95 pixels with a gap
    // of 4 make 209, the width of the button above, and both rows end at 457.
    setFixedSize(472, 90);
    QFont fonte;
    fonte.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    // Sized in pixels, as the buttons are: a size in points would grow with the screen's
    // resolution and overflow them.
    fonte.setPixelSize(11);
    setFont(fonte);
    setAutoFillBackground(true);
    QPalette branco = palette();
    // The texts are set along with the background: under a dark theme, they would otherwise stay
    // light on white.
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::WindowText, Qt::black);
    branco.setColor(QPalette::ButtonText, Qt::black);
    setPalette(branco);
    // Flat buttons show no focus of their own: the one the keyboard is on gets a frame.
    setStyleSheet(
        QStringLiteral("QToolButton:focus { border: 1px solid palette(highlight); "
                       "background: palette(alternate-base); }"));

    const auto botao = [this](const char* nome, QRect onde, void (TFrmImpressao::*clique)()) {
        auto* b = nomeado(new QToolButton(this), nome);
        b->setAutoRaise(true);  // flat until the mouse is over it
        // Takes the focus by click as well as by Tab, so that Enter, handled in keyPressEvent,
        // repeats the button last used.
        b->setFocusPolicy(Qt::StrongFocus);
        b->setGeometry(onde);
        connect(b, &QToolButton::clicked, this, guardado(this, clique));
        return b;
    };
    SpeedButton1 = botao("SpeedButton1", {16, 19, 209, 22}, &TFrmImpressao::SpeedButton1Click);
    SpeedButton2 = botao("SpeedButton2", {248, 19, 209, 22}, &TFrmImpressao::SpeedButton2Click);
    BtnLista = botao("BtnLista", {16, 51, 110, 22}, &TFrmImpressao::BtnListaClick);
    BtnFicha = botao("BtnFicha", {130, 51, 95, 22}, &TFrmImpressao::BtnFichaClick);
    BtnEtiquetas = botao("BtnEtiquetas", {248, 51, 95, 22}, &TFrmImpressao::BtnEtiquetasClick);
    BtnMalaDireta = botao("BtnMalaDireta", {347, 51, 110, 22}, &TFrmImpressao::BtnMalaDiretaClick);
    retraduzir();
}

void TFrmImpressao::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

void TFrmImpressao::retraduzir()
{
    setWindowTitle(tr("Impressão"));
    SpeedButton1->setText(tr("Imprimir registro atual"));
    SpeedButton2->setText(tr("Imprimir todos os registros filtrados"));
    BtnLista->setText(tr("Relatório em lista"));
    BtnFicha->setText(tr("Ficha"));
    BtnEtiquetas->setText(tr("Etiquetas"));
    BtnMalaDireta->setText(tr("Mala direta"));
}

// QDialog's own handling of Enter looks for a default QPushButton, and these are tool buttons, so
// without this the key would print nothing.
void TFrmImpressao::keyPressEvent(QKeyEvent* event)
{
    // Enter prints what the keyboard is on, as a click would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        if (auto* botao = qobject_cast<QAbstractButton*>(focusWidget())) {
            botao->click();
            return;
        }
    QDialog::keyPressEvent(event);
}

// The lines of one record, with each value asked of valor, so the same layout serves the current
// record and any record by number. A blank line and the title come first, then at least one line
// per field: 12 fields give 14 lines, and a value of three lines among them makes it 16.
QStringList TFrmImpressao::linhasDoRegistro(const std::function<QString(int)>& valor) const
{
    QStringList linhas{QString(),
                       tr("****Cadastro gerado pelo Tabelora - Orvalen / %1****").arg(site_)};
    for (int i : impressao::camposImpressos(TblDados)) {
        const Campo campo = impressao::semMascara(TblDados.field(i));
        // A value's line breaks start lines of their own, under the field's line.
        const QStringList partes = impressao::linhasDoTexto(textoExibido(campo, valor(i)));
        // first() needs linhasDoTexto to return at least one part, even for an empty value.
        linhas.append(impressao::nomeImpresso(campo) + QStringLiteral(": ") + partes.first());
        linhas += partes.mid(1);
    }
    return linhas;
}

// Adds to what the memo already holds; clearing it is up to the caller.
void TFrmImpressao::AdicionarRegistro()
{
    QRMemo1.append(linhasDoRegistro([this](int campo) { return TblDados.fieldText(campo); }));
}

void TFrmImpressao::SpeedButton1Click()
{
    // Without this, a second click would print the records of the first one again.
    QRMemo1.clear();
    AdicionarRegistro();
    mostrarVisualizacao();
}

void TFrmImpressao::SpeedButton2Click()
{
    QRMemo1.clear();
    // This count serves only the question to the user. It is asked for again below, once the moves
    // have ended the edit. A count equal to the limit goes ahead without asking.
    const int registros = TblDados.recordCount();
    if (registros > kRegistrosSemAviso && !confirmarTamanho(registros))
        return;
    {
        // The move to the first record ends a pending edit, which may change the count; the
        // editor is then left on the last record, as a walk over them all would leave it, and
        // bound controls hear of it once.
        const TableDataset::Pausa pausa(TblDados);
        TblDados.first();
        TblDados.last();
    }
    // The records stay as they are while the preview is open (it is modal), so each record's
    // lines are made from its stored values when its page is laid out or painted.
    QRMemo1.appendBlocos(
        TblDados.recordCount(),
        [this](qsizetype registro) {
            // Reads by record number, so laying out a page does not depend on which record is
            // current. The figure passed after this function is the usual length of a block, two
            // opening lines and one per field; values with line breaks make a block longer.
            return linhasDoRegistro(
                [&](int campo) { return TblDados.textAt(int(registro), campo); });
        },
        2 + camposImpressos());
    mostrarVisualizacao();
}

int TFrmImpressao::camposImpressos() const
{
    // The namespace is required: inside the class, the plain name would find this method and not
    // the function that lists the fields.
    return int(impressao::camposImpressos(TblDados).size());
}

bool TFrmImpressao::confirmarTamanho(int registros)
{
    // Told from the count alone: a million records are not built to be refused.
    QPrinter medida(QPrinter::HighResolution);
    // Nothing is printed on this one; it only gives the estimate the same page the preview starts
    // with.
    Relatorio::prepararPagina(medida);
    // The wider type also makes the multiplication below wide, so a large count does not overflow
    // an int where qsizetype has 64 bits. 5,000 records of 12 fields give 5,000 x 14 = 70,000
    // lines. Line breaks within values are not counted, hence the "cerca de" in the question.
    const qsizetype linhasPorRegistro = 2 + camposImpressos();
    const int paginas = Relatorio::estimarPaginas(registros * linhasPorRegistro, medida);
    // Any answer other than Sim, whatever way the question was closed, calls the printing off.
    return mensagens_.dialogo(this,
                              tr("Serão impressos %1 registros, em cerca de %2 páginas. Deseja "
                                 "continuar?")
                                  .arg(registros)
                                  .arg(paginas),
                              Mensagens::Tipo::Confirmacao,
                              Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim;
}

void TFrmImpressao::mostrarVisualizacao()
{
    // Made once per printout: the page the user sets up stays for the preview and every print.
    QPrinter impressora(QPrinter::HighResolution);
    Relatorio::prepararPagina(impressora);
    Relatorio relatorio(QRMemo1);
    mostrar(relatorio, impressora);
}

void TFrmImpressao::mostrar(FonteDePaginas& fonte, QPrinter& impressora)
{
    TFrmVisualizacao visualizacao(fonte, impressora, mensagens_, this);
    // Sent before exec, which returns only when the preview closes. The pointer is to a local
    // object, so a receiver must not keep it beyond that.
    Q_EMIT visualizacaoAberta(&visualizacao);
    visualizacao.exec();
}

QString TFrmImpressao::nomeDoCadastro() const
{
    return TblDados.tableName();
}

// The orientation goes to the printer alone: the report measures its columns for the device it is
// given. The edit is concluded before the report is built, since the report reads the dataset
// through a const reference and cannot do it itself.
void TFrmImpressao::imprimirLista(const OpcoesDaLista& opcoes, bool paisagem)
{
    TblDados.concluirEdicao();
    QPrinter impressora(QPrinter::HighResolution);
    RelatorioEmLista::prepararPagina(impressora, paisagem);
    RelatorioEmLista lista(TblDados, opcoes);
    mostrar(lista, impressora);
}

// Has no options to ask for, so the button comes straight here. The page is the same as that of
// the plain printouts.
void TFrmImpressao::imprimirFichas()
{
    TblDados.concluirEdicao();
    QPrinter impressora(QPrinter::HighResolution);
    Relatorio::prepararPagina(impressora);
    RelatorioEmFichas fichas(TblDados, nomeDoCadastro(), QDate::currentDate());
    mostrar(fichas, impressora);
}

void TFrmImpressao::imprimirEtiquetas(const FormatoDeEtiqueta& formato,
                                      const std::vector<int>& campos, int inicio, bool teste)
{
    TblDados.concluirEdicao();
    QPrinter impressora(QPrinter::HighResolution);
    // The page and the labels must be given the same format, or the labels would be laid out for
    // another sheet.
    RelatorioDeEtiquetas::prepararPagina(impressora, formato);
    RelatorioDeEtiquetas etiquetas(TblDados, formato, campos, inicio, teste);
    mostrar(etiquetas, impressora);
}

void TFrmImpressao::imprimirCartas(const QString& modelo, bool html)
{
    TblDados.concluirEdicao();
    QPrinter impressora(QPrinter::HighResolution);
    Relatorio::prepararPagina(impressora);
    MalaDireta cartas(TblDados, modelo, html);
    mostrar(cartas, impressora);
}

void TFrmImpressao::BtnListaClick()
{
    TFrmOpcoesDaLista opcoes(TblDados, this);
    Q_EMIT opcoesAbertas(&opcoes);
    if (opcoes.exec() != QDialog::Accepted)
        return;
    OpcoesDaLista escolhidas = opcoes.opcoes();
    // The dialog's answer is completed here with what the header shows. An empty filter stands for
    // every record.
    escolhidas.cadastro = nomeDoCadastro();
    escolhidas.filtro = TblDados.filtroEmPalavras();
    escolhidas.data = QDate::currentDate();
    imprimirLista(escolhidas, opcoes.paisagem());
}

void TFrmImpressao::BtnFichaClick()
{
    imprimirFichas();
}

void TFrmImpressao::BtnEtiquetasClick()
{
    TFrmEtiquetas opcoes(TblDados, this);
    Q_EMIT opcoesAbertas(&opcoes);
    // Connected before exec, which blocks until the dialog closes. The settings are read at the
    // moment of the click, so each test shows the measures as they stand then, with no fields and
    // from the first label. The capture by reference holds because the connection ends with
    // opcoes, its sender.
    connect(&opcoes, &TFrmEtiquetas::paginaDeTeste, this,
            guardado([&] { imprimirEtiquetas(opcoes.formato(), {}, 1, true); }));
    if (opcoes.exec() != QDialog::Accepted)
        return;
    imprimirEtiquetas(opcoes.formato(), opcoes.campos(), opcoes.inicio(), false);
}

void TFrmImpressao::BtnMalaDiretaClick()
{
    TFrmMalaDireta opcoes(TblDados, mensagens_, this);
    Q_EMIT opcoesAbertas(&opcoes);
    if (opcoes.exec() != QDialog::Accepted)
        return;
    // A closed dialog still holds its values: opcoes lives until this method returns, so the model
    // and its kind can be read after exec.
    imprimirCartas(opcoes.modelo(), opcoes.html());
}
