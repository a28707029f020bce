/*
 * Moves records between the open table and spreadsheet files. exportar() and importar() only ask
 * for a file and hand it to exportarPara() and importarDe(), which do the work and can also be
 * called with a path. importarDe() reads the file and shows the preview, then either adds the
 * records itself or passes the comparison to atualizarDe(). Both ways of writing to the table take
 * a mark from comecarLote(), write, register the batch and refresh the dataset, in that order.
 */
#include "planilhasdoeditor.h"

#include "atualizacaopelaplanilha.h"
#include "comandosdohistorico.h"
#include "dberror.h"
#include "esperadobanco.h"
#include "exportacaodeplanilha.h"
#include "gravacaodaatualizacao.h"
#include "importacao.h"
#include "importar.h"
#include "mensagens.h"
#include "planilhaaberta.h"
#include "previadaatualizacao.h"
#include "relatoriodeerros.h"
#include "tabledataset.h"
#include "tfrmimportar.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

constexpr int kSegundosDoAviso = 4;
constexpr int kAntesDoProgressoMs = 500;

// Groups thousands the Brazilian way whatever the system's locale: 12345 gives "12.345".
QString numero(int n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

}  // namespace

void PlanilhasDoEditor::exportar(const QString& cadastro, const std::vector<int>& campos)
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(pasta).exists())
        pasta = QDir::homePath();
    const QString arquivo = mensagens_.arquivoParaGravar(
        dono_, tr("Exportar registros"), QDir(pasta).filePath(cadastro + QStringLiteral(".csv")),
        ExportacaoDePlanilha::filtro(), QStringLiteral("csv"));
    if (arquivo.isEmpty())
        return;
    // The path exported to is the one destinoParaGravar() answers, not `arquivo`; without an
    // answer nothing is written.
    if (const std::optional<QString> destino = mensagens_.destinoParaGravar(dono_, arquivo))
        exportarPara(*destino, cadastro, campos);
}

void PlanilhasDoEditor::exportarPara(const QString& arquivo, const QString& cadastro,
                                     const std::vector<int>& campos)
{
    // Comes before the count, so that `registros` is taken after concluirEdicao() has dealt with
    // the edit.
    dados_.concluirEdicao();
    const int registros = dados_.recordCount();
    // Declared before `espera`, which is given the address of `feitos`, so that the counter
    // outlives the window.
    std::atomic<qint64> feitos = 0;
    std::atomic<bool> cancelado = false;
    Exportacao::Desfecho desfecho;
    EsperaDoBanco espera(tr("Exportando %1 registro(s)…").arg(numero(registros)));
    espera.mostrarProgresso(&feitos, registros, kAntesDoProgressoMs);
    // The second function only sets a flag that exportar() was handed. How the export ended is
    // read from `desfecho`, as it may finish before the flag is noticed.
    espera.aguardar(
        [&] {
            desfecho = ExportacaoDePlanilha::exportar(dados_, campos, arquivo, cadastro, feitos,
                                                      cancelado);
        },
        [&] { cancelado = true; });
    if (desfecho.como == Exportacao::Desfecho::Cancelado)
        mensagens_.mensagem(dono_, tr("Exportação cancelada. Nenhum arquivo foi gravado."));
    else if (desfecho.como == Exportacao::Desfecho::Falhou)
        mensagens_.dialogo(
            dono_, tr("Não foi possível gravar o arquivo %1.\n%2").arg(arquivo, desfecho.erro),
            Mensagens::Tipo::Erro, Mensagens::Ok);
    else
        situacao_->showMessage(tr("%1 registro(s) exportado(s) para %2")
                                   .arg(numero(registros), QDir::toNativeSeparators(arquivo)),
                               kSegundosDoAviso * 1000);
}

void PlanilhasDoEditor::importar()
{
    const QString arquivo =
        mensagens_.arquivoParaLer(dono_, tr("Importar planilha"), PlanilhaAberta::filtro());
    if (!arquivo.isEmpty())
        importarDe(arquivo);
}

