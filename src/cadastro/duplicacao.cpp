/*
 * Leads the user through duplicating a cadastro: a usable name, whether the records go too, then
 * the copy itself behind a waiting window. It returns the new name, or an empty one when the user
 * gave up or the copy failed; a failure has by then been shown.
 */
#include "duplicacao.h"

#include "dberror.h"
#include "esperadobanco.h"
#include "gestaodecadastros.h"
#include "mensagens.h"
#include "nomes.h"
#include "regrasdenomes.h"
#include "relatoriodeerros.h"

#include <QCoreApplication>
#include <QInputDialog>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(DuplicarCadastro)
};

// The copy's name as typed, asked again until it can be used; empty when the user gives up.
QString pedirNome(GestaoDeCadastros& cadastros, Mensagens& mensagens, const QString& origem,
                  QWidget* dono)
{
    // Kept outside the loop, so a refused name comes back in the box to be corrected.
    QString digitado = Textos::tr("Cópia de %1").arg(origem);
    for (;;) {
        bool aceito = false;
        digitado = QInputDialog::getText(dono, Textos::tr("Duplicar Cadastro"),
                                         Textos::tr("Nome da cópia do cadastro %1:").arg(origem),
                                         QLineEdit::Normal, digitado, &aceito);
        if (!aceito)
            return {};
        // The text is judged as typed, but compared with the existing names in its normalised
        // form, the one returned for the copy.
        QString motivo = RegrasDeNomes::recusaDoNome(digitado);
        if (motivo.isEmpty())
            motivo =
                RegrasDeNomes::recusaDeNomeExistente(NormalizarNome(digitado), cadastros.nomes());
        if (motivo.isEmpty())
            return NormalizarNome(digitado);
        mensagens.mensagem(dono, motivo);
    }
}

}  // namespace

QString DuplicarCadastro(GestaoDeCadastros& cadastros, Mensagens& mensagens, const QString& origem,
                         QWidget* dono)
{
    const QString copia = pedirNome(cadastros, mensagens, origem, dono);
    if (copia.isEmpty())
        return {};
    const int resposta = mensagens.dialogo(dono, Textos::tr("Copiar também os registros?"),
                                           Mensagens::Tipo::Confirmacao,
                                           Mensagens::Sim | Mensagens::Nao | Mensagens::Cancelar);
    // Nao goes on, copying without the records; only Cancelar stops here.
    if (resposta == Mensagens::Cancelar)
        return {};
    try {
        // Declared inside the try, so the waiting window is gone before an error message opens.
        EsperaDoBanco espera(Textos::tr("Copiando o cadastro…"));
        cadastros.duplicar(origem, copia, resposta == Mensagens::Sim, &espera);
    } catch (const DbError& erro) {
        mensagens.dialogo(dono, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
        return {};
    }
    mensagens.mensagem(dono, Textos::tr("Cadastro duplicado com sucesso!"));
    return copia;
}
