/*
 * Lets the user build a filter from lines of junction, field, operator and values. Each line's
 * widgets live in a strip, faixa, which also identifies the line in linhas_. Choosing a field
 * refills the operators, and the operator decides which value boxes show. filtro() reads the lines
 * into groups of conditions and mostrar() does the reverse. Enter and the apply button pass the
 * filter to the dataset and report errors, while typing goes through seguir_ and fails quietly;
 * aplicado is emitted once the dataset has accepted the conditions.
 */
#include "paineldofiltro.h"

#include "dberror.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "nomes.h"
#include "relatoriodeerros.h"
#include "tabledataset.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kOu = 1;  // the junction list: E, OU

}  // namespace

PainelDoFiltro::PainelDoFiltro(TableDataset& dados, Mensagens& mensagens, QWidget* parent)
    : QGroupBox(parent), dados_(dados), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("PnFiltro"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    lista_ = new QVBoxLayout;
    lista_->setSpacing(2);
    layout->addLayout(lista_);
    auto* botoes = new QHBoxLayout;
    BtnCondicao = nomeado(new QPushButton(this), "BtnCondicao");
    BtnAplicar = nomeado(new QPushButton(this), "BtnAplicar");
    BtnLimpar = nomeado(new QPushButton(this), "BtnLimpar");
    for (QPushButton* b : {BtnCondicao, BtnAplicar, BtnLimpar}) {
        // Without this, in a dialog, Enter in a value box could also press one of these buttons.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    layout->addLayout(botoes);
    connect(BtnCondicao, &QPushButton::clicked, this, guardado([this] { acrescentarLinha(); }));
    connect(BtnAplicar, &QPushButton::clicked, this, guardado(this, &PainelDoFiltro::aplicar));
    connect(BtnLimpar, &QPushButton::clicked, this, guardado(this, &PainelDoFiltro::limpar));
    // The text carried by the signal is ignored: a condition depends on the whole line, so
    // filtro() reads every line again.
    connect(&seguir_, &SeguirDigitacao::pedido, this,
            guardado([this](const QString&, uint64_t vez) { aplicarDigitado(vez); }));
    retraduzir();
}

// Starts over with a single new line, whose field list is built from the dataset's present fields.
// Call it when those fields change, since existing lines keep the list they were made with.
void PainelDoFiltro::prepararCampos()
{
    while (!linhas_.empty())
        removerLinha(linhas_.back().faixa);
    acrescentarLinha();
}

// Builds a line, connects it and gives it the focus. The reference returned points into linhas_,
// so use it before lines are added or removed again.
PainelDoFiltro::Linha& PainelDoFiltro::acrescentarLinha()
{
    auto* faixa = new QWidget(this);
    auto* layout = new QHBoxLayout(faixa);
    layout->setContentsMargins(0, 0, 0, 0);
    const int n = int(linhas_.size()) + 1;
    const auto nome = [n](const char* base) {
        return QStringLiteral("%1%2").arg(QLatin1String(base)).arg(n);
    };
    Linha linha{faixa,
                new QComboBox(faixa),
                new QComboBox(faixa),
                new QComboBox(faixa),
                new QLineEdit(faixa),
                new QLineEdit(faixa),
                new QPushButton(QStringLiteral("✕"), faixa)};
    linha.juncao->setObjectName(nome("juncao"));
    linha.campo->setObjectName(nome("campo"));
    linha.operador->setObjectName(nome("operador"));
    linha.valor->setObjectName(nome("valor"));
    linha.ate->setObjectName(nome("ate"));
    linha.remover->setObjectName(nome("remover"));
    linha.juncao->addItems({tr("E"), tr("OU")});
    // The first line has nothing before it to be joined to.
    linha.juncao->setVisible(!linhas_.empty());
    linha.juncao->setFixedWidth(60);
    // The first line keeps the junction's room, so that the lines' lists stand in columns.
    QSizePolicy guardaOLugar = linha.juncao->sizePolicy();
    guardaOLugar.setRetainSizeWhenHidden(true);
    linha.juncao->setSizePolicy(guardaOLugar);
    // The field's index travels as item data, because leaving out the key shifts the positions:
    // with the key at 0, the first item is at 0 but carries 1.
    for (int i = 0; i < dados_.fieldCount(); ++i)
        if (!ehNomeDaChave(dados_.field(i).nome))
            linha.campo->addItem(dados_.field(i).nomeVisto(), i);
    linha.campo->setMinimumWidth(150);
    linha.operador->setMinimumWidth(130);
    linha.remover->setAutoDefault(false);
    linha.remover->setToolTip(tr("Remover a condição"));
    linha.remover->setAccessibleName(linha.remover->toolTip());
    layout->addWidget(linha.juncao);
    layout->addWidget(linha.campo);
    layout->addWidget(linha.operador);
    layout->addWidget(linha.valor, 1);
    layout->addWidget(linha.ate, 1);
    layout->addWidget(linha.remover);
    lista_->addWidget(faixa);
    linhas_.push_back(linha);

    QComboBox* campo = linha.campo;
    // The handlers look the line up by its strip instead of keeping a reference, since entries of
    // linhas_ shift when a line is removed.
    connect(campo, &QComboBox::currentIndexChanged, this, guardado([this, faixa](int) {
                for (Linha& l : linhas_)
                    if (l.faixa == faixa)
                        preencherOperadores(l);
            }));
    // Choosing a field or an operator only refits the line; the records are filtered again on
    // typing, Enter or the apply button.
    connect(linha.operador, &QComboBox::currentIndexChanged, this, guardado([this, faixa](int) {
                for (Linha& l : linhas_)
                    if (l.faixa == faixa)
                        mostrarValores(l);
            }));
    for (QLineEdit* valor : {linha.valor, linha.ate}) {
        // textEdited comes only from the user's own edits, so the setText() calls in mostrar()
        // start no search.
        connect(valor, &QLineEdit::textEdited, &seguir_, &SeguirDigitacao::digitado);
        connect(valor, &QLineEdit::returnPressed, this, guardado(this, &PainelDoFiltro::aplicar));
    }
    connect(linha.remover, &QPushButton::clicked, this,
            guardado([this, faixa] { removerLinha(faixa); }));
    // The field list was filled before its signal was connected, so the first operators have to be
    // put in by hand.
    preencherOperadores(linhas_.back());
    // Tab goes along the line, then to the next line, then to the buttons.
    QWidget* anterior = linhas_.size() > 1 ? linhas_[linhas_.size() - 2].remover : nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{linha.juncao, linha.campo, linha.operador,
                                                      linha.valor, linha.ate, linha.remover}) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
    // Chained again for each new line, so that the buttons follow the last one.
    setTabOrder(anterior, BtnCondicao);
    setTabOrder(BtnCondicao, BtnAplicar);
    setTabOrder(BtnAplicar, BtnLimpar);
    (linhas_.size() > 1 ? static_cast<QWidget*>(linha.juncao) : linha.campo)->setFocus();
    return linhas_.back();
}

