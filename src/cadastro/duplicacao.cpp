#include "duplicacao.h"

#include "dberror.h"
#include "esperadobanco.h"
#include "esquema.h"
#include "estrutura.h"
#include "mensagens.h"
#include "relatoriodeerros.h"
#include "tdmdados.h"
#include "tfrmnovo.h"

#include <QCoreApplication>
#include <QInputDialog>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(DuplicarCadastro)
};

// The copy's name as typed, asked again until it can be used; empty when the user gives up.
QString pedirNome(TDmDados& dados, Mensagens& mensagens, const QString& origem, QWidget* dono)
{
    QString digitado = Textos::tr("Cópia de %1").arg(origem);
    for (;;) {
        bool aceito = false;
        digitado = QInputDialog::getText(dono, Textos::tr("Duplicar Cadastro"),
                                         Textos::tr("Nome da cópia do cadastro %1:").arg(origem),
                                         QLineEdit::Normal, digitado, &aceito);
        if (!aceito)
            return {};
        QString motivo = TFrmNovo::recusaDoNome(digitado);
        if (motivo.isEmpty())
            motivo = TFrmNovo::recusaDeNomeExistente(NormalizarNome(digitado),
                                                     dados.Conexao.tableNames());
        if (motivo.isEmpty())
            return NormalizarNome(digitado);
        mensagens.mensagem(dono, motivo);
    }
}

}  // namespace

QString DuplicarCadastro(TDmDados& dados, Mensagens& mensagens, const QString& origem,
                         QWidget* dono)
{
    const QString copia = pedirNome(dados, mensagens, origem, dono);
    if (copia.isEmpty())
        return {};
    const int resposta = mensagens.dialogo(dono, Textos::tr("Copiar também os registros?"),
                                           Mensagens::Tipo::Confirmacao,
                                           Mensagens::Sim | Mensagens::Nao | Mensagens::Cancelar);
    if (resposta == Mensagens::Cancelar)
        return {};
    try {
        EsperaDoBanco espera(Textos::tr("Copiando o cadastro…"));
        DuplicarTabela(dados.Conexao, origem, copia, resposta == Mensagens::Sim, &espera);
    } catch (const DbError& erro) {
        mensagens.dialogo(dono, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
        return {};
    }
    mensagens.mensagem(dono, Textos::tr("Cadastro duplicado com sucesso!"));
    return copia;
}
