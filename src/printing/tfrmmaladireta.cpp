/*
 * Lets the user write or load the text of a form letter, which the caller reads back through
 * modelo() and html(). The constructor fills the field list from the dataset once, so the names
 * offered are those of that moment. The text comes from typing, from inserted fields or from a
 * file that replaces it whole; html_ changes only when a file is read.
 */
#include "tfrmmaladireta.h"

#include "camposdaimpressao.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "tabledataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextDocumentFragment>

TFrmMalaDireta::TFrmMalaDireta(const TableDataset& dados, Mensagens& mensagens, QWidget* parent)
    : QDialog(parent), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("FrmMalaDireta"));
    resize(640, 480);
    LblTexto = nomeado(new QLabel(this), "LblTexto");
    EdtTexto = nomeado(new QPlainTextEdit(this), "EdtTexto");
    // Tab moves on to the field list instead of typing a tab into the letter.
    EdtTexto->setTabChangesFocus(true);
    LblTexto->setBuddy(EdtTexto);
    CmbCampo = nomeado(new QComboBox(this), "CmbCampo");
    for (int c : impressao::camposImpressos(dados))
        CmbCampo->addItem(impressao::nomeImpresso(dados.field(c)));
    BtnInserir = nomeado(new QPushButton(this), "BtnInserir");
    BtnArquivo = nomeado(new QPushButton(this), "BtnArquivo");
    Botoes = nomeado(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
                     "Botoes");
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(LblTexto);
    coluna->addWidget(EdtTexto, 1);
    auto* linha = new QHBoxLayout;
    linha->addWidget(CmbCampo, 1);
    linha->addWidget(BtnInserir);
    linha->addWidget(BtnArquivo);
    coluna->addLayout(linha);
    coluna->addWidget(Botoes);
    connect(BtnInserir, &QPushButton::clicked, this, guardado([this] {
                // The name goes in between the marks as nomeImpresso gives it, at the cursor or
                // over the selection: a field printed as Cidade becomes «Cidade».
                EdtTexto->insertPlainText(QStringLiteral("«%1»").arg(CmbCampo->currentText()));
                EdtTexto->setFocus();
            }));
    connect(BtnArquivo, &QPushButton::clicked, this,
            guardado(this, &TFrmMalaDireta::BtnArquivoClick));
    connect(Botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Comes after every control is made, since it sets the text of each through its pointer.
    retraduzir();
    EdtTexto->setFocus();
}

void TFrmMalaDireta::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

void TFrmMalaDireta::retraduzir()
{
    setWindowTitle(tr("Mala direta"));
    LblTexto->setText(tr("&Texto da carta (os campos entre « e »):"));
    BtnInserir->setText(tr("&Inserir campo"));
    BtnArquivo->setText(tr("&Abrir arquivo…"));
    Botoes->button(QDialogButtonBox::Ok)->setText(tr("&Visualizar"));
    Botoes->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
}

// Giving up the choice of a file, or a failed read, returns before anything is assigned, so the
// letter and html_ stay as they were.
void TFrmMalaDireta::BtnArquivoClick()
{
    const QString arquivo = mensagens_.arquivoParaLer(
        this, tr("Abrir a carta"), tr("Textos e páginas (*.txt *.htm *.html);;Todos (*)"));
    if (arquivo.isEmpty())
        return;
    const std::optional<QByteArray> bytes = mensagens_.lerArquivo(this, arquivo);
    if (!bytes)
        return;
    // UTF-8 where it reads as UTF-8; otherwise the Windows Latin text older editors write.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The bytes are decoded when the result becomes a QString, so hasError has an answer only
    // after this line. A lone byte E7, the Latin-1 ç, followed by a plain letter is not valid
    // UTF-8 and leads to the second reading.
    QString texto = utf8(*bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(*bytes);
    const QString sufixo = QFileInfo(arquivo).suffix().toLower();
    // Markup in a .txt file counts too. The flag is assigned afresh, so a plain file read after an
    // HTML one clears it.
    html_ = sufixo == QLatin1String("htm") || sufixo == QLatin1String("html") ||
            Qt::mightBeRichText(texto);
    // Set as plain text, so an HTML letter shows its tags for editing and modelo() returns them.
    EdtTexto->setPlainText(texto);
}

QString TFrmMalaDireta::modelo() const
{
    return EdtTexto->toPlainText();
}
