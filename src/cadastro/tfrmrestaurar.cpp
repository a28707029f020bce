/*
 * Lets the user choose which cadastros of a copy to bring back and under which name, without
 * touching the database itself. The constructor makes one grid row per table of the preview, in
 * the same order, so a row number is also an index into `previsao_.tabelas`, and lerEscolhas
 * depends on that. The restore button reads and checks the rows, asks before anything existing is
 * replaced, and only then keeps the list and accepts the window. A refusal at any step leaves the
 * window open with the user's choices still in the grid.
 */
#include "tfrmrestaurar.h"

#include "devolverfoco.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "nomes.h"
#include "regrasdenomes.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmRestaurar::TFrmRestaurar(const PrevisaoDaRestauracao& previsao, const QString& pastaDasCopias,
                             Mensagens& mensagens, QWidget* parent)
    : QDialog(parent), previsao_(previsao), pastaDasCopias_(pastaDasCopias), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("FrmRestaurar"));
    devolverFocoAoFechar(this);
    setWindowTitle(tr("Restaurar uma cópia de segurança"));
    resize(820, 420);
    const QLocale local;
    auto* layout = new QVBoxLayout(this);
    LblCopia = nomeado(new QLabel, "LblCopia");
    LblCopia->setWordWrap(true);
    LblCopia->setText(
        tr("Cópia de %1, com %2 cadastros e %3 registros. Marque os cadastros a "
           "restaurar.")
            .arg(local.toString(previsao_.resumo.feita.toLocalTime(), QLocale::ShortFormat),
                 local.toString(previsao_.resumo.tabelas.size()),
                 local.toString(previsao_.resumo.registros())));
    layout->addWidget(LblCopia);

    GridCadastros = nomeado(new QTableWidget(int(previsao_.tabelas.size()), 5), "GridCadastros");
    GridCadastros->setHorizontalHeaderLabels({tr("Cadastro"), tr("Registros na cópia"), tr("Agora"),
                                              tr("Restaurar como"), tr("Outro nome")});
    GridCadastros->verticalHeader()->hide();
    GridCadastros->horizontalHeader()->setStretchLastSection(true);
    GridCadastros->setSelectionMode(QAbstractItemView::NoSelection);
    for (int linha = 0; linha < previsao_.tabelas.size(); ++linha) {
        const TabelaParaRestaurar& tabela = previsao_.tabelas[linha];
        // Setting the flags to ItemIsEnabled alone takes away the default editing and selection.
        // The grid owns the item after setItem, so the returned pointer is only for further
        // changes.
        const auto somenteLeitura = [&](Coluna coluna, const QString& texto) {
            auto* item = new QTableWidgetItem(texto);
            item->setFlags(Qt::ItemIsEnabled);
            GridCadastros->setItem(linha, coluna, item);
            return item;
        };
        // Every row starts checked, and a row with a choice starts at "Substituir": accepting at
        // once asks to replace all the cadastros that exist.
        QTableWidgetItem* nome = somenteLeitura(kCadastro, tabela.naCopia.nome);
        nome->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        nome->setCheckState(Qt::Checked);
        QString naCopia = local.toString(tabela.naCopia.registros);
        if (tabela.naCopia.historico > 0)
            naCopia +=
                tr(" (e %1 versões no histórico)").arg(local.toString(tabela.naCopia.historico));
        somenteLeitura(kNaCopia, naCopia);
        // `registrosAgora` holds no value when the cadastro does not exist now. An existing one
        // with no records holds 0 and shows "0 registros".
        somenteLeitura(kAgora, tabela.registrosAgora
                                   ? tr("%1 registros").arg(local.toString(*tabela.registrosAgora))
                                   : tr("não existe"));
        auto* outroNome = new QTableWidgetItem;
        outroNome->setFlags(Qt::NoItemFlags);
        GridCadastros->setItem(linha, kOutroNome, outroNome);
        // A cadastro that does not exist now gets no combo box. lerEscolhas takes the missing cell
        // widget to mean that the copy's name is kept.
        if (!tabela.registrosAgora) {
            somenteLeitura(kComo, tr("Cadastro novo"));
            continue;
        }
        auto* como = new QComboBox;
        como->setObjectName(QStringLiteral("Como%1").arg(linha));
        // The texts must stay in the order of the enum Como, because the index chosen is compared
        // with its values.
        como->addItems({tr("Substituir"), tr("Restaurar com outro nome")});
        GridCadastros->setCellWidget(linha, kComo, como);
        // Connected after addItems, since adding the first text already moves the index from -1 to
        // 0. The captured item and row number stay valid because no row is removed or sorted here.
        connect(como, &QComboBox::currentIndexChanged, this,
                guardado([this, outroNome, linha](int escolha) {
                    const bool outro = escolha == kOutroNomeEscolhido;
                    // Going back to "Substituir" disables the cell but keeps its text, so choosing
                    // another name again finds what was typed.
                    outroNome->setFlags(outro ? Qt::ItemIsEnabled | Qt::ItemIsEditable
                                              : Qt::NoItemFlags);
                    // Only an empty cell gets a proposal: `clientes` becomes "clientes da cópia"
                    // before translation.
                    if (outro && outroNome->text().isEmpty())
                        outroNome->setText(
                            tr("%1 da cópia").arg(previsao_.tabelas[linha].naCopia.nome));
                    // The editor opens only on an editable cell, so the flags must be set before
                    // this.
                    if (outro)
                        GridCadastros->editItem(outroNome);
                }));
    }
    GridCadastros->resizeColumnsToContents();
    layout->addWidget(GridCadastros, 1);

    auto* botoes = new QHBoxLayout;
    BtnRestaurar = nomeado(new QPushButton(tr("&Restaurar")), "BtnRestaurar");
    BtnCancelar = nomeado(new QPushButton(tr("Cancelar")), "BtnCancelar");
    botoes->addStretch();
    botoes->addWidget(BtnRestaurar);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(BtnRestaurar, &QPushButton::clicked, this,
            guardado(this, &TFrmRestaurar::BtnRestaurarClick));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QList<Restaurada>> TFrmRestaurar::lerEscolhas()
{
    QList<Restaurada> escolhas;
    // The names the database will hold: a new name must clash with none of them.
    QStringList nomes = previsao_.existentes;
    // Rows are read from top to bottom and `nomes` grows on the way, so a new name is also
    // compared with those chosen in the rows above it.
    for (int linha = 0; linha < previsao_.tabelas.size(); ++linha) {
        const QString& nome = previsao_.tabelas[linha].naCopia.nome;
        // An unchecked row is left before its name is looked at, so a bad name there does not stop
        // the others.
        if (GridCadastros->item(linha, kCadastro)->checkState() != Qt::Checked)
            continue;
        const auto* como = qobject_cast<QComboBox*>(GridCadastros->cellWidget(linha, kComo));
        if (!como || como->currentIndex() == kSubstituir) {
            escolhas.append({nome, nome});
            nomes.append(nome);
            continue;
        }
        const QString digitado = GridCadastros->item(linha, kOutroNome)->text().trimmed();
        // The name's form is checked first, as typed; only a well-formed name is normalized and
        // compared with the others. The first reason found is the one shown.
        QString motivo = RegrasDeNomes::recusaDoNome(digitado);
        if (motivo.isEmpty())
            motivo = RegrasDeNomes::recusaDeNomeExistente(NormalizarNome(digitado), nomes);
        if (!motivo.isEmpty()) {
            // The first refused row ends the whole reading, with its cell opened for correction,
            // so the caller never gets a partial list.
            mensagens_.mensagem(this, motivo);
            GridCadastros->editItem(GridCadastros->item(linha, kOutroNome));
            return std::nullopt;
        }
        escolhas.append({nome, NormalizarNome(digitado)});
        nomes.append(NormalizarNome(digitado));
    }
    if (escolhas.isEmpty()) {
        mensagens_.mensagem(this, tr("Marque ao menos um cadastro para restaurar."));
        return std::nullopt;
    }
    return escolhas;
}