// Takes the line out and moves the focus to what remains; an unknown strip changes nothing. The
// dataset keeps its present conditions until the filter is next applied.
void PainelDoFiltro::removerLinha(QWidget* faixa)
{
    const auto achada = std::find_if(linhas_.begin(), linhas_.end(),
                                     [faixa](const Linha& l) { return l.faixa == faixa; });
    if (achada == linhas_.end())
        return;
    linhas_.erase(achada);
    // The click that leads here comes from a button inside the strip, so the strip must outlive
    // the handler. It is hidden at once and destroyed when control returns to the event loop.
    faixa->deleteLater();
    faixa->hide();
    if (!linhas_.empty()) {
        // The line now first may have had its junction showing. Whatever it says no longer counts,
        // as filtro() opens a group for the first condition anyway.
        linhas_.front().juncao->hide();
        linhas_.front().campo->setFocus();
    } else {
        BtnCondicao->setFocus();
    }
}

void PainelDoFiltro::preencherOperadores(Linha& linha)
{
    const QVariant campo = linha.campo->currentData();
    // The old operators may not suit the new field's type, so the choice is not carried over.
    linha.operador->clear();
    if (!campo.isValid())
        return;
    for (const Operador o : FiltroDeCondicoes::operadoresDo(dados_.field(campo.toInt()).tipo))
        linha.operador->addItem(FiltroDeCondicoes::nomeDoOperador(o), int(o));
    mostrarValores(linha);
}

// Shows the boxes the operator needs. valoresDo() gives the number of values, and a negative
// number means a list typed in the first box: 0 hides both boxes, 1 shows valor, 2 shows ate as
// well, and a negative one shows valor with the hint about semicolons.
void PainelDoFiltro::mostrarValores(Linha& linha)
{
    const QVariant operador = linha.operador->currentData();
    const int quantos =
        operador.isValid() ? FiltroDeCondicoes::valoresDo(Operador(operador.toInt())) : 0;
    linha.valor->setVisible(quantos != 0);
    linha.ate->setVisible(quantos == 2);
    linha.valor->setPlaceholderText(quantos < 0 ? tr("opções separadas por ;") : QString());
}

