/*
 * Builds and reads the dialog that picks the label sheet, the fields to print and the label to
 * start on. The constructor creates the widgets without captions; retraduzir then writes the texts
 * and mostrarFormato fills in the measures, so both run at its end. The answers are read through
 * formato, campos and inicio, after the dialog is accepted or, for a test page, while it is still
 * open. The combo's index decides the sheet: each known one sits at its own index in
 * formatosDeEtiquetas, and the index past them means the user's own measures.
 */
#include "tfrmetiquetas.h"

#include "camposdaimpressao.h"
#include "guarda.h"
#include "nomeado.h"
#include "tabledataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

TFrmEtiquetas::TFrmEtiquetas(const TableDataset& dados, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEtiquetas"));
    LblFormato = nomeado(new QLabel(this), "LblFormato");
    CmbFormato = nomeado(new QComboBox(this), "CmbFormato");
    for (const FormatoDeEtiqueta& f : formatosDeEtiquetas())
        CmbFormato->addItem(f.descricao());
    // This must stay the last item: retraduzir names it by count() - 1, and mostrarFormato and
    // formato take an index past the known sheets as the user's own. With 5 known sheets, it is
    // index 5.
    CmbFormato->addItem(QString());  // Personalizada
    LblFormato->setBuddy(CmbFormato);
    // The range starts at 1, so a sheet typed by the user has at least one row and one column, and
    // the starting label counts from 1.
    const auto inteiro = [this](const char* nome, int maximo) {
        auto* e = nomeado(new QSpinBox(this), nome);
        e->setRange(1, maximo);
        return e;
    };
    const auto medida = [this](const char* nome) {
        auto* e = nomeado(new QDoubleSpinBox(this), nome);
        e->setRange(0, 400);
        e->setDecimals(2);
        e->setSuffix(QStringLiteral(" mm"));
        return e;
    };
    EdtColunas = inteiro("EdtColunas", 20);
    EdtLinhas = inteiro("EdtLinhas", 40);
    EdtLargura = medida("EdtLargura");
    EdtAltura = medida("EdtAltura");
    EdtMargemSuperior = medida("EdtMargemSuperior");
    EdtMargemEsquerda = medida("EdtMargemEsquerda");
    EdtEspacoHorizontal = medida("EdtEspacoHorizontal");
    EdtEspacoVertical = medida("EdtEspacoVertical");
    LblCampos = nomeado(new QLabel(this), "LblCampos");
    LstCampos = nomeado(new QListWidget(this), "LstCampos");
    LblCampos->setBuddy(LstCampos);
    for (int c : impressao::camposImpressos(dados)) {
        auto* item = new QListWidgetItem(impressao::nomeImpresso(dados.field(c)), LstCampos);
        // The field's index travels with the item, because its row no longer tells the field once
        // the user has moved it; campos reads it back from here.
        item->setData(Qt::UserRole, c);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    LstCampos->setCurrentRow(0);
    BtnSubir = nomeado(new QPushButton(this), "BtnSubir");
    BtnDescer = nomeado(new QPushButton(this), "BtnDescer");
    LblInicio = nomeado(new QLabel(this), "LblInicio");
    // 800 is 20 columns by 40 rows, the most the two boxes above accept; mostrarFormato lowers it
    // to what a known sheet holds.
    EdtInicio = inteiro("EdtInicio", 800);
    LblInicio->setBuddy(EdtInicio);
    BtnTeste = nomeado(new QPushButton(this), "BtnTeste");
    Botoes = nomeado(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
                     "Botoes");

    auto* forma = new QFormLayout(this);
    forma->addRow(LblFormato, CmbFormato);
    QWidget* medidas[] = {EdtColunas,          EdtLinhas,         EdtLargura,
                          EdtAltura,           EdtMargemSuperior, EdtMargemEsquerda,
                          EdtEspacoHorizontal, EdtEspacoVertical};
    // This order is shared by medidas, rotulos_ and the texts in retraduzir: a measure moved or
    // added in one must be moved or added in the others, or captions end up beside the wrong
    // boxes.
    for (int i = 0; i < 8; ++i) {
        rotulos_[i] = new QLabel(this);
        rotulos_[i]->setBuddy(medidas[i]);
        forma->addRow(rotulos_[i], medidas[i]);
    }
    auto* ordem = new QHBoxLayout;
    ordem->addWidget(LstCampos, 1);
    auto* setas = new QVBoxLayout;
    setas->addWidget(BtnSubir);
    setas->addWidget(BtnDescer);
    setas->addStretch();
    ordem->addLayout(setas);
    forma->addRow(LblCampos, ordem);
    forma->addRow(LblInicio, EdtInicio);
    forma->addRow(BtnTeste);
    forma->addRow(Botoes);

    // Connected only now because adding the first item already moves the index from -1 to 0, which
    // would call mostrarFormato before the boxes exist.
    connect(CmbFormato, &QComboBox::currentIndexChanged, this,
            guardado(this, &TFrmEtiquetas::mostrarFormato));
    connect(BtnSubir, &QPushButton::clicked, this, guardado([this] { mover(-1); }));
    connect(BtnDescer, &QPushButton::clicked, this, guardado([this] { mover(1); }));
    // One signal sets off the other: the dialog prints nothing itself and stays open, so the user
    // can try a sheet, correct the measures and try again.
    connect(BtnTeste, &QPushButton::clicked, this, &TFrmEtiquetas::paginaDeTeste);
    connect(Botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    retraduzir();
    mostrarFormato();
}

void TFrmEtiquetas::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

// Runs once from the constructor and again at each language change. It touches texts only, so the
// chosen sheet, the typed measures and the order of the fields survive a change of language.
void TFrmEtiquetas::retraduzir()
{
    setWindowTitle(tr("Etiquetas"));
    LblFormato->setText(tr("&Folha:"));
    CmbFormato->setItemText(CmbFormato->count() - 1, tr("Personalizada"));
    const QString textos[] = {tr("Colunas:"),
                              tr("Linhas:"),
                              tr("Largura:"),
                              tr("Altura:"),
                              tr("Margem superior:"),
                              tr("Margem esquerda:"),
                              tr("Espaço entre colunas:"),
                              tr("Espaço entre linhas:")};
    for (int i = 0; i < 8; ++i)
        rotulos_[i]->setText(textos[i]);
    LblCampos->setText(tr("&Campos:"));
    BtnSubir->setText(tr("&Subir"));
    BtnDescer->setText(tr("&Descer"));
    LblInicio->setText(tr("Começar na &etiqueta:"));
    BtnTeste->setText(tr("&Página de teste"));
    Botoes->button(QDialogButtonBox::Ok)->setText(tr("&Visualizar"));
    Botoes->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
}

// Shows a known sheet's measures locked, or unlocks the boxes for the user's own. Since nothing is
// cleared on unlocking, the sheet shown before serves as the starting point for the user's
// measures.
void TFrmEtiquetas::mostrarFormato()
{
    const auto formatos = formatosDeEtiquetas();
    const int i = CmbFormato->currentIndex();
    const bool proprio = i < 0 || i >= int(formatos.size());
    for (QWidget* w : std::initializer_list<QWidget*>{EdtColunas, EdtLinhas, EdtLargura, EdtAltura,
                                                      EdtMargemSuperior, EdtMargemEsquerda,
                                                      EdtEspacoHorizontal, EdtEspacoVertical})
        w->setEnabled(proprio);
    if (proprio)
        return;  // the user's own measures stay as typed
    const FormatoDeEtiqueta& f = formatos[size_t(i)];
    EdtColunas->setValue(f.colunas);
    EdtLinhas->setValue(f.linhas);
    EdtLargura->setValue(f.largura);
    EdtAltura->setValue(f.altura);
    EdtMargemSuperior->setValue(f.margemSuperior);
    EdtMargemEsquerda->setValue(f.margemEsquerda);
    EdtEspacoHorizontal->setValue(f.espacoHorizontal);
    EdtEspacoVertical->setValue(f.espacoVertical);
    // Lowering the maximum also pulls down a larger value already typed: with 30 labels to a
    // sheet, a start of 45 becomes 30.
    EdtInicio->setMaximum(f.porFolha());
}

void TFrmEtiquetas::mover(int passo)
{
    const int de = LstCampos->currentRow();
    const int para = de + passo;
    // The first test is needed besides the second: with no current row, de is -1 and a step down
    // gives 0, which would pass for a valid destination.
    if (de < 0 || para < 0 || para >= LstCampos->count())
        return;
    // takeItem hands the item over without deleting it, and insertItem gives it back to the list
    // with its check mark and field index. Taking it changes the current row, so that is set again
    // afterwards and repeated clicks keep moving the same field.
    QListWidgetItem* item = LstCampos->takeItem(de);
    LstCampos->insertItem(para, item);
    LstCampos->setCurrentRow(para);
}

FormatoDeEtiqueta TFrmEtiquetas::formato() const
{
    const auto formatos = formatosDeEtiquetas();
    const int i = CmbFormato->currentIndex();
    // A known sheet comes from the table and not from the boxes, which round to two decimals.
    if (i >= 0 && i < int(formatos.size()))
        return formatos[size_t(i)];
    FormatoDeEtiqueta f;  // on A4
    f.colunas = EdtColunas->value();
    f.linhas = EdtLinhas->value();
    f.largura = EdtLargura->value();
    f.altura = EdtAltura->value();
    f.margemSuperior = EdtMargemSuperior->value();
    f.margemEsquerda = EdtMargemEsquerda->value();
    f.espacoHorizontal = EdtEspacoHorizontal->value();
    f.espacoVertical = EdtEspacoVertical->value();
    return f;
}

// The checked fields' indexes, from the top of the list down, which is the order the user gave
// them; empty when none is checked.
std::vector<int> TFrmEtiquetas::campos() const
{
    std::vector<int> campos;
    for (int i = 0; i < LstCampos->count(); ++i)
        if (LstCampos->item(i)->checkState() == Qt::Checked)
            campos.push_back(LstCampos->item(i)->data(Qt::UserRole).toInt());
    return campos;
}

int TFrmEtiquetas::inicio() const
{
    // The box's maximum follows the known sheets only, so the start is limited here as well: a
    // start of 20 on a sheet of the user's own that holds 12 gives 12.
    return std::min(EdtInicio->value(), formato().porFolha());
}
