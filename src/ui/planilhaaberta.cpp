/*
 * Turns a chosen spreadsheet file into text in memory. ler() loads the bytes, lets
 * PlanilhaDoEscritorio interpret them, asks for a sheet when there are several, and converts a
 * text file directly but a workbook through EsperaDoBanco, on a second thread.
 */
#include "planilhaaberta.h"

#include "esperadobanco.h"
#include "mensagens.h"
#include "planilhadoescritorio.h"

#include <QFileInfo>

namespace {

// Reading a small workbook is over before a window would show.
constexpr int kAntesDoProgressoMs = 400;

}  // namespace

QString PlanilhaAberta::filtro()
{
    return tr("Planilhas (*.csv *.txt *.xlsx *.ods);;Todos os arquivos (*)");
}

std::optional<QByteArray> PlanilhaAberta::ler(QWidget* dono, Mensagens& mensagens,
                                              const QString& arquivo)
{
    std::optional<QByteArray> bytes = mensagens.lerArquivo(dono, arquivo);
    if (!bytes)
        return std::nullopt;
    const QString nome = QFileInfo(arquivo).fileName();
    // Declared outside the try so that the catch can still read it.
    std::atomic<bool> cancelado = false;
    try {
        PlanilhaDoEscritorio planilha(std::move(*bytes), nome);
        const QStringList folhas = planilha.folhas();
        int folha = 0;
        if (folhas.size() > 1) {
            const std::optional<int> escolhida = mensagens.escolha(
                dono, tr("Escolher a folha"),
                tr("A planilha %1 tem %2 folhas. Qual delas ler?").arg(nome).arg(folhas.size()),
                folhas);
            if (!escolhida)
                return std::nullopt;
            folha = *escolhida;
        }
        if (planilha.tipo() == PlanilhaDoEscritorio::Tipo::Texto) {
            std::atomic<qint64> lido = 0;
            // No window follows this conversion, so its counter goes unread and the cancel flag is
            // a plain false.
            return planilha.emTexto(0, lido, false);
        }
        std::atomic<qint64> lido = 0;
        QByteArray texto;
        EsperaDoBanco espera(tr("Lendo a planilha %1…").arg(nome));
        espera.mostrarProgresso(&lido, planilha.tamanho(folha), kAntesDoProgressoMs);
        // The lambdas use locals by reference; that holds because aguardar() joins its thread
        // before it returns or throws.
        espera.aguardar([&] { texto = planilha.emTexto(folha, lido, cancelado); },
                        [&] { cancelado = true; });
        return texto;
    } catch (const PlanilhaRecusada& recusa) {
        // aguardar() rethrows here what the conversion raised on its thread; the flag tells a
        // refusal after Cancelar from one that needs explaining.
        if (cancelado)
            return std::nullopt;  // the user knows
        mensagens.dialogo(dono, recusa.motivo, Mensagens::Tipo::Erro, Mensagens::Ok);
        return std::nullopt;
    }
}
