/*
 * Four buttons move a dataset's cursor and follow its position. A click only calls the dataset;
 * the buttons are switched on or off by atualizarBotoes() when the dataset signals that its
 * record, data or state has changed, so moves made elsewhere are followed too.
 */
#include "navegadorderegistros.h"

#include "guarda.h"
#include "nomeado.h"
#include "tabledataset.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

NavegadorDeRegistros::NavegadorDeRegistros(TableDataset& dados, QWidget* parent)
    : QWidget(parent), dados_(dados)
{
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    nbFirst = botao("nbFirst", QStringLiteral("primeiro"));
    nbPrior = botao("nbPrior", QStringLiteral("anterior"));
    nbNext = botao("nbNext", QStringLiteral("proximo"));
    nbLast = botao("nbLast", QStringLiteral("ultimo"));
    // The tooltips are set through the four pointers, so the buttons must all exist by now.
    retraduzir();
    for (QToolButton* b : {nbFirst, nbPrior, nbNext, nbLast})
        linha->addWidget(b);

    connect(nbFirst, &QToolButton::clicked, this, guardado([this] { dados_.first(); }));
    connect(nbPrior, &QToolButton::clicked, this, guardado([this] { dados_.prior(); }));
    connect(nbNext, &QToolButton::clicked, this, guardado([this] { dados_.next(); }));
    connect(nbLast, &QToolButton::clicked, this, guardado([this] { dados_.last(); }));
    for (auto sinal : {&TableDataset::registroMudou, &TableDataset::dadosRecarregados})
        connect(&dados_, sinal, this, guardado(this, &NavegadorDeRegistros::atualizarBotoes));
    // Connected apart from the two above because this signal carries the state, and a braced list
    // needs pointers of a single type.
    connect(&dados_, &TableDataset::estadoMudou, this,
            guardado(this, &NavegadorDeRegistros::atualizarBotoes));
    // Sets the buttons for the dataset as it stands, since no signal may come before the user
    // looks at them.
    atualizarBotoes();
}

void NavegadorDeRegistros::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event when a translator is installed or removed; the tooltips do not renew
    // themselves.
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

void NavegadorDeRegistros::retraduzir()
{
    nbFirst->setToolTip(tr("Primeiro registro"));
    nbPrior->setToolTip(tr("Registro anterior"));
    nbNext->setToolTip(tr("Próximo registro"));
    nbLast->setToolTip(tr("Último registro"));
}

QToolButton* NavegadorDeRegistros::botao(const char* nome, const QString& figura)
{
    auto* b = nomeado(new QToolButton(this), nome);
    // The icon comes from the resources by name: "primeiro" gives
    // :/registros/figuras/primeiro.svg.
    b->setIcon(QIcon(QStringLiteral(":/registros/figuras/%1.svg").arg(figura)));
    b->setIconSize(QSize(14, 14));
    b->setFocusPolicy(Qt::NoFocus);  // the keyboard stays in the edit boxes
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

void NavegadorDeRegistros::atualizarBotoes()
{
    // Tested first, so that a closed dataset is never asked for its ends.
    const bool aberto = dados_.isActive();
    nbFirst->setEnabled(aberto && !dados_.bof());
    nbPrior->setEnabled(aberto && !dados_.bof());
    nbNext->setEnabled(aberto && !dados_.eof());
    nbLast->setEnabled(aberto && !dados_.eof());
}
