/*
 * Saves, inserts and deletes single records with optimistic checks: the WHERE of a write repeats
 * the table's identity and, for an existing row, each value read, so a stale write touches no row
 * instead of overwriting someone's change. When no row is touched, the identity is asked first; if
 * it was renewed, the write goes again, otherwise the row is read back and compared to find a
 * deletion or a conflict. Rounds share the record's guardado, the values the next WHERE expects,
 * and its edicao, what the user typed. Writes pass through enviar, which remembers one with
 * unknown outcome until resolverPendente settles it or it is forgotten.
 */
#include "gravacaoderegistros.h"

#include "codigosdoservidor.h"
#include "espera.h"
#include "historico.h"
#include "identificador.h"
#include "leituradatabela.h"
#include "nomes.h"
#include "regrasdoregistro.h"
#include "tabelaaberta.h"

namespace {

// Another user's change of other fields is taken in and the write sent again; a few rounds are
// enough unless someone keeps changing the record.
constexpr int kRodadas = 5;

// Gives the first field marked as key, or -1 when there is none. novaEscrita turns -1 into an
// error, so the writing methods call it before they use the index on a vector.
int campoChave(const std::vector<Campo>& campos)
{
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].chave)
            return int(i);
    return -1;
}

// Every value typed, read for its field: a value the field cannot take raises DbError before
// anything is written.
ValoresEscritos valoresEditados(const std::vector<Campo>& campos, const EdicaoDoRegistro& edicao)
{
    // Pairs of field index and value, in field order; the SET or column list and the parameters
    // are both built by walking this list, which keeps each "?" beside its value.
    ValoresEscritos valores;
    for (int i = 0; i < int(campos.size()); ++i) {
        if (!edicao.mudou(i))
            continue;
        // Its values are being checked for a change of the structure: one written now would
        // escape the check.
        if (!nomeAntesDaAlteracao(campos[size_t(i)].nome).isEmpty())
            throw DbError(GravacaoDeRegistros::tr("O campo %1 está sendo alterado por outro "
                                                  "usuário e não pode ser gravado agora. Feche e "
                                                  "abra o cadastro daqui a instantes.")
                              .arg(nomeAntesDaAlteracao(campos[size_t(i)].nome)));
        // The value may be null, for a field that was emptied: an update writes that null, while
        // inserir drops the pair.
        valores.emplace_back(i, valorDigitado(campos[size_t(i)], edicao.texto(i)));
    }
    return valores;
}

// Ties a value to the comparison its type calls for, so that the WHERE of a write and the list of
// values expected after it compare a field the same way.
ValorEsperado esperado(const Campo& campo, const BoundValue& valor)
{
    return {campo.nome, valor, descricaoDoTipo(campo.tipo).comparacao};
}

// The WHERE of a write that applies only while the table has `identidade` with the columns
// `usadas` as read, and the row holds what was read: its key and every value, each compared
// exactly.
QString condicaoDaLinha(const TabelaAberta& tabela, const IdentidadeDaTabela& identidade,
                        const QStringList& usadas, const std::vector<Campo>& campos,
                        const BoundRow& guardado, int chave, std::vector<BoundValue>& parametros)
{
    // The order of conditions is the order of parameters. An UPDATE arrives with its SET values
    // already in `parametros`, and everything here is appended after them, as the WHERE follows
    // the SET.
    QStringList condicoes{quoteIdentifier(campos[size_t(chave)].nome) + QStringLiteral(" = ?")};
    parametros.push_back(guardado[size_t(chave)].value_or(QByteArray()));
    for (int campo = 0; campo < int(campos.size()); ++campo) {
        if (campo == chave)
            continue;
        // One condition and one parameter for each field but the key, null values included;
        // skipping the parameter of a null would shift all those after it.
        const ValorEsperado lido = esperado(campos[size_t(campo)], guardado[size_t(campo)]);
        condicoes.append(Gravador::condicao(lido));
        parametros.push_back(lido.valor);
    }
    // Goes last because it appends parameters of its own to the same vector, and their places in
    // the text must come after those of the fields.
    condicoes.append(tabela.condicaoDeIdentidade(identidade, usadas, parametros));
    return condicoes.join(QStringLiteral(" AND "));
}

