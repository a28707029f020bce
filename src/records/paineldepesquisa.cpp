#include "paineldepesquisa.h"

#include "caixadecampo.h"
#include "cursorocupado.h"
#include "documentos.h"
#include "figura.h"
#include "guarda.h"
#include "mensagens.h"
#include "tabledataset.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Any error in the search's own steps is told in one sentence, with the reason when known.
struct PesquisaIncorreta {
    QString motivo;
};

}  // namespace

PainelDePesquisa::PainelDePesquisa(TableDataset& dados, Mensagens& mensagens, QWidget* janela,
                                   Controles controles,
                                   std::function<std::vector<int>()> camposMostrados,
                                   std::function<void()> depois)
    : QObject(janela),
      dados_(dados),
      mensagens_(mensagens),
      janela_(janela),
      controles_(controles),
      camposMostrados_(std::move(camposMostrados)),
      depois_(std::move(depois)),
      seguir_(this)
{
    connect(controles_.entrada, &QComboBox::activated, this,
            guardado(this, &PainelDePesquisa::entradaMudou));
    connect(controles_.texto, &QLineEdit::textEdited, &seguir_, &SeguirDigitacao::digitado);
    connect(&seguir_, &SeguirDigitacao::pedido, this,
            guardado([this](const QString& texto, uint64_t vez) {
                if (seguir_.atual(vez))
                    executar(texto, false);
            }));
    connect(controles_.texto, &QLineEdit::returnPressed, this,
            guardado(this, &PainelDePesquisa::pesquisar));
    connect(controles_.pesquisar, &Figura::clicked, this,
            guardado(this, &PainelDePesquisa::pesquisar));
    connect(controles_.limpar, &Figura::clicked, this, guardado(this, &PainelDePesquisa::limpar));
}

void PainelDePesquisa::entradaMudou()
{
    const QVariant campo = controles_.entrada->currentData();
    const bool umCampo = campo.isValid() && campo.toInt() < dados_.fieldCount();
    const char* mascara =
        umCampo ? descricaoDoTipo(dados_.field(campo.toInt()).tipo).mascaraDaPesquisa : nullptr;
    controles_.texto->setInputMask(CaixaDeCampo::mascaraDeEntrada(QLatin1String(mascara)));
    // The text already typed is searched again in the entry now chosen.
    if (!controles_.texto->text().isEmpty())
        seguir_.digitado(controles_.texto->text());
}

bool PainelDePesquisa::pesquisadoPorTrecho(TipoDeCampo tipo)
{
    // Texts and documents by a part of them; a list, like numbers, dates and times, by the
    // value it stands for.
    return tipo == TipoDeCampo::Texto || tipo == TipoDeCampo::TextoLongo ||
           documentos::ehDocumento(tipo);
}

void PainelDePesquisa::pesquisarPorValor(int campo, const QString& digitado)
{
    // Read as the field reads what is typed into it: the box keeps what the user typed, and
    // the search looks for the value it stands for ("1.234,56" finds 1234.56).
    const ValorLido lido = lerValorDigitado(dados_.field(campo), digitado);
    if (!lido.recusa.isEmpty() || !lido.valor)
        throw PesquisaIncorreta{lido.recusa};
    dados_.setPesquisaPorValor(campo, *lido.valor);
}

void PainelDePesquisa::pesquisar()
{
    // What is still to come of the typing is overtaken by this search.
    seguir_.esquecer();
    executar(controles_.texto->text(), true);
}

void PainelDePesquisa::executar(const QString& valor, bool pedida)
{
    const bool todos = controles_.entrada->currentIndex() == 0;
    if (controles_.entrada->currentText().isEmpty() || valor.isEmpty()) {
        if (pedida)
            mensagens_.mensagem(janela_, tr("Informe todos os campos da pesquisa"));
        else if (!controles_.entrada->currentText().isEmpty() && dados_.filtered()) {
            // The text typed away entirely: every record again, as before the search.
            dados_.setFiltered(false);
            depois_();
        }
        return;
    }
    // A pending change is saved (or dropped) first, with its own message when that fails.
    dados_.concluirEdicao();

    const CursorOcupado ocupado;
    const int campo = todos ? -1 : controles_.entrada->currentData().toInt();
    try {
        if (!todos && (campo < 0 || campo >= dados_.fieldCount()))
            throw PesquisaIncorreta();
        const bool porTrecho = todos || pesquisadoPorTrecho(dados_.field(campo).tipo);
        // A value half typed ("12/0") is no value yet: the records shown stay as they are
        // until it reads as one.
        if (!pedida && !porTrecho &&
            lerValorDigitado(dados_.field(campo), valor).valor == std::nullopt)
            return;
        dados_.setFilterCaseInsensitive(true);
        dados_.setFiltered(false);
        if (porTrecho) {
            // Searched in the records held, as the server's LIKE would find them.
            const std::vector<int> campos = todos ? camposMostrados_() : std::vector<int>{campo};
            if (campos.empty())
                throw PesquisaIncorreta();
            dados_.setPesquisa(campos, valor);
        } else
            pesquisarPorValor(campo, valor);
        dados_.setFiltered(true);
        depois_();
    } catch (const PesquisaIncorreta& incorreta) {
        if (pedida)
            relatarPesquisaIncorreta(incorreta.motivo);
    } catch (...) {
        if (pedida)
            relatarPesquisaIncorreta({});
        else
            throw;
    }
}

void PainelDePesquisa::relatarPesquisaIncorreta(const QString& motivo)
{
    const QString texto = tr("Parâmetros incorretos.  Reveja os dados informados na pesquisa");
    mensagens_.mensagem(janela_, motivo.isEmpty() ? texto : texto + QLatin1Char('\n') + motivo);
}

void PainelDePesquisa::limpar()
{
    seguir_.esquecer();
    controles_.entrada->setCurrentIndex(-1);
    controles_.texto->clear();
    dados_.setFiltered(false);
}
