/*
 * Compares an import file with the table's records by one unique field and lists the outcome in a
 * tree. mostrar() rebuilds the choices from the file's current columns and calls comparar(), which
 * replaces comparada_ and has listar() redraw the label and the tree from it. A field picked by
 * the user goes straight to comparar(), and then mudou() is emitted. A null comparada_ stands for
 * a file that only adds records, also after a comparison that failed. The Importacao and the
 * Connection are held by reference and must outlive the widget.
 */
#include "previadaatualizacao.h"

#include "atualizacaopelaplanilha.h"
#include "dberror.h"
#include "espera.h"
#include "esperadobanco.h"
#include "guarda.h"
#include "importacao.h"
#include "nomeado.h"
#include "relatoriodeerros.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The lines listed in each group: enough to see what the file does, few enough to show at once.
constexpr int kListadosPorGrupo = 500;

QString numero(qint64 n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

}  // namespace

PreviaDaAtualizacao::PreviaDaAtualizacao(Importacao& importacao, Connection& conexao,
                                         QString tabela, QWidget* parent)
    : QGroupBox(tr("Atualizar registros existentes"), parent),
      importacao_(importacao),
      conexao_(conexao),
      tabela_(std::move(tabela))
{
    setObjectName(QStringLiteral("PreviaDaAtualizacao"));
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    auto* rotulo = new QLabel(tr("Atualizar registros existentes pelo campo…"), this);
    CmbCampoDeAtualizacao = nomeado(new QComboBox(this), "CmbCampoDeAtualizacao");
    rotulo->setBuddy(CmbCampoDeAtualizacao);
    linha->addWidget(rotulo);
    linha->addWidget(CmbCampoDeAtualizacao, 1);
    layout->addLayout(linha);
    LblAtualizacao = nomeado(new QLabel(this), "LblAtualizacao");
    LblAtualizacao->setWordWrap(true);
    layout->addWidget(LblAtualizacao);
    ListaDaAtualizacao = nomeado(new QTreeWidget(this), "ListaDaAtualizacao");
    ListaDaAtualizacao->setColumnCount(3);
    ListaDaAtualizacao->setHeaderLabels({tr("Linha"), tr("Campo"), tr("Antes → depois")});
    ListaDaAtualizacao->header()->setStretchLastSection(true);
    ListaDaAtualizacao->setMinimumHeight(120);
    layout->addWidget(ListaDaAtualizacao, 1);
    // activated fires for the user's own picks, not for an index set by code. mudou() goes out
    // after comparar(), when comparada() already gives the new result.
    connect(CmbCampoDeAtualizacao, &QComboBox::activated, this, guardado([this](int) {
                comparar();
                Q_EMIT mudou();
            }));
    // Comes last, since it fills the combo box, the label and the tree created above.
    mostrar();
}

// Defined here because the unique_ptr needs the complete AtualizacaoPelaPlanilha to delete it, and
// the header only declares that type.
PreviaDaAtualizacao::~PreviaDaAtualizacao() = default;

void PreviaDaAtualizacao::mostrar()
{
    // The choice is remembered by field name, as its position can change when the list is rebuilt.
    const QString antes = CmbCampoDeAtualizacao->currentData().toString();
    {
        const QSignalBlocker calado(CmbCampoDeAtualizacao);
        CmbCampoDeAtualizacao->clear();
        CmbCampoDeAtualizacao->addItem(tr("(não atualizar: só acrescentar)"), QString());
        for (const Campo& campo : importacao_.camposConferidos())
            if (campo.unico)
                CmbCampoDeAtualizacao->addItem(campo.nomeVisto(), campo.nome);
        // findData() gives -1 for a field no longer offered; max() turns that into 0, the entry
        // that does not update.
        CmbCampoDeAtualizacao->setCurrentIndex(std::max(0, CmbCampoDeAtualizacao->findData(antes)));
    }
    comparar();
}

void PreviaDaAtualizacao::comparar()
{
    // Dropped first, so that a result made with earlier columns does not remain when this
    // comparison is skipped or fails.
    comparada_.reset();
    const QString nome = CmbCampoDeAtualizacao->currentData().toString();
    const QStringList campos = importacao_.camposIncluidos();
    if (!nome.isEmpty() && importacao_.conferido()) {
        // The field goes in as its position among the included ones: with nome, cpf and email
        // included, choosing cpf passes 1.
        auto comparada =
            std::make_unique<AtualizacaoPelaPlanilha>(importacao_, int(campos.indexOf(nome)));
        EsperaDoBanco espera(tr("Comparando o arquivo com os registros…"));
        try {
            aguardarNoBanco(
                &espera, conexao_, [&] { comparada->comparar(conexao_, tabela_); },
                tr("A comparação foi cancelada."));
            // Handed over only after comparar() has returned, so comparada() does not expose a
            // half-made comparison.
            comparada_ = std::move(comparada);
        } catch (const DbError& erro) {
            // Puts the choice back in step with the null comparada_. listar() writes its own text
            // to the label, so the error has to be set after it.
            const QSignalBlocker calado(CmbCampoDeAtualizacao);
            CmbCampoDeAtualizacao->setCurrentIndex(0);
            listar();
            LblAtualizacao->setText(textoParaOUsuario(erro));
            return;
        }
    }
    listar();
}