bool TFrmRestaurar::confirmado(const QStringList& substituidos)
{
    if (substituidos.isEmpty())
        return true;
    // Both values go into one arg() call: with chained calls, a `%2` inside a cadastro's name
    // would be taken for the next placeholder.
    return mensagens_.dialogo(
               this,
               tr("Os cadastros %1 serão substituídos pelos da cópia, com todos os seus registros. "
                  "Antes, uma cópia de segurança do estado atual será feita na pasta %2.\n\n"
                  "Restaurar?")
                   .arg(substituidos.join(QStringLiteral(", ")),
                        QDir::toNativeSeparators(pastaDasCopias_)),
               Mensagens::Tipo::Confirmacao, Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim;
}

void TFrmRestaurar::BtnRestaurarClick()
{
    const std::optional<QList<Restaurada>> escolhas = lerEscolhas();
    if (!escolhas)
        return;
    // The destination is what counts: a cadastro restored under a new name overwrites nothing and
    // is left out of the question.
    QStringList substituidos;
    for (const Restaurada& r : *escolhas)
        if (previsao_.existentes.contains(r.destino))
            substituidos.append(r.destino);
    if (!confirmado(substituidos))
        return;
    // Filled before accept(), whose signals may lead straight to a reading of escolhidas().
    escolhidas_ = *escolhas;
    accept();
}