void PlanilhasDoEditor::importarDe(const QString& arquivo)
{
    dados_.concluirEdicao();
    // Checked before the file is read and previewed, so that a refused table costs the user no
    // work.
    try {
        exigirImportavel(conexao_, dados_.tableName());
    } catch (const DbError& erro) {
        mensagens_.dialogo(dono_, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
        return;
    }
    std::optional<QByteArray> bytes = PlanilhaAberta::ler(dono_, mensagens_, arquivo);
    if (!bytes)
        return;
    // `chave` stays empty when no field is marked as the key, and takes the last one when several
    // are.
    std::vector<Campo> campos;
    QString chave;
    for (int i = 0; i < dados_.fieldCount(); ++i) {
        campos.push_back(dados_.field(i));
        if (dados_.field(i).chave)
            chave = dados_.field(i).nome;
    }
    Importacao importacao(std::move(*bytes), std::move(campos), chave);
    TFrmImportar previa(importacao, arquivo, dono_);
    previa.permitirAtualizar(conexao_, dados_.tableName());
    // A false conferir() ends the import without opening the dialog; neither exit reaches the
    // writes below.
    if (!previa.conferir() || previa.exec() != QDialog::Accepted)
        return;
    // The comparison belongs to the preview's own panel, so atualizarDe() has to finish while
    // `previa` is alive. A null one means that the file only adds records.
    if (const AtualizacaoPelaPlanilha* comparada = previa.Atualizacao->comparada()) {
        atualizarDe(*comparada, previa.escolha(), arquivo);
        return;
    }

    std::atomic<qint64> lido = 0;
    int gravadas = 0;
    EsperaDoBanco espera(tr("Importando %1…").arg(QFileInfo(arquivo).fileName()));
    espera.mostrarProgresso(&lido, importacao.tamanho(), kAntesDoProgressoMs);
    ComandosDoHistorico* desfazer = ComandosDoHistorico::de(*dono_);
    // Taken before the first write, because registrarLote() needs it to make the whole import one
    // action. A DbError returns before that call, so a failed import registers no action.
    const QString inicio = desfazer->comecarLote();
    try {
        // The `::` is needed: inside the class, plain importar would find the member function and
        // not the free one.
        gravadas = ::importar(importacao, conexao_, dados_.tableName(), &espera, lido);
    } catch (const DbError& erro) {
        mensagens_.dialogo(dono_, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
        return;
    }
    desfazer->registrarLote(inicio, tr("importação de %1 registro(s)").arg(numero(gravadas)));
    dados_.refresh();
    mensagens_.mensagem(dono_, tr("%1 registro(s) importado(s).").arg(numero(gravadas)));
}

void PlanilhasDoEditor::atualizarDe(const AtualizacaoPelaPlanilha& comparada, GravarDaPlanilha oQue,
                                    const QString& arquivo)
{
    std::atomic<qint64> feitos = 0;
    // The progress total counts only what will be written. With 30 changed and 5 new records,
    // SoNovos gives 0 + 5 = 5, SoAlteracoes gives 30 + 0 = 30, and any other choice gives 35.
    const qint64 total =
        (oQue == GravarDaPlanilha::SoNovos ? 0 : qint64(comparada.alterados().size())) +
        (oQue == GravarDaPlanilha::SoAlteracoes ? 0 : qint64(comparada.novos().size()));
    EsperaDoBanco espera(tr("Atualizando pelo arquivo %1…").arg(QFileInfo(arquivo).fileName()));
    espera.mostrarProgresso(&feitos, total, kAntesDoProgressoMs);
    ComandosDoHistorico* desfazer = ComandosDoHistorico::de(*dono_);
    const QString inicio = desfazer->comecarLote();
    AtualizacaoGravada gravada;
    try {
        gravada = gravarAtualizacao(comparada, oQue, conexao_, dados_.tableName(), &espera, feitos);
    } catch (const DbError& erro) {
        mensagens_.dialogo(dono_, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
        return;
    }
    // The action's name adds both kinds: 5 new and 30 changed records read as 35.
    desfazer->registrarLote(inicio,
                            tr("atualização de %1 registro(s)")
                                .arg(numero(gravada.novos + int(gravada.alterados.size()))));
    dados_.refresh();
    mensagens_.mensagem(dono_,
                        tr("%1 registro(s) novo(s) e %2 alterado(s) gravados.")
                            .arg(numero(gravada.novos), numero(int(gravada.alterados.size()))));
}
