#include "tfrmimpressao.h"

#include "campo.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "relatorio.h"
#include "tabledataset.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolButton>

TFrmImpressao* FrmImpressao = nullptr;

TFrmImpressao::TFrmImpressao(TableDataset& dados, QString site, Mensagens& mensagens,
                             QWidget* parent)
    : QDialog(parent), TblDados(dados), site_(std::move(site)), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("FrmImpressao"));
    setWindowTitle(tr("Impressão"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(472, 60);
    QFont fonte;
    fonte.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    fonte.setPixelSize(11);
    setFont(fonte);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    const auto botao = [this](const char* nome, const QString& texto, int esquerda) {
        auto* b = nomeado(new QToolButton(this), nome);
        b->setText(texto);
        b->setAutoRaise(true);  // flat until the mouse is over it
        b->setGeometry(esquerda, 19, 209, 22);
        return b;
    };
    SpeedButton1 = botao("SpeedButton1", tr("Imprimir registro atual"), 16);
    SpeedButton2 = botao("SpeedButton2", tr("Imprimir todos os registros filtrados"), 248);
    connect(SpeedButton1, &QToolButton::clicked, this,
            guardado(this, &TFrmImpressao::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            guardado(this, &TFrmImpressao::SpeedButton2Click));
}

namespace {

bool impresso(const Campo& campo)
{
    return campo.nome.toLower() != QLatin1String("index");
}

}  // namespace

void TFrmImpressao::AdicionarRegistro()
{
    QRMemo1.append(QString());
    QRMemo1.append(tr("****Cadastro gerado pelo Tabelora - Orvalen / %1****").arg(site_));
    for (int i = 0; i < TblDados.fieldCount(); ++i) {
        Campo campo = TblDados.field(i);
        if (!impresso(campo))
            continue;
        campo.mascara.clear();  // the value as text, without the editor's masks
        QRMemo1.append(campo.nomeExibido() + QStringLiteral(": ") +
                       textoExibido(campo, TblDados.fieldText(i)));
    }
}

void TFrmImpressao::SpeedButton1Click()
{
    QRMemo1.clear();
    AdicionarRegistro();
    mostrarVisualizacao();
}

void TFrmImpressao::SpeedButton2Click()
{
    QRMemo1.clear();
    const int registros = TblDados.recordCount();
    if (registros > kRegistrosSemAviso && !confirmarTamanho(registros))
        return;
    if (!juntarTodos()) {
        QRMemo1.clear();
        return;
    }
    mostrarVisualizacao();
}

bool TFrmImpressao::juntarTodos()
{
    QProgressDialog progresso(tr("Preparando os registros…"), tr("Cancelar"), 0, 0, this);
    progresso.setWindowModality(Qt::ApplicationModal);
    progresso.setMinimumDuration(500);
    // Bound controls show the last record once the walk is over, not every one on the way.
    const TableDataset::Pausa pausa(TblDados);
    TblDados.first();  // ends a pending edit, which may change the count
    progresso.setMaximum(TblDados.recordCount());
    constexpr int kRegistrosPorPasso = 500;
    for (int feitos = 0; !TblDados.eof(); ++feitos) {
        if (feitos % kRegistrosPorPasso == 0) {
            progresso.setValue(feitos);  // a modal progress keeps the windows answering
            if (progresso.wasCanceled())
                return false;
        }
        AdicionarRegistro();
        TblDados.next();
    }
    return true;
}

int TFrmImpressao::camposImpressos() const
{
    int campos = 0;
    for (int i = 0; i < TblDados.fieldCount(); ++i)
        campos += impresso(TblDados.field(i)) ? 1 : 0;
    return campos;
}

bool TFrmImpressao::confirmarTamanho(int registros)
{
    // Told from the count alone: a million records are not built to be refused.
    QPrinter medida(QPrinter::HighResolution);
    Relatorio::prepararPagina(medida);
    const qsizetype linhasPorRegistro = 2 + camposImpressos();
    const int paginas = Relatorio::estimarPaginas(registros * linhasPorRegistro, medida);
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
    // Made once per printout: the page the user picks in the print dialog stays for every paint.
    QPrinter impressora(QPrinter::HighResolution);
    Relatorio::prepararPagina(impressora);
    Relatorio relatorio(QRMemo1);
    QPrintPreviewDialog visualizacao(&impressora, this);
    visualizacao.setWindowTitle(tr("Visualizar impressão"));
    visualizacao.resize(900, 720);
    connect(&visualizacao, &QPrintPreviewDialog::paintRequested, this,
            guardado([&](QPrinter* destino) {
                // A file chosen in the print dialog is not written through a link the user did
                // not agree to; refused, nothing is printed, and the name is not asked again.
                if (!destino->outputFileName().isEmpty()) {
                    const std::optional<QString> arquivo =
                        mensagens_.destinoParaGravar(&visualizacao, destino->outputFileName());
                    destino->setOutputFileName(arquivo.value_or(QString()));
                    if (!arquivo)
                        return;
                }
                // A long printout shows its progress and can be stopped; the window keeps
                // answering meanwhile.
                QProgressDialog progresso(tr("Gerando as páginas…"), tr("Cancelar"), 0, 0,
                                          &visualizacao);
                progresso.setWindowModality(Qt::WindowModal);
                progresso.setMinimumDuration(500);
                relatorio.imprimir(*destino, [&](int pagina, int total) {
                    progresso.setMaximum(total);
                    progresso.setValue(pagina);
                    QApplication::processEvents();
                    return !progresso.wasCanceled();
                });
            }));
    Q_EMIT visualizacaoAberta(&visualizacao);
    visualizacao.exec();
}
