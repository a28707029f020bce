/*
 * Edits the rules of one field at a time: mostrar loads a definition into the controls, definicao
 * reads them back, and mudou tells the owner that the user changed something. The options travel
 * as a list outside and as one line of text inside, converted by opcoesDigitadas and
 * textoDasOpcoes.
 */
#include "regrasdocampo.h"

#include "nomeado.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

RegrasDoCampo::RegrasDoCampo(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("regrasdocampo"));
    CheckObrigatorio = nomeado(new QCheckBox(this), "CheckObrigatorio");
    CheckUnico = nomeado(new QCheckBox(this), "CheckUnico");
    LabelOpcoes = nomeado(new QLabel(this), "LabelOpcoes");
    EditOpcoes = nomeado(new QLineEdit(this), "EditOpcoes");
    LabelOpcoes->setBuddy(EditOpcoes);
    auto* grade = new QGridLayout(this);
    grade->addWidget(CheckObrigatorio, 0, 0);
    grade->addWidget(CheckUnico, 0, 1);
    grade->addWidget(LabelOpcoes, 1, 0);
    grade->addWidget(EditOpcoes, 1, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    connect(CheckObrigatorio, &QCheckBox::toggled, this, &RegrasDoCampo::mudou);
    connect(CheckUnico, &QCheckBox::toggled, this, &RegrasDoCampo::mudou);
    // textEdited is not emitted by setText, so filling the line in mostrar does not count as a
    // change.
    connect(EditOpcoes, &QLineEdit::textEdited, this, &RegrasDoCampo::mudou);
    retraduzir();
}

void RegrasDoCampo::retraduzir()
{
    setTitle(tr("Regras do Campo"));
    CheckObrigatorio->setText(tr("O&brigatório"));
    CheckUnico->setText(tr("Ú&nico"));
    LabelOpcoes->setText(tr("&Opções da lista:"));
    EditOpcoes->setPlaceholderText(tr("Aberto; Pago; Cancelado"));
}

void RegrasDoCampo::mostrar(std::optional<TipoDeCampo> tipo, const DefinicaoDoCampo& definicao)
{
    // setChecked emits toggled when the state changes. Unblocked, showing another field would emit
    // mudou with the controls half filled.
    const QSignalBlocker obrigatorio(CheckObrigatorio);
    const QSignalBlocker unico(CheckUnico);
    const bool lista = tipo == TipoDeCampo::Lista;
    // Another tool's column keeps its definition as it is.
    setEnabled(tipo && *tipo != TipoDeCampo::Outro);
    CheckObrigatorio->setChecked(definicao.obrigatorio);
    CheckUnico->setChecked(definicao.unico);
    LabelOpcoes->setEnabled(lista);
    EditOpcoes->setEnabled(lista);
    // Cleared for the other types, so that definicao does not return options left from the list
    // shown before.
    EditOpcoes->setText(lista ? textoDasOpcoes(definicao.opcoes) : QString());
}

DefinicaoDoCampo RegrasDoCampo::definicao() const
{
    // The first member stays empty: the name is not edited here.
    return {{},
            opcoesDigitadas(EditOpcoes->text()),
            CheckObrigatorio->isChecked(),
            CheckUnico->isChecked()};
}

// The first spelling of a repeated option stays: "Aberto; pago;;Pago" splits into four pieces and
// gives "Aberto" and "pago", as the third is empty and the fourth differs only in case.
QStringList RegrasDoCampo::opcoesDigitadas(const QString& texto)
{
    QStringList opcoes;
    for (const QString& opcao : texto.split(QLatin1Char(';'))) {
        const QString limpa = opcao.trimmed();
        if (!limpa.isEmpty() && !opcoes.contains(limpa, Qt::CaseInsensitive))
            opcoes.append(limpa);
    }
    return opcoes;
}

QString RegrasDoCampo::textoDasOpcoes(const QStringList& opcoes)
{
    // The space after each ";" is for reading; opcoesDigitadas trims it off again.
    return opcoes.join(QStringLiteral("; "));
}