// The names of the fields a write names, the key among them.
QStringList nomesDe(const std::vector<Campo>& campos, const ValoresEscritos& valores, int chave)
{
    // The key goes in first and is skipped in the loop, so a write that also changes the key still
    // names it once.
    QStringList nomes{campos[size_t(chave)].nome};
    for (const auto& [campo, valor] : valores)
        if (campo != chave)
            nomes.append(campos[size_t(campo)].nome);
    return nomes;
}

}  // namespace

// gravador_ is built from conexao_ by its initializer in the class, so conexao_ must stay declared
// before it. Only a reference is held: the connection must outlive this object.
GravacaoDeRegistros::GravacaoDeRegistros(Connection& conexao) : conexao_(conexao) {}

// The steps passed in capture locals by reference and their results are read right after the call,
// so this must not return while a step is still running.
void GravacaoDeRegistros::noServidor(const std::function<void()>& passo)
{
    aguardarNoBanco(espera_, conexao_, passo,
                    tr("A gravação foi cancelada; o registro continua em edição."));
}

std::optional<IdentidadeDaTabela> GravacaoDeRegistros::novaIdentidade(
    TabelaAberta& tabela, const IdentidadeDaTabela& enviada, const QStringList& usadas)
{
    // An empty result tells the callers that the identity does not explain the missing row:
    // inserir then gives up, while an update or a deletion goes on to look at the row itself.
    std::optional<IdentidadeDaTabela> nova;
    noServidor([&] { nova = tabela.novaIdentidade(conexao_, enviada, usadas); });
    return nova;
}

FonteDeRegistros::Desfecho GravacaoDeRegistros::gravar(TabelaAberta& tabela,
                                                       RegistroEmGravacao& registro)
{
    tabela.exigirConhecida();
    if (registro.novo) {
        inserir(tabela, registro);
        return FonteDeRegistros::Desfecho::Gravado;
    }
    // A copy that lives across the rounds: alterarUmaVez replaces it through its reference when
    // the table gained a new identity, and the next round sends under that one.
    IdentidadeDaTabela identidade = tabela.identidade();
    // Here `continue` belongs to the loop, not to the switch, so DeNovo uses up one of the rounds.
    // The error below is reached only after all five came back as DeNovo, which is returned only
    // when the round wrote no row.
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        switch (alterarUmaVez(tabela, registro, identidade)) {
            case Rodada::DeNovo:
                continue;
            case Rodada::Gravado:
                return FonteDeRegistros::Desfecho::Gravado;
            case Rodada::Descartado:
                return FonteDeRegistros::Desfecho::Descartado;
        }
    }
    throw DbError(
        tr("Outro usuário alterou este registro várias vezes enquanto ele era gravado; "
           "nada foi gravado. Tente de novo."));
}

Escrita GravacaoDeRegistros::novaEscrita(const TabelaAberta& tabela,
                                         const std::vector<Campo>& campos, Escrita::Tipo tipo,
                                         const QString& comando) const
{
    // Checked before any statement is built: without a key column there is no way to single out
    // the row to write.
    const int chave = campoChave(campos);
    if (chave < 0)
        throw DbError(tr("O cadastro %1 não tem uma coluna-chave; seus registros não podem ser "
                         "gravados nem excluídos.")
                          .arg(tabela.nome()));
    // Callers pass an empty command and fill in command and parameters later, since both depend on
    // the identity of the round; what is set here holds for every round.
    Escrita escrita;
    escrita.tipo = tipo;
    escrita.tabela = tabela.nome();
    escrita.comando = comando;
    escrita.colunaChave = campos[size_t(chave)].nome;
    escrita.transacional = tabela.transacional();
    return escrita;
}

