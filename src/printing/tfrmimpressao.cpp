#include "tfrmimpressao.h"

#include "campo.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "relatorio.h"
#include "tabledataset.h"
#include "tfrmvisualizacao.h"

#include <QPrinter>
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

QStringList TFrmImpressao::linhasDoRegistro(const std::function<QString(int)>& valor) const
{
    QStringList linhas{QString(),
                       tr("****Cadastro gerado pelo Tabelora - Orvalen / %1****").arg(site_)};
    for (int i = 0; i < TblDados.fieldCount(); ++i) {
        Campo campo = TblDados.field(i);
        if (!impresso(campo))
            continue;
        campo.mascara.clear();  // the value as text, without the editor's masks
        linhas.append(campo.nomeExibido() + QStringLiteral(": ") + textoExibido(campo, valor(i)));
    }
    return linhas;
}

void TFrmImpressao::AdicionarRegistro()
{
    QRMemo1.append(linhasDoRegistro([this](int campo) { return TblDados.fieldText(campo); }));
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
            return linhasDoRegistro(
                [&](int campo) { return TblDados.textAt(int(registro), campo); });
        },
        2 + camposImpressos());
    mostrarVisualizacao();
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
    // Made once per printout: the page the user sets up stays for the preview and every print.
    QPrinter impressora(QPrinter::HighResolution);
    Relatorio::prepararPagina(impressora);
    Relatorio relatorio(QRMemo1);
    TFrmVisualizacao visualizacao(relatorio, impressora, mensagens_, this);
    Q_EMIT visualizacaoAberta(&visualizacao);
    visualizacao.exec();
}
