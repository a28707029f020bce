/*
 * Judges the names typed in the designer and answers with the first refusal found, or with nothing
 * when the names pass. A cadastro's name is checked alone by recusaDoNome and against the others
 * by recusaDeNomeExistente; a cadastro's fields are checked together by recusaDosCampos. No state
 * is kept between calls, and the tests on look and on odd characters are left to NomesParecidos.
 */
#include "regrasdenomes.h"

#include "nomes.h"
#include "nomesparecidos.h"

QString RegrasDeNomes::recusaDoNome(const QString& digitado)
{
    if (digitado.trimmed().isEmpty())
        return tr("Informe o nome do cadastro.");
    if (NormalizarNome(digitado).size() > kMaiorNome)
        return tr("O nome do cadastro pode ter no máximo %1 caracteres.").arg(kMaiorNome);
    // Trimmed first, so that a space typed before the ~ does not hide it.
    if (NormalizarNome(digitado).trimmed().startsWith(u'~'))  // the deleted cadastros' own
        return tr("O nome do cadastro não pode começar com ~.");
    return NomesParecidos::recusaDosCaracteres(digitado);
}

QString RegrasDeNomes::recusaDeNomeExistente(const QString& cadastro, const QStringList& existentes,
                                             const QString& proprio)
{
    // `proprio` is skipped by exact comparison, so a cadastro called "clientes" can keep that name
    // or become "Clientes" without clashing with itself.
    for (const QString& existente : existentes)
        if (existente != proprio && existente.compare(cadastro, Qt::CaseInsensitive) == 0)
            return tr("Já existe um cadastro chamado %1. Escolha outro nome.").arg(existente);
    // Two names a reader cannot tell apart would be two cadastros that look like one in the list.
    const QString forma = NomesParecidos::esqueleto(cadastro);
    // A pass of its own, so that a clash by case with any existing name is told before a likeness
    // to another.
    for (const QString& existente : existentes)
        if (existente != proprio && NomesParecidos::esqueleto(existente) == forma)
            return tr("O nome %1 se confunde com o do cadastro %2, que já existe. Escolha um nome "
                      "que não se pareça com o de outro cadastro.")
                .arg(cadastro, existente);
    return {};
}

// Checks on the whole list come first, then each field in order, then the pairs that look alike.
// The first refusal ends the search, so the user is told one problem at a time.
std::optional<RegrasDeNomes::Recusa> RegrasDeNomes::recusaDosCampos(
    const QList<CampoDigitado>& campos, const QString& chave)
{
    QStringList digitados;
    QStringList dobrados;
    for (const CampoDigitado& campo : campos) {
        digitados.append(emMinusculasAZ(campo.nome));
        dobrados.append(chaveDeNomeDigitado(campo.nome));
    }
    // Empty for a cadastro with no key yet; the test below then leaves it out, or a blank field
    // could match it.
    const QString chaveDobrada = chaveDeNomeDeColuna(chave);
    if (digitados.contains(nomeDaChave()) || dobrados.contains(nomeDaChave()) ||
        (!chaveDobrada.isEmpty() && dobrados.contains(chaveDobrada)))
        return Recusa{
            tr("Index é uma palavra reservada ao sistema - escolha outro nome para esse campo")};
    // removeDuplicates returns how many entries it took out and shortens the list, so positions in
    // these two lists no longer match `campos` after this.
    if (digitados.removeDuplicates() > 0 || dobrados.removeDuplicates() > 0)
        return Recusa{tr("Foram encontrados campos com o mesmo nome.  Reveja os nomes e "
                         "certifique-se de não haver nomes repetidos"),
                      true};
    for (const CampoDigitado& campo : campos) {
        if (campo.nome.trimmed().isEmpty())
            return Recusa{tr("Há um campo sem nome. Informe o nome de todos os campos.")};
        if (!campo.temTipo)
            return Recusa{tr("O campo %1 está sem tipo. Escolha o tipo do campo.").arg(campo.nome)};
        if (NormalizarNome(campo.nome).size() > kMaiorNome)
            return Recusa{tr("O nome do campo %1 pode ter no máximo %2 caracteres.")
                              .arg(campo.nome)
                              .arg(kMaiorNome)};
        if (!nomeAntesDaAlteracao(NormalizarNome(campo.nome).trimmed()).isEmpty())
            return Recusa{
                tr("O nome do campo %1 não pode começar e terminar com ~.").arg(campo.nome)};
        if (const QString motivo = NomesParecidos::recusaDosCaracteres(campo.nome);
            !motivo.isEmpty())
            return Recusa{motivo};
    }
    // Fields a reader cannot tell apart, by the names the server gets.
    QStringList formas;
    for (const CampoDigitado& campo : campos)
        formas.append(NomesParecidos::esqueleto(NormalizarNome(campo.nome)));
    // `formas` keeps the order of `campos`, so its positions name the fields. With "Item", "Valor"
    // and "ltem", i = 0 searches from 1 and finds j = 2: fields 0 and 2 are told. No match gives
    // -1, and a match is at least 1.
    for (qsizetype i = 0; i < formas.size(); ++i) {
        if (formas[i] == NomesParecidos::esqueleto(nomeDaChave()))
            return Recusa{tr(
                "Index é uma palavra reservada ao sistema - escolha outro nome para esse campo")};
        if (const qsizetype j = formas.indexOf(formas[i], i + 1); j > 0)
            return Recusa{tr("Os nomes dos campos %1 e %2 se confundem um com o outro. Escolha "
                             "nomes que não se pareçam.")
                              .arg(campos[i].nome, campos[j].nome),
                          true};
    }
    return std::nullopt;
}