void GravacaoDeRegistros::inserir(TabelaAberta& tabela, RegistroEmGravacao& registro)
{
    const std::vector<Campo>& campos = *registro.campos;
    // Order matters: nulls are removed before exigirObrigatorios looks, so a required field typed
    // and then emptied counts as not given. An optional one is left out of the INSERT and its
    // column takes the default.
    ValoresEscritos valores = valoresEditados(campos, registro.edicao);
    std::erase_if(valores, [](const auto& v) { return !v.second.has_value(); });
    exigirObrigatorios(campos, valores);
    // There is no row of its own yet, hence nullopt where an update passes the key it read.
    if (temUnicos(campos, valores))
        noServidor([&] { exigirUnicos(conexao_, tabela.nome(), campos, valores, std::nullopt); });
    Escrita escrita = novaEscrita(tabela, campos, Escrita::Tipo::Inclusao, {});
    const int chave = campoChave(campos);
    // Only while the table is the one read: a SELECT of the values, so that its WHERE can
    // tell. With no value typed, the key alone, numbered by the server.
    QStringList nomes;
    // Kept apart from escrita.parametros because the identity condition appends to those in each
    // round; every round starts again from this clean copy.
    std::vector<BoundValue> valoresDoComando;
    for (const auto& [campo, valor] : valores) {
        nomes.append(quoteIdentifier(campos[size_t(campo)].nome));
        valoresDoComando.push_back(valor);
    }
    if (nomes.isEmpty()) {
        nomes.append(quoteIdentifier(campos[size_t(chave)].nome));
        valoresDoComando.emplace_back();
    }
    // For fields a and b of table t this gives INSERT INTO t (a, b) SELECT ?, ? FROM DUAL WHERE,
    // and the round adds the identity condition. The three texts go in one arg call, which
    // replaces in a single pass: a column name that contains "%3" is not taken for a placeholder.
    const QString comando =
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM DUAL WHERE ")
            .arg(quoteIdentifier(tabela.nome()), nomes.join(QStringLiteral(", ")),
                 QStringList(nomes.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // The new row holds every value sent and, in the other columns, their defaults.
    for (int campo = 0; campo < int(campos.size()); ++campo) {
        // `escrita.depois` describes the row expected after the write. The key stays out of it and
        // goes in escrita.chave, which is empty when the user typed none and the server numbers
        // the row.
        const auto enviado = std::find_if(valores.begin(), valores.end(),
                                          [&](const auto& v) { return v.first == campo; });
        if (campo == chave)
            escrita.chave = enviado != valores.end() ? enviado->second : std::nullopt;
        else if (enviado != valores.end())
            escrita.depois.push_back(esperado(campos[size_t(campo)], enviado->second));
        else
            escrita.depois.push_back(
                {campos[size_t(campo)].nome, std::nullopt, Comparacao::Texto, true});
    }
    const QStringList usadas = nomesDe(campos, valores, chave);
    IdentidadeDaTabela identidade = tabela.identidade();
    Gravacao feita;
    // The identity is the only condition of this INSERT, so zero rows means the table no longer
    // matches it. A round without a new identity ends in an error, as sending the same command
    // again would change nothing.
    for (int rodada = 0; rodada < kRodadas && feita.linhas == 0; ++rodada) {
        escrita.parametros = valoresDoComando;
        escrita.comando =
            comando + tabela.condicaoDeIdentidade(identidade, usadas, escrita.parametros);
        feita = enviar(tabela, escrita, registro, valores);
        if (feita.linhas > 0)
            break;
        const auto nova = novaIdentidade(tabela, identidade, usadas);
        if (!nova)
            throw DbError(
                tr("O banco de dados não gravou o registro. Atualize o cadastro e "
                   "tente de novo."));
        identidade = *nova;  // changed in other columns: sent again under its new identity
    }
    if (feita.linhas == 0)
        throw DbError(
            tr("A estrutura do cadastro muda sem parar; o registro não foi gravado. "
               "Tente de novo."));
    // The server holds the record now: it leaves the insert state whatever the re-read says.
    if (!escrita.chave)
        valores.emplace_back(chave, feita.chave);
    // A failed re-read does not raise a DbError here, so the two lines below still run and a later
    // save becomes an UPDATE, not a second INSERT. The key was added to `valores` above so that
    // the fallback can store it too.
    relerDepoisDeGravar(tabela, registro, feita.chave, valores);
    registro.novo = false;
    registro.edicao.limpar();
}

// One round of an update: builds the command from the current edits and guardado, sends it, and on
// zero rows works out why. The values are computed afresh each round because conflitoAoAlterar may
// have dropped edits or replaced guardado in the round before.
GravacaoDeRegistros::Rodada GravacaoDeRegistros::alterarUmaVez(TabelaAberta& tabela,
                                                               RegistroEmGravacao& registro,
                                                               IdentidadeDaTabela& identidade)
{
    const std::vector<Campo>& campos = *registro.campos;
    const ValoresEscritos valores = valoresEditados(campos, registro.edicao);
    // Nothing to send counts as saved, without contacting the server.
    if (valores.empty())
        return Rodada::Gravado;
    const int chave = campoChave(campos);
    Escrita escrita = novaEscrita(tabela, campos, Escrita::Tipo::Alteracao, {});
    // The key as read, not as typed: it is what finds the row when the user is changing the key
    // itself.
    const QByteArray chaveLida = registro.guardado[size_t(chave)].value_or(QByteArray());
    if (temUnicos(campos, valores))
        noServidor([&] { exigirUnicos(conexao_, tabela.nome(), campos, valores, chaveLida); });
    QStringList atribuicoes;
    std::vector<BoundValue> parametros;
    for (const auto& [campo, valor] : valores) {
        atribuicoes.append(quoteIdentifier(campos[size_t(campo)].nome) + QStringLiteral(" = ?"));
        parametros.push_back(valor);
    }
    const QStringList usadas = nomesDe(campos, valores, chave);
    const QString onde =
        condicaoDaLinha(tabela, identidade, usadas, campos, registro.guardado, chave, parametros);
    // With key id 7 and nome changed from A to B, the text is UPDATE t SET nome = ? WHERE id = ?
    // AND the condition on nome AND the identity; the parameters start B, 7, A. With more fields,
    // the unchanged ones are compared too.
    escrita.comando =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(quoteIdentifier(tabela.nome()), atribuicoes.join(QStringLiteral(", ")), onde);
    escrita.parametros = std::move(parametros);
    // Starts as the key read and is replaced below when a new one was typed, so that the row is
    // looked for under the key it has after the write.
    escrita.chave = chaveLida;
    for (const auto& [campo, valor] : valores) {
        if (campo == chave && valor)
            escrita.chave = *valor;  // the key itself was changed
        else if (campo != chave)
            escrita.depois.push_back(esperado(campos[size_t(campo)], valor));
    }
    // Stays without rows when the catch below swallows a crossed write, which then follows the
    // same path as an UPDATE that matched nothing.
    Gravacao feita;
    try {
        feita = enviar(tabela, escrita, registro, valores);
    } catch (const DbError& erro) {
        // A cluster refuses at once a change that crossed another node's: as a conflict.
        if (!escritaCruzada(erro))
            throw;
    }
    if (feita.linhas > 0) {
        // guardado takes the new values before the edits are cleared; the next save compares
        // against guardado, and the old values would match no row.
        guardarGravados(tabela, registro, feita.chave, valores);
        registro.edicao.limpar();
        return Rodada::Gravado;
    }
    // Asked before the row is examined: when only the identity was outdated, the row may be
    // untouched and there is nothing to ask the user.
    if (const auto nova = novaIdentidade(tabela, identidade, usadas)) {
        identidade = *nova;  // changed in other columns: sent again under its new identity
        return Rodada::DeNovo;
    }
    return conflitoAoAlterar(tabela, registro, chaveLida);
}

Gravacao GravacaoDeRegistros::enviar(TabelaAberta& tabela, const Escrita& escrita,
                                     const RegistroEmGravacao& registro,
                                     const ValoresEscritos& valores)
{
    try {
        return gravador_.gravar(escrita);
    } catch (const DbError& erro) {
        // Copies the values and the fields, so that resolverPendente does not depend on the record
        // or its table still being held.
        if (gravador_.temPendente())
            pendente_ = Pendente{registro.linha, escrita.tipo, valores, *registro.campos};
        // A missing column or an exhausted lock wait may come from a change of the structure.
        // exigirMesma raises its own error if the table is another, and that one replaces the
        // refusal; otherwise the code goes on with the original.
        if (colunaOuTabelaSumiu(erro) || travaEsgotada(erro))
            noServidor([&] { tabela.exigirMesma(conexao_); });
        if (travaEsgotada(erro))
            throw DbError(tr("O cadastro está ocupado por outro usuário (uma alteração da sua "
                             "estrutura, uma importação ou uma gravação do mesmo registro), e "
                             "nada foi feito. Tente de novo em instantes."),
                          erro.serverMessage(), erro.serverCode(), erro.statement());
        throw;
    }
}

// The table is checked in the same step, ahead of the read: a row of a table that was replaced
// must not be compared field by field with the values held.
BoundRow GravacaoDeRegistros::linhaNoServidor(TabelaAberta& tabela,
                                              const std::vector<Campo>& campos,
                                              const QByteArray& chave)
{
    BoundRow linha;
    noServidor([&] {
        tabela.exigirMesma(conexao_);
        linha = lerLinhaPelaChave(conexao_, tabela.nome(), campos, chave);
    });
    return linha;
}

// `texto` serves only the exception; a resolver is given the conflict alone and words the question
// itself.
Decisao GravacaoDeRegistros::perguntar(const Conflito& conflito, const QString& texto)
{
    if (!resolvedor_)
        throw ConflitoDeEdicao(texto, conflito);
    return resolvedor_(conflito);
}

// Settles an update that matched no row. Either the row is gone, and the user chooses between a
// new record, discarding and cancelling, or it has other values, and guardado is moved to them so
// that another round can match.
GravacaoDeRegistros::Rodada GravacaoDeRegistros::conflitoAoAlterar(TabelaAberta& tabela,
                                                                   RegistroEmGravacao& registro,
                                                                   const QByteArray& chaveLida)
{
    const std::vector<Campo>& campos = *registro.campos;
    const int chave = campoChave(campos);
    const BoundRow atual = linhaNoServidor(tabela, campos, chaveLida);
    if (atual.empty()) {
        const Decisao decisao = perguntar({Conflito::Tipo::Excluido, {}},
                                          tr("Este registro foi excluído por outro usuário."));
        if (decisao == Decisao::GravarComoNovo) {
            // Every value shown becomes a value typed for a new record, numbered anew: as the
            // field reads it back whole, a time with its seconds.
            for (int campo = 0; campo < int(campos.size()); ++campo) {
                // A copy, so the mask is removed for this conversion only and the table's field
                // keeps its own.
                Campo semMascara = campos[size_t(campo)];
                semMascara.mascara.clear();
                if (campo != chave && !registro.edicao.mudou(campo))
                    registro.edicao.definir(
                        campo, textoDoValor(semMascara, registro.guardado[size_t(campo)]));
            }
            // After the loop, because the user may have typed a key: the new record must not carry
            // it, nor the key of the deleted row, so both go and the server gives another.
            registro.edicao.esquecer(chave);
            registro.guardado[size_t(chave)].reset();
            registro.releu = true;
            // Set before the INSERT: if that raises, the record remains new and the next save
            // inserts again instead of looking for the deleted row.
            registro.novo = true;
            inserir(tabela, registro);
            return Rodada::Gravado;
        }
        if (decisao == Decisao::Descartar)
            return Rodada::Descartado;
        throw DbError(tr("A gravação foi cancelada; o registro continua em edição."));
    }
    Conflito conflito;
    std::vector<int> conflitantes;
    for (int campo = 0; campo < int(campos.size()); ++campo) {
        const Campo& c = campos[size_t(campo)];
        const BoundValue& lido = registro.guardado[size_t(campo)];
        // A conflict needs both sides to have changed the same field. Read A, server now B, user
        // typed C: conflict. Read A, server still A, typed C: none. A field the user left alone
        // takes the server's value without a question.
        if (campo == chave || !registro.edicao.mudou(campo) ||
            mesmoValor(c.tipo, lido, atual[size_t(campo)]))
            continue;
        conflito.campos.push_back({c.nomeExibido(), textoDoValor(c, lido),
                                   textoDoValor(c, atual[size_t(campo)]),
                                   registro.edicao.texto(campo)});
        conflitantes.push_back(campo);
    }
    Decisao decisao = Decisao::ManterMinhas;  // only other fields changed: both changes stay
    if (!conflito.campos.empty())
        decisao = perguntar(conflito, tr("Outro usuário alterou este registro enquanto você o "
                                         "editava."));
    // Cancelling leaves before guardado is replaced, so a later save still meets the same conflict
    // and asks again.
    if (decisao == Decisao::Cancelar)
        throw DbError(tr("A gravação foi cancelada; o registro continua em edição."));
    // The record now holds what the server holds; what the user typed stays typed.
    registro.guardado = atual;
    registro.releu = true;
    // Only the conflicting fields give way; what was typed in the others is still sent.
    if (decisao == Decisao::UsarAtuais)
        for (int campo : conflitantes)
            registro.edicao.esquecer(campo);
    // With edits left, the next round's WHERE is built from the row just read. With none left, the
    // record already equals the server's row and there is nothing to write.
    return registro.edicao.algumaMudanca() ? Rodada::DeNovo : Rodada::Gravado;
}

void GravacaoDeRegistros::guardarGravados(const TabelaAberta& tabela, RegistroEmGravacao& registro,
                                          const QByteArray& chave, const ValoresEscritos& valores)
{
    const std::vector<Campo>& campos = *registro.campos;
    // One written field of an inexact type is enough to read the whole row again; otherwise the
    // values sent are stored without another query.
    const bool outroTipo = std::any_of(valores.begin(), valores.end(), [&](const auto& v) {
        return !descricaoDoTipo(campos[size_t(v.first)].tipo).exato;
    });
    if (outroTipo) {  // only the server knows how it renders a type the program does not
        relerDepoisDeGravar(tabela, registro, chave, valores);
        return;
    }
    // guardado must hold the values as the server will compare them next time: in a column of two
    // decimal places, 1.5 is stored as 1.50. Before "::", `valores` is looked up as the namespace,
    // not as the parameter of the same name.
    for (const auto& [campo, valor] : valores) {
        const Campo& c = campos[size_t(campo)];
        // The server keeps every decimal place of the column.
        registro.guardado[size_t(campo)] =
            valor && formaDo(c.tipo) == Forma::Decimal
                ? BoundValue(valores::decimalComCasas(*valor, c.casasDecimais))
                : valor;
    }
    registro.releu = true;
}

void GravacaoDeRegistros::relerDepoisDeGravar(const TabelaAberta& tabela,
                                              RegistroEmGravacao& registro, const QByteArray& chave,
                                              const ValoresEscritos& escritos)
{
    registro.releu = true;
    try {
        BoundRow lida;
        noServidor(
            [&] { lida = lerLinhaPelaChave(conexao_, tabela.nome(), *registro.campos, chave); });
        // No row comes back as a vector of another size, such as an empty one. It must not replace
        // guardado, which is indexed by field everywhere, so the written values are used instead.
        if (lida.size() == registro.guardado.size()) {
            registro.guardado = std::move(lida);
            return;
        }
    } catch (const DbError&) {
        // The write went through; only the server's own rendering of it could not be read.
    }
    // Only the fields written are replaced; the others keep what they held before.
    for (const auto& [campo, valor] : escritos)
        registro.guardado[size_t(campo)] = valor;
}

// Deletes the row only as the user saw it. When other values are found, the user is shown them and
// must confirm before a new round deletes the row in its newer state.
void GravacaoDeRegistros::excluir(TabelaAberta& tabela, RegistroEmGravacao& registro)
{
    tabela.exigirConhecida();
    const std::vector<Campo>& campos = *registro.campos;
    const int chave = campoChave(campos);
    // Raises when there is no key column, which is what makes the index on guardado in the next
    // line valid.
    Escrita escrita = novaEscrita(tabela, campos, Escrita::Tipo::Exclusao, {});
    const QByteArray valorDaChave = registro.guardado[size_t(chave)].value_or(QByteArray());
    const QStringList usadas = nomesDe(campos, {}, chave);
    IdentidadeDaTabela identidade = tabela.identidade();
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        // New in each round, as condicaoDaLinha appends and both the identity and guardado may
        // have changed since the last one.
        std::vector<BoundValue> parametros;
        const QString onde = condicaoDaLinha(tabela, identidade, usadas, campos, registro.guardado,
                                             chave, parametros);
        escrita.comando =
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(tabela.nome()), onde);
        // The mark uses the same WHERE as the DELETE, and its SET reads a session variable instead
        // of a "?", so the one list of parameters fits both commands.
        if (tabela.comHistorico())
            escrita.marca = QStringLiteral("UPDATE %1 SET %2 = @tabelora_autor WHERE %3")
                                .arg(quoteIdentifier(tabela.nome()),
                                     quoteIdentifier(historico::colunaDoAutor()), onde);
        escrita.parametros = std::move(parametros);
        escrita.chave = valorDaChave;
        if (enviar(tabela, escrita, registro, {}).linhas > 0)
            return;
        if (const auto nova = novaIdentidade(tabela, identidade, usadas)) {
            identidade = *nova;  // changed in other columns: sent again under its new identity
            continue;
        }
        const BoundRow atual = linhaNoServidor(tabela, campos, valorDaChave);
        if (atual.empty())
            return;  // another user deleted it already: what was asked holds
        Conflito conflito{Conflito::Tipo::AlteradoAntesDeExcluir, {}};
        for (int campo = 0; campo < int(campos.size()); ++campo) {
            const Campo& c = campos[size_t(campo)];
            const BoundValue& lido = registro.guardado[size_t(campo)];
            // Unlike in an update, every field but the key counts, edited or not, because the
            // whole row would be lost. The last text is empty: a deletion has no typed value to
            // show.
            if (campo != chave && !mesmoValor(c.tipo, lido, atual[size_t(campo)]))
                conflito.campos.push_back({c.nomeExibido(), textoDoValor(c, lido),
                                           textoDoValor(c, atual[size_t(campo)]), QString()});
        }
        // No visible difference means no question; the next round tries again with the row just
        // read.
        const Decisao decisao =
            conflito.campos.empty()
                ? Decisao::ManterMinhas
                : perguntar(conflito,
                            tr("Outro usuário alterou este registro depois que você o leu."));
        // Done before the decision is looked at, so a refused deletion also leaves the record
        // showing the current row, and a confirmed one has the WHERE that matches it.
        registro.guardado = atual;  // the record shows what the server holds
        registro.releu = true;
        if (decisao != Decisao::ManterMinhas)
            throw DbError(tr("O registro não foi excluído."));
    }
    throw DbError(tr("Outro usuário alterou este registro várias vezes; ele não foi excluído."));
}

