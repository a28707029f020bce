/*
 * Checks a planned change of structure against the records already stored, before anything is
 * altered. Each check compares antes_ with the edited fields and queries cadastros_ only about the
 * differences. The return values run in opposite senses: recusarConversoes() and recusarRegras()
 * return true to stop, at the first problem found, while confirmarPerdas() returns true to go on.
 * The name and the old structure are held by reference, so both must outlive the object.
 */
#include "conferenciadaalteracao.h"

#include "gestaodecadastros.h"
#include "mensagens.h"

namespace {

QString entreAspas(const QStringList& valores)
{
    QStringList citados;
    for (const QString& valor : valores)
        citados.append(QLatin1Char('"') + valor + QLatin1Char('"'));
    return citados.join(QStringLiteral(", "));
}

}  // namespace

QString nomeVisto(const CampoExistente& campo)
{
    return campo.definicao.nomeDigitado.isEmpty() ? campo.nome : campo.definicao.nomeDigitado;
}

void ConferenciaDaAlteracao::recusar(const QString& texto)
{
    mensagens_.dialogo(janela_, texto, Mensagens::Tipo::Erro, Mensagens::Ok);
}

bool ConferenciaDaAlteracao::recusarConversoes(const QList<CampoEditado>& depois)
{
    for (const Retipo& retipo : retiposDe(antes_, depois)) {
        // No result means that every value of the field converts.
        const std::optional<ValoresSemConversao> sem =
            cadastros_.conferirConversao(cadastro_, retipo.campo, retipo.para);
        if (!sem)
            continue;
        const QString quantos = sem->quantos == 1
                                    ? tr("1 valor não se converte")
                                    : tr("%1 valores não se convertem").arg(sem->quantos);
        // The four texts go in through one arg() call, which replaces them in a single pass, so a
        // "%1" inside a user's value is not taken for a placeholder.
        recusar(tr("O campo %1 não pode passar a ser do tipo %2: %3 sem perda (%4). Corrija esses "
                   "valores ou escolha outro tipo. Nada foi alterado.")
                    .arg(nomeVisto(retipo.campo), nomeDoTipo(retipo.para), quantos,
                         entreAspas(sem->primeiros)));
        return true;
    }
    return false;
}

bool ConferenciaDaAlteracao::recusarRegras(const QList<CampoEditado>& depois)
{
    for (const CampoEditado& campo : depois) {
        // Matched by `original`, so a renamed field still meets its old rules. The queries below
        // use the old name too, as the table has not been changed yet.
        const CampoExistente* antes = campoChamado(antes_, campo.original);
        if (!antes)
            continue;  // a new field has no values yet
        // Only a rule being turned on can fail; one the field already had is not queried again.
        if (campo.definicao.obrigatorio && !antes->definicao.obrigatorio) {
            if (const auto vazios = cadastros_.conferirObrigatorio(cadastro_, antes->nome)) {
                recusar(tr("O campo %1 não pode passar a ser obrigatório: %n registro(s) estão "
                           "sem valor nele. Preencha-os primeiro. Nada foi alterado.",
                           nullptr, int(vazios->quantos))
                            .arg(nomeVisto(*antes)));
                return true;
            }
        }
        if (campo.definicao.unico && !antes->definicao.unico) {
            if (const auto repetidos = cadastros_.conferirUnico(cadastro_, antes->nome)) {
                recusar(tr("O campo %1 não pode passar a ser único: %n valor(es) se repetem em "
                           "mais de um registro (%2). Corrija-os primeiro. Nada foi alterado.",
                           nullptr, int(repetidos->quantos))
                            .arg(nomeVisto(*antes), entreAspas(repetidos->primeiros)));
                return true;
            }
        }
    }
    return false;
}

bool ConferenciaDaAlteracao::confirmarPerdas(const QList<CampoEditado>& depois,
                                             QHash<QString, qint64>& aceitas)
{
    for (const CampoExistente& campo : excluidosDe(antes_, depois)) {
        const qint64 preenchidos = cadastros_.contarPreenchidos(cadastro_, campo.nome);
        if (preenchidos > 0 &&
            mensagens_.dialogo(janela_,
                               tr("O campo %1 tem %2 valores preenchidos, que serão perdidos. "
                                  "Confirma?")
                                   .arg(nomeVisto(campo))
                                   .arg(preenchidos),
                               Mensagens::Tipo::Confirmacao,
                               Mensagens::Sim | Mensagens::Nao) != Mensagens::Sim)
            return false;
        // A field with 12 values enters as 12 after Sim, an empty one as 0 without a question.
        // After a refusal the earlier entries remain, so `aceitas` counts only when true is
        // returned.
        aceitas.insert(campo.nome, preenchidos);
    }
    return true;
}