// Reads the lines in order into groups. The first usable line and each OU open a group, and an E
// joins the current one: A, E B, OU C gives {A, B} and {C}. With no usable line the filter has no
// groups.
FiltroDeCondicoes PainelDoFiltro::filtro() const
{
    FiltroDeCondicoes filtro;
    for (const Linha& linha : linhas_) {
        // An incomplete line is passed over together with its junction.
        if (!linha.campo->currentData().isValid() || !linha.operador->currentData().isValid())
            continue;
        if (filtro.grupos.empty() || linha.juncao->currentIndex() == kOu)
            filtro.grupos.emplace_back();
        Condicao c;
        c.campo = linha.campo->currentData().toInt();
        c.operador = Operador(linha.operador->currentData().toInt());
        const int quantos = FiltroDeCondicoes::valoresDo(c.operador);
        if (quantos < 0) {
            // Blank pieces are dropped: "a; ;b" gives the two values a and b.
            for (const QString& opcao : linha.valor->text().split(QLatin1Char(';')))
                if (!opcao.trimmed().isEmpty())
                    c.valores.append(opcao.trimmed());
        } else if (quantos >= 1) {
            // Unlike the list above, an empty box is kept as an empty value, so the condition
            // still has as many values as its operator takes.
            c.valores.append(linha.valor->text().trimmed());
            if (quantos == 2)
                c.valores.append(linha.ate->text().trimmed());
        }
        filtro.grupos.back().push_back(std::move(c));
    }
    return filtro;
}

// Rebuilds the lines from a filter without applying it. An empty filter leaves the one blank line
// made by prepararCampos().
void PainelDoFiltro::mostrar(const FiltroDeCondicoes& filtro)
{
    prepararCampos();
    bool primeira = true;
    for (const std::vector<Condicao>& grupo : filtro.grupos)
        for (size_t i = 0; i < grupo.size(); ++i) {
            // The line already there takes the first condition, and each later one gets its own.
            Linha& linha = primeira ? linhas_.front() : acrescentarLinha();
            primeira = false;
            // The reverse of the rule in filtro(): the head of a group gets OU, the others E. On
            // the very first line the junction is hidden and has no effect.
            linha.juncao->setCurrentIndex(i == 0 ? kOu : 0);
            // The field goes before the operator, because changing it refills the operator list
            // and would undo the choice.
            linha.campo->setCurrentIndex(linha.campo->findData(grupo[i].campo));
            linha.operador->setCurrentIndex(linha.operador->findData(int(grupo[i].operador)));
            const QStringList& valores = grupo[i].valores;
            if (FiltroDeCondicoes::valoresDo(grupo[i].operador) < 0) {
                // The space after the semicolon is trimmed again when filtro() splits the text.
                linha.valor->setText(valores.join(QStringLiteral("; ")));
            } else {
                linha.valor->setText(valores.value(0));
                // value() gives an empty string when there is no second value, so one-value
                // operators need no case of their own.
                linha.ate->setText(valores.value(1));
            }
        }
}

void PainelDoFiltro::aplicar()
{
    // Drops typing still waiting to be followed, so it does not run again after this filter.
    seguir_.esquecer();
    try {
        dados_.setCondicoes(filtro());
    } catch (const DbError& erro) {
        mensagens_.dialogo(this, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
        return;
    }
    Q_EMIT aplicado();
}

// While typing, a value that cannot be read yet leaves the records as they are, without a word:
// the next keys may complete it, and Enter says what is wrong.
void PainelDoFiltro::aplicarDigitado(uint64_t vez)
{
    // A request overtaken by later typing, or dropped by esquecer(), is no longer current.
    if (!seguir_.atual(vez))
        return;
    try {
        dados_.setCondicoes(filtro());
    } catch (const DbError&) {
        return;
    }
    Q_EMIT aplicado();
}

void PainelDoFiltro::limpar()
{
    // Forgotten first, so that a pending request cannot follow the clearing.
    seguir_.esquecer();
    prepararCampos();
    dados_.setCondicoes({});
    Q_EMIT aplicado();
}

void PainelDoFiltro::focar()
{
    if (!linhas_.empty())
        linhas_.front().campo->setFocus();
}

void PainelDoFiltro::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

void PainelDoFiltro::retraduzir()
{
    setTitle(tr("Filtro"));
    BtnCondicao->setText(tr("+ &Condição"));
    BtnAplicar->setText(tr("A&plicar"));
    BtnLimpar->setText(tr("Li&mpar o filtro"));
    // The texts are changed in place, not refilled, so the user's choices and the item data stay
    // as they are.
    for (Linha& linha : linhas_) {
        linha.juncao->setItemText(0, tr("E"));
        linha.juncao->setItemText(1, tr("OU"));
        for (int i = 0; i < linha.operador->count(); ++i)
            linha.operador->setItemText(i, FiltroDeCondicoes::nomeDoOperador(
                                               Operador(linha.operador->itemData(i).toInt())));
        linha.remover->setToolTip(tr("Remover a condição"));
        linha.remover->setAccessibleName(linha.remover->toolTip());
        // Called for the placeholder, which is also translated text.
        mostrarValores(linha);
    }
}