std::optional<PendenteResolvido> GravacaoDeRegistros::resolverPendente(TabelaAberta* tabela)
{
    if (!gravador_.temPendente())
        return std::nullopt;
    // Must come before pendente_ is emptied: if the question to the server raises, the record's
    // data is still there for the next attempt.
    const std::optional<Gravacao> feita = gravador_.resolverPendente();
    const std::optional<Pendente> pendente = std::exchange(pendente_, std::nullopt);
    PendenteResolvido resolvido;
    resolvido.gravado = feita.has_value();
    // After esquecerRegistros there is a pending write but no record for it; the caller learns
    // only whether it was written.
    if (!pendente)
        return resolvido;
    resolvido.linha = pendente->linha;
    resolvido.exclusao = pendente->tipo == Escrita::Tipo::Exclusao;
    // A write that did not happen, or a deletion, leaves no values to hand back.
    if (!feita || resolvido.exclusao)
        return resolvido;
    resolvido.escritos = pendente->valores;
    const int chave = campoChave(pendente->campos);
    // The key the server gave is not among the values typed, so it is added for the caller to
    // complete the new record.
    if (pendente->tipo == Escrita::Tipo::Inclusao && chave >= 0)
        resolvido.escritos.emplace_back(chave, feita->chave);
    if (!tabela)
        return resolvido;
    try {
        BoundRow lida;
        noServidor([&] {
            lida = lerLinhaPelaChave(conexao_, tabela->nome(), pendente->campos, feita->chave);
        });
        // The row is read with the fields kept at sending time and accepted only if it has as many
        // values. Otherwise `relida` stays unset and the caller has `escritos`.
        if (lida.size() == pendente->campos.size())
            resolvido.relida = std::move(lida);
    } catch (const DbError&) {
        // The write went through; the values written are what the server holds.
    }
    return resolvido;
}

void GravacaoDeRegistros::esquecerPendente(uint32_t linha)
{
    // The line is compared because the pending write may belong to another record, whose outcome
    // must still be resolved.
    if (pendente_ && pendente_->linha == linha) {
        // The user gives the record up: what the server holds of it stays, and Atualizar shows
        // it.
        gravador_.esquecerPendente();
        pendente_.reset();
    }
}