void PreviaDaAtualizacao::listar()
{
    ListaDaAtualizacao->clear();
    ListaDaAtualizacao->setVisible(comparada_ != nullptr);
    if (!comparada_) {
        LblAtualizacao->setText(tr("Cada linha do arquivo será gravada como um registro novo."));
        return;
    }
    const AtualizacaoPelaPlanilha& c = *comparada_;
    // Adds the lines the import itself found invalid to those the comparison refused: 100 lines
    // with 97 valid and 2 refused give 100 - 97 + 2 = 5.
    const int recusados =
        importacao_.linhas() - importacao_.linhasValidas() + int(c.recusados().size());
    LblAtualizacao->setText(tr("%1 novos, %2 alterados, %3 iguais e %4 recusados.")
                                .arg(numero(qint64(c.novos().size())),
                                     numero(qint64(c.alterados().size())), numero(c.iguais()),
                                     numero(recusados)));
    const auto grupo = [&](const QString& titulo, qint64 quantos) {
        auto* item = new QTreeWidgetItem(ListaDaAtualizacao,
                                         {QStringLiteral("%1 (%2)").arg(titulo, numero(quantos))});
        item->setFirstColumnSpanned(true);
        return item;
    };
    const Campo& unico = c.campos()[size_t(c.campo())];
    QTreeWidgetItem* novos = grupo(tr("novos"), qint64(c.novos().size()));
    // The title carries the full count while the list stops at the limit: with 1200 new records it
    // says 1.200 and 500 are listed.
    for (size_t i = 0; i < c.novos().size() && i < kListadosPorGrupo; ++i) {
        // An index into linhas() and origens() alike; the number shown to the user is the one
        // origens() holds for it.
        const int l = c.novos()[i];
        new QTreeWidgetItem(novos, {QString::number(c.origens()[size_t(l)]), unico.nomeVisto(),
                                    textoDoValor(unico, c.linhas()[size_t(l)][size_t(c.campo())])});
    }
    QTreeWidgetItem* alterados = grupo(tr("alterados"), qint64(c.alterados().size()));
    for (size_t i = 0; i < c.alterados().size() && i < kListadosPorGrupo; ++i) {
        const AtualizacaoPelaPlanilha::Alterado& a = c.alterados()[i];
        // `indice` finds the values in linhas(), while `linha` is the number shown; the two are
        // not interchangeable.
        const BoundValue& valor = c.linhas()[size_t(a.indice)][size_t(c.campo())];
        auto* registro = new QTreeWidgetItem(
            alterados, {QString::number(a.linha), unico.nomeVisto(), textoDoValor(unico, valor)});
        // Each changed field becomes a child of its record, so the limit counts records and not
        // changes.
        for (const AtualizacaoPelaPlanilha::Mudanca& m : a.mudancas) {
            const Campo& campo = c.campos()[size_t(m.campo)];
            new QTreeWidgetItem(registro,
                                {QString(), campo.nomeVisto(),
                                 QStringLiteral("%1 → %2").arg(textoDoValor(campo, m.antes),
                                                               textoDoValor(campo, m.depois))});
        }
        registro->setExpanded(true);
    }
    // Equal records are only counted; the group has no children.
    grupo(tr("iguais"), c.iguais());
    QTreeWidgetItem* recusadas = grupo(tr("recusados"), recusados);
    for (size_t i = 0; i < c.recusados().size() && i < kListadosPorGrupo; ++i)
        new QTreeWidgetItem(recusadas, {QString::number(c.recusados()[i].linha), unico.nomeVisto(),
                                        c.recusados()[i].motivo});
    // The invalid lines are in the group's count but not listed in it, so this entry accounts for
    // the difference.
    if (importacao_.linhas() > importacao_.linhasValidas())
        new QTreeWidgetItem(recusadas,
                            {QString(), QString(), tr("e as linhas de valores recusados abaixo")});
    ListaDaAtualizacao->expandItem(alterados);
    ListaDaAtualizacao->expandItem(recusadas);
    // Done after the filling, as the widths are taken from the contents.
    ListaDaAtualizacao->resizeColumnToContents(0);
    ListaDaAtualizacao->resizeColumnToContents(1);
}
