/*
 * Reads a table's columns into an `Estrutura`, compares that with the fields the designer wants,
 * and writes the single ALTER TABLE that leads from one to the other. The checks count the values
 * that would not survive a new type, a NOT NULL or a unique index, and give up to three of them as
 * examples when there is something to show; they change nothing. `reescrever` does change values:
 * it puts text into the new type's form and then verifies it. `reescritoAoMudar` decides which
 * type changes need that, and both the check and the rewriting ask it, so the two must keep
 * agreeing. Duplicating a table has two stages, the table and then its records, and a failure in
 * either drops the copy.
 */
#include "estrutura.h"

#include "campo.h"
#include "connection.h"
#include "dberror.h"
#include "documentos.h"
#include "esquema.h"
#include "gravacaoemlote.h"
#include "historico.h"
#include "identificador.h"
#include "ligacaopropria.h"
#include "marcador.h"
#include "nomes.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Estrutura)
};

// The words a yes/no field reads, as a list of a statement.
QString palavrasEmSql()
{
    QStringList palavras;
    for (const QString& palavra : palavrasDeSim() + palavrasDeNao())
        palavras.append(quoteText(palavra));
    return palavras.join(QStringLiteral(", "));
}

// A typed text, `t`, that becomes a value of type `para` with nothing lost or changed. A
// document's check digits are conferred apart, value by value.
QString textoConvertido(TipoDeCampo para)
{
    // Each pattern's four backslashes become two in the statement and one once the server has read
    // the string literal, so the regular expression receives \z. This counts on the backslash
    // escaping in literals.
    switch (para) {
        case TipoDeCampo::Inteiro:
            // \z, not $: a final line break must not pass. No leading zeros: "007" is a code,
            // not 7.
            return QStringLiteral(
                "t REGEXP '^-?(0|[1-9][0-9]{0,9})\\\\z' AND "
                "CAST(t AS DECIMAL(65,0)) BETWEEN -2147483648 AND 2147483647");
        // The trailing 0* accepts zeros that carry no value: "12.500" passes, while "12.505" fails
        // because its third decimal would be lost. The two types below follow the same scheme with
        // their own digit counts.
        case TipoDeCampo::Decimal:  // at most 16 digits before the point and 2 after it
            return QStringLiteral("t REGEXP '^-?(0|[1-9][0-9]{0,15})([.][0-9]{1,2}0*)?\\\\z'");
        case TipoDeCampo::Moeda:
            return QStringLiteral("t REGEXP '^-?(0|[1-9][0-9]{0,12})([.][0-9]{1,2}0*)?\\\\z'");
        case TipoDeCampo::Percentual:  // the fraction itself, as the column keeps it
            return QStringLiteral("t REGEXP '^-?(0|[1-9][0-9]{0,4})([.][0-9]{1,4}0*)?\\\\z'");
        // The pattern alone would accept 2023-02-30, so the date is parsed and formatted back, and
        // must come out as the same text. The tests on year, month and day refuse zero parts such
        // as 2024-00-10, which some server modes let through.
        case TipoDeCampo::Data:
            return QStringLiteral(
                "t REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}\\\\z' AND "
                "DATE_FORMAT(STR_TO_DATE(t, '%Y-%m-%d'), '%Y-%m-%d') = t AND "
                "YEAR(t) > 0 AND MONTH(t) > 0 AND DAYOFMONTH(t) > 0");
        // A TIME ends at 838:59:59 on either side of zero. The pattern admits up to 999 hours, and
        // the second condition cuts them at 838: "-838:59:59" passes and "839:00:00" does not.
        case TipoDeCampo::Hora:
            return QStringLiteral(
                "t REGEXP '^-?[0-9]{1,3}:[0-5][0-9]:[0-5][0-9]\\\\z' AND "
                "ABS(CAST(SUBSTRING_INDEX(t, ':', 1) AS SIGNED)) <= 838");
        case TipoDeCampo::SimNao:
            return QStringLiteral("LOWER(t) IN (%1)").arg(palavrasEmSql());
        // This limit counts characters, while the one for long text counts bytes: an emoji is one
        // character here and four bytes there.
        case TipoDeCampo::Lista:
        case TipoDeCampo::Texto:
            return QStringLiteral("CHAR_LENGTH(t) <= 255");
        case TipoDeCampo::TextoLongo:
            return QStringLiteral("OCTET_LENGTH(t) <= 65535");
        case TipoDeCampo::Cpf:
            return QStringLiteral("BINARY t REGEXP '^[0-9]{11}\\\\z'");
        // BINARY makes the match byte by byte, so a lower-case letter does not pass for [A-Z]
        // under a collation that ignores case.
        case TipoDeCampo::Cnpj:
            return QStringLiteral("BINARY t REGEXP '^[0-9A-Z]{12}[0-9]{2}\\\\z'");
        case TipoDeCampo::Cep:
            return QStringLiteral("BINARY t REGEXP '^[0-9]{8}\\\\z'");
        case TipoDeCampo::Telefone:
            return QStringLiteral("BINARY t REGEXP '^[1-9][1-9][0-9]{8,9}\\\\z'");
        case TipoDeCampo::Email:
            return QStringLiteral("CHAR_LENGTH(t) <= 254");
        case TipoDeCampo::Grande:
        case TipoDeCampo::Outro:
        case TipoDeCampo::Binario:
            break;
    }
    // Reached only by the types that leave the switch: they are no target of a conversion, so
    // asking for one is an error and not a condition that fails.
    throw DbError(Textos::tr("O tipo %1 não é um dos tipos de campo.").arg(nomeDoTipo(para)));
}

// The condition on a value, as the column's own `c` or as its text `t`, under which a value of
// type `de` becomes one of type `para` with nothing lost or changed; empty when every value
// does. What the server would round, cut or reinterpret (a date read as a number, say) is left
// out, and NULL, as for an impossible date, counts as false.
QString convertido(TipoDeCampo de, TipoDeCampo para)
{
    using T = TipoDeCampo;
    // Read value by value by the document's rule: its punctuation goes when it is written anew.
    if (reescritoAoMudar(de, para) && documentos::ehDocumento(para))
        return QStringLiteral("TRUE");
    // The order of the tests below matters: the pairs that need no check return first, and the
    // later tests may then look at only one side of the pair.
    const auto entre = [&](std::initializer_list<T> tipos, T tipo) {
        return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
    };
    // Every value of the first type is a value of the second, as it is.
    if ((de == T::Texto && entre({T::Lista, T::TextoLongo}, para)) ||
        (de == T::Lista && entre({T::Texto, T::TextoLongo}, para)) ||
        (entre({T::Cpf, T::Cnpj, T::Cep, T::Telefone, T::Email}, de) &&
         entre({T::Texto, T::TextoLongo}, para)) ||
        (de == T::Inteiro && entre({T::Decimal, T::Moeda}, para)) ||
        (de == T::Moeda && para == T::Decimal) || (de == T::SimNao && para == T::Inteiro) ||
        para == T::TextoLongo)
        return {};
    // From here on the pairs that fit as they are have left, so a long text going to a short one,
    // for example, gets the 255-character limit.
    if (formaDo(de) == Forma::Texto)
        return textoConvertido(para);
    // The source is no text here, and `t` is what CAST makes of it, which is what has to fit.
    if (entre({T::Texto, T::Lista}, para))
        return QStringLiteral("CHAR_LENGTH(t) <= 255");
    // The bounds are the 13 digits and 2 decimals that `textoConvertido` allows for the same type;
    // a decimal may have 16 digits before the point.
    if (de == T::Decimal && para == T::Moeda)
        return QStringLiteral("c BETWEEN -9999999999999.99 AND 9999999999999.99");
    // Comparing with ROUND refuses any fraction: 12.00 passes, 12.50 does not, since it rounds to
    // 13.
    if (entre({T::Decimal, T::Moeda}, de) && para == T::Inteiro)
        return QStringLiteral("c = ROUND(c) AND c BETWEEN -2147483648 AND 2147483647");
    if (de == T::Inteiro && para == T::SimNao)
        return QStringLiteral("c IN (0, 1)");
    // FALSE fails each value that is not NULL, so a column holding only NULLs can still change
    // between these types.
    return QStringLiteral("FALSE");  // a number as a date or a time, a date as a time
}

}  // namespace

// The pointer leads into `estrutura.campos`: it is valid only while that structure lives and its
// list is not changed. Names are compared exactly, case included, and nullptr means that no field
// has the name.
const CampoExistente* campoChamado(const Estrutura& estrutura, const QString& nome)
{
    for (const CampoExistente& campo : estrutura.campos)
        if (campo.nome == nome)
            return &campo;
    return nullptr;
}

// One query brings the columns, their unique indexes and the table's comment. STATISTICS has a row
// for each column of an index, so an index over two columns counts 2 and makes neither of them
// unique; MIN picks one name when a column has several unique indexes of its own. The table's
// comment comes repeated in every row and is read from the first.
Estrutura LerEstrutura(Connection& conexao, const QString& cadastro)
{
    Estrutura estrutura;
    // A unique index counts as the field's rule only when it is of that column alone.
    const auto linhas = conexao.select(
        QStringLiteral(
            "SELECT c.COLUMN_NAME, c.COLUMN_TYPE, c.COLUMN_KEY, c.COLUMN_COMMENT, c.IS_NULLABLE, "
            "(SELECT MIN(s.INDEX_NAME) FROM information_schema.STATISTICS s WHERE "
            "s.TABLE_SCHEMA = c.TABLE_SCHEMA AND s.TABLE_NAME = c.TABLE_NAME AND s.COLUMN_NAME = "
            "c.COLUMN_NAME AND s.NON_UNIQUE = 0 AND s.INDEX_NAME <> 'PRIMARY' AND (SELECT "
            "COUNT(*) FROM information_schema.STATISTICS o WHERE o.TABLE_SCHEMA = s.TABLE_SCHEMA "
            "AND o.TABLE_NAME = s.TABLE_NAME AND o.INDEX_NAME = s.INDEX_NAME) = 1), "
            "(SELECT t.TABLE_COMMENT FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = "
            "c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME) "
            "FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = ? AND c.TABLE_NAME = ? "
            "ORDER BY c.ORDINAL_POSITION"),
        {nomeDoBanco().toUtf8(), cadastro.toUtf8()});
    // NULL reads as an empty text, so a column without a unique index gets an empty index name.
    const auto texto = [](const BoundValue& valor) {
        return QString::fromUtf8(valor.value_or(QByteArray()));
    };
    for (const BoundRow& linha : linhas) {
        const QString nome = QString::fromUtf8(linha.valor(0));
        const QString tipo = QString::fromUtf8(linha.valor(1));
        if (nome == historico::colunaDoAutor())
            continue;  // the history's own: no field, and a change of the structure keeps it
        // Only the first primary key column becomes the key. In a key of several columns the
        // others go on as ordinary fields.
        if (estrutura.chave.isEmpty() && linha[2] == "PRI") {
            estrutura.chave = nome;
            continue;
        }
        const Campo campo = campoDaColuna(nome, tipo, texto(linha[3]));
        const Marcador marcador = lerMarcador(texto(linha[3]));
        // The type comes from the column type and the marker together, as several field types may
        // share one column type. The index name is kept beside the unique flag because dropping
        // the index later needs the name the server knows it by.
        estrutura.campos.append(
            {nome,
             tipo,
             tipoDoDesigner(tipo, marcador.tipo),
             {campo.nomeDigitado, campo.opcoes, linha[4] == "NO", linha[5].has_value()},
             texto(linha[5])});
    }
    // information_schema answers an unknown table with no rows and no error, so the absence is
    // detected here. It must come before `linhas[0]` is read below.
    if (linhas.empty())
        throw DbError(Textos::tr("O cadastro %1 não existe mais.").arg(cadastro));
    estrutura.nomeDigitado = nomeDigitadoDaTabela(texto(linhas[0][6]), cadastro);
    return estrutura;
}

namespace {

// Whether the column must be declared anew: its type, its rule of being filled or its marker
// changes. A column of a type the designer does not make keeps its exact definition.
bool redeclarada(const CampoExistente& original, const CampoEditado& campo)
{
    // A rename is still possible for such a column: `comandoAlterarTabela` then uses RENAME
    // COLUMN, which needs no declaration.
    if (original.tipo == TipoDeCampo::Outro)
        return false;
    const auto marcador = [](const QString& nome, TipoDeCampo tipo, const DefinicaoDoCampo& d) {
        return comentarioDoMarcador(marcadorDoCampo(nome, tipo, d));
    };
    // Comparing the finished markers, not the definitions, ignores what the marker leaves out,
    // such as options set on a field that is no list. The unique rule is not compared either, as
    // it has index clauses of its own.
    return campo.tipo != original.tipo ||
           campo.definicao.obrigatorio != original.definicao.obrigatorio ||
           marcador(campo.nome, campo.tipo, campo.definicao) !=
               marcador(original.nome, original.tipo, original.definicao);
}

}  // namespace

// All changes go into one ALTER TABLE, so the server applies them together or refuses them
// together. Fields are matched by `original`, the name they had before, which is how a rename is
// told from a drop and an addition. The result is empty when nothing changes, and the caller then
// has no statement to run.
QString comandoAlterarTabela(const QString& cadastro, const QString& novoNome,
                             const Estrutura& antes, const QList<CampoEditado>& depois,
                             const QString& novoNomeDigitado)
{
    QStringList clausulas;
    QStringList mantidos;
    // The column that a new one is placed after: the key at first, then each field of `depois` in
    // turn. With fields A, new B and C, the clause is ADD COLUMN B AFTER A. Kept columns get no
    // position clause.
    QString anterior = antes.chave;
    for (const CampoEditado& campo : depois) {
        const QString nome = quoteIdentifier(campo.nome);
        const CampoExistente* original = campoChamado(antes, campo.original);
        if (!original) {
            clausulas.append(QStringLiteral("ADD COLUMN %1 %2 AFTER %3")
                                 .arg(nome,
                                      declaracaoDaColuna(campo.nome, campo.tipo, campo.definicao),
                                      quoteIdentifier(anterior)));
        } else {
            // Noted under the old name, because the DROP COLUMN pass below goes through the old
            // structure.
            mantidos.append(original->nome);
            // CHANGE COLUMN carries the new name too, so a renamed and redeclared field needs no
            // second clause. RENAME COLUMN serves a change of name alone and leaves the definition
            // as it is.
            if (redeclarada(*original, campo))
                clausulas.append(
                    QStringLiteral("CHANGE COLUMN %1 %2 %3")
                        .arg(quoteIdentifier(original->nome), nome,
                             declaracaoDaColuna(campo.nome, campo.tipo, campo.definicao)));
            else if (campo.nome != original->nome)
                clausulas.append(QStringLiteral("RENAME COLUMN %1 TO %2")
                                     .arg(quoteIdentifier(original->nome), nome));
            // The index goes by the name read from the server, which need not be the column's:
            // another tool may have named it, or the column may have been renamed since.
            if (original->definicao.unico && !campo.definicao.unico)
                clausulas.append(QStringLiteral("DROP INDEX ") +
                                 quoteIdentifier(original->indiceUnico));
        }
        // Covers a new field as well as a kept one that was not unique before; a field that stays
        // unique keeps its index untouched.
        if (campo.definicao.unico && !(original && original->definicao.unico))
            clausulas.append(QStringLiteral("ADD UNIQUE INDEX %1 (%1)").arg(nome));
        // The new name, since a column added next is placed after this one as the same statement
        // leaves it.
        anterior = campo.nome;
    }
    // `antes.campos` holds neither the key nor the history's author column, so their absence from
    // `depois` does not drop them.
    for (const CampoExistente& campo : antes.campos)
        if (!mantidos.contains(campo.nome))
            clausulas.append(QStringLiteral("DROP COLUMN ") + quoteIdentifier(campo.nome));
    if (novoNome != cadastro)
        clausulas.append(QStringLiteral("RENAME TO ") + TabelaDoCadastro(novoNome));
    // An empty typed name stands for the folded one before the change, and for "leave it as it
    // was" after it. Comparing the comments that result, and not the names, avoids a clause that
    // would write the same comment again.
    const QString digitadoAntes = antes.nomeDigitado.isEmpty() ? cadastro : antes.nomeDigitado;
    const QString digitadoDepois = novoNomeDigitado.isEmpty() ? digitadoAntes : novoNomeDigitado;
    if (comentarioDaTabela(digitadoDepois, novoNome) != comentarioDaTabela(digitadoAntes, cadastro))
        clausulas.append(QStringLiteral("COMMENT = ") +
                         quoteText(comentarioDaTabela(digitadoDepois, novoNome)));
    if (clausulas.isEmpty())
        return {};
    // The strict mode matters most for a change of type: a value that does not fit makes the
    // statement fail, where a lax mode would cut or round it.
    return modoEstrito() + QStringLiteral("ALTER TABLE ") + TabelaDoCadastro(cadastro) +
           QLatin1Char(' ') + clausulas.join(QStringLiteral(", "));
}

namespace {

// The values of the column that are no valid document (a CPF whose check digits do not add
// up): conferred here, as the rule is the program's. `comoGuardado`: only a document in the form
// it is kept in counts as valid.
std::optional<ValoresSemConversao> documentosInvalidos(Connection& conexao, const QString& cadastro,
                                                       const QString& coluna, TipoDeCampo para,
                                                       bool comoGuardado)
{
    // DISTINCT makes `quantos` the number of different invalid values, not of rows: the same bad
    // CPF in ten records counts once.
    ValoresSemConversao invalidos;
    ResultSet valores = conexao.query(
        QStringLiteral("SELECT DISTINCT CAST(%1 AS CHAR) FROM %2 WHERE %1 IS NOT NULL")
            .arg(quoteIdentifier(coluna), TabelaDoCadastro(cadastro)));
    while (valores.next()) {
        const QString valor = valores.text(0);
        if (valor.trimmed().isEmpty())
            continue;  // no value, as the program reads it
        const documentos::Lido lido = documentos::ler(para, valor.trimmed());
        // The comparison uses the untrimmed value, so with `comoGuardado` surrounding spaces or
        // punctuation are enough to refuse it: 123.456.789-09 is a valid CPF, but is kept as
        // 12345678909.
        if (lido.recusa.isEmpty() && (!comoGuardado || lido.guardado == valor.toUtf8()))
            continue;
        // Counting goes on after the third example, so the total stays complete.
        if (++invalidos.quantos <= 3)
            invalidos.primeiros.append(valor);
    }
    return invalidos.quantos ? std::optional(invalidos) : std::nullopt;
}

}  // namespace

// Returns nothing when each value can take the new type; otherwise how many rows cannot, with up
// to three examples. It only reads, so it can run before the user has decided.
std::optional<ValoresSemConversao> conferirConversao(Connection& conexao, const QString& cadastro,
                                                     const CampoExistente& campo, TipoDeCampo para)
{
    const QString condicao = convertido(campo.tipo, para);
    if (condicao.isEmpty())
        return std::nullopt;
    // The derived table gives the condition its two names, `c` for the value and `t` for its text.
    // COALESCE turns a NULL result into FALSE, so an impossible date is counted instead of
    // vanishing from the WHERE. The three texts go in through one `arg` call, which does not
    // search them again for place markers.
    const QString deFora =
        QStringLiteral(
            "FROM (SELECT %1 AS c, CAST(%1 AS CHAR) AS t FROM %2 WHERE %1 IS NOT "
            "NULL) AS v WHERE NOT COALESCE((%3), FALSE)")
            .arg(quoteIdentifier(campo.nome), TabelaDoCadastro(cadastro), condicao);
    const auto contagem = conexao.select(QStringLiteral("SELECT COUNT(*) ") + deFora, {});
    const qint64 quantos = contagem.front().valor(0).toLongLong();
    // The condition TRUE, given to documents that will be rewritten, always ends here with a count
    // of zero: it differs from the empty condition, which would have skipped the reading of check
    // digits. Punctuation is accepted only when `reescrever` will remove it; otherwise the value
    // must already be in its kept form.
    if (quantos == 0)
        return documentos::ehDocumento(para)
                   ? documentosInvalidos(conexao, cadastro, campo.nome, para,
                                         !reescritoAoMudar(campo.tipo, para))
                   : std::nullopt;
    ValoresSemConversao valores{quantos, {}};
    for (const BoundRow& linha :
         conexao.select(QStringLiteral("SELECT t ") + deFora + QStringLiteral(" LIMIT 3"), {}))
        valores.primeiros.append(QString::fromUtf8(linha[0].value_or(QByteArray())));
    return valores;
}

// True when text must be rewritten before the column takes the new type. E-mail is a document that
// is left as typed, so its values must be right beforehand.
bool reescritoAoMudar(TipoDeCampo de, TipoDeCampo para)
{
    return formaDo(de) == Forma::Texto && de != TipoDeCampo::Outro && de != TipoDeCampo::Binario &&
           (para == TipoDeCampo::SimNao ||
            (documentos::ehDocumento(para) && para != TipoDeCampo::Email));
}

// Works while the column still holds text, so even yes and no are written as '1' and '0'. It
// neither opens nor rolls back a transaction: when the final check throws, the updates already
// sent are for the caller to undo.
void reescrever(Connection& conexao, const QString& cadastro, const QString& coluna, TipoDeCampo de,
                TipoDeCampo para)
{
    if (!reescritoAoMudar(de, para))
        return;
    const QString c = quoteIdentifier(coluna);
    const QString tabela = TabelaDoCadastro(cadastro);
    // NULLs are left alone. The parentheses keep a condition with several parts together under the
    // AND before it.
    const auto atualizar = [&](const QString& valor, const QString& onde) {
        conexao.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NOT NULL AND (%4)")
                            .arg(tabela, c, valor, onde));
    };
    if (para == TipoDeCampo::SimNao) {
        QStringList sim, nao;
        for (const QString& palavra : palavrasDeSim())
            sim.append(quoteText(palavra));
        for (const QString& palavra : palavrasDeNao())
            nao.append(quoteText(palavra));
        // The second text limits the update to known words. Without it, the IF would turn each
        // unknown word into '0'; this way such words stay as they are and the count further down
        // finds them.
        atualizar(QStringLiteral("IF(LOWER(TRIM(%1)) IN (%2), '1', '0')")
                      .arg(c, sim.join(QStringLiteral(", "))),
                  QStringLiteral("LOWER(TRIM(%1)) IN (%2)")
                      .arg(c, (sim + nao).join(QStringLiteral(", "))));
    } else {
        // What the document's rule leaves out: every character but its letters and digits, a
        // phone's country code 55 and the long-distance 0.
        atualizar(QStringLiteral("UPPER(REGEXP_REPLACE(%1, '[^0-9A-Za-z]', ''))").arg(c),
                  QStringLiteral("TRUE"));
        // The order matters: 5501134567890 loses its 55 to become 01134567890, and only then has
        // the 11 characters from which the leading 0 is taken, leaving 1134567890. The minimum of
        // 12 protects numbers whose own area code is 55. `arg` has no escape for a percent sign,
        // so the doubled one reaches LIKE, where it matches the same as a single one.
        if (para == TipoDeCampo::Telefone) {
            atualizar(QStringLiteral("SUBSTRING(%1, 3)").arg(c),
                      QStringLiteral("CHAR_LENGTH(%1) >= 12 AND %1 LIKE '55%%'").arg(c));
            atualizar(QStringLiteral("SUBSTRING(%1, 2)").arg(c),
                      QStringLiteral("CHAR_LENGTH(%1) = 11 AND %1 LIKE '0%%'").arg(c));
        }
    }
    // Each value now as the new type keeps it, or the change stops.
    std::optional<ValoresSemConversao> fora;
    if (para == TipoDeCampo::SimNao) {
        // NULL is not counted, as NOT IN gives NULL for it.
        const qint64 outros =
            conexao
                .select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 NOT IN ('0', '1')")
                            .arg(tabela, c),
                        {})
                .at(0)
                .at(0)
                .value_or("0")
                .toLongLong();
        if (outros > 0)
            fora = ValoresSemConversao{outros, {}};
    } else {
        // Now that the values are rewritten, only the exact kept form passes, unlike in the check
        // made before the change.
        fora = documentosInvalidos(conexao, cadastro, coluna, para, true);
    }
    // The message prefers the name the column had before the alteration, when there is one, since
    // that is the name the user knows.
    if (fora)
        throw DbError(Textos::tr("Os valores do campo %1 não ficaram na forma do novo tipo. Nada "
                                 "foi alterado.")
                          .arg(nomeAntesDaAlteracao(coluna).isEmpty()
                                   ? coluna
                                   : nomeAntesDaAlteracao(coluna)));
}

std::optional<ValoresSemConversao> conferirObrigatorio(Connection& conexao, const QString& cadastro,
                                                       const QString& coluna)
{
    // The CAST matters for numbers: compared directly with an empty text, a 0 would count as
    // empty. No examples are collected, as they would all be blank.
    const qint64 vazios =
        conexao
            .select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL OR CAST(%2 AS CHAR) "
                                   "= ''")
                        .arg(TabelaDoCadastro(cadastro), quoteIdentifier(coluna)),
                    {})
            .at(0)
            .at(0)
            .value_or("0")
            .toLongLong();
    return vazios ? std::optional(ValoresSemConversao{vazios, {}}) : std::nullopt;
}

std::optional<ValoresSemConversao> conferirUnico(Connection& conexao, const QString& cadastro,
                                                 const QString& coluna)
{
    // NULLs are left out because a unique index accepts any number of them. Each group is one
    // repeated value, so A, A, A, B, B, C gives 2, not 5.
    const QString repetidos =
        QStringLiteral("FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 HAVING COUNT(*) > 1")
            .arg(TabelaDoCadastro(cadastro), quoteIdentifier(coluna));
    const qint64 quantos = conexao
                               .select(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 ") +
                                           repetidos + QStringLiteral(") AS r"),
                                       {})
                               .at(0)
                               .at(0)
                               .value_or("0")
                               .toLongLong();
    if (quantos == 0)
        return std::nullopt;
    ValoresSemConversao valores{quantos, {}};
    for (const BoundRow& linha :
         conexao.select(QStringLiteral("SELECT CAST(%1 AS CHAR) ").arg(quoteIdentifier(coluna)) +
                            repetidos + QStringLiteral(" LIMIT 3"),
                        {}))
        valores.primeiros.append(QString::fromUtf8(linha.at(0).value_or(QByteArray())));
    return valores;
}

QStringList valoresDistintos(Connection& conexao, const QString& cadastro, const QString& coluna,
                             int limite)
{
    QStringList valores;
    // ORDER BY 1 sorts by the text of the value, so 10 comes before 9, and the limit keeps the
    // first ones in that order.
    for (const BoundRow& linha : conexao.select(
             QStringLiteral("SELECT DISTINCT CAST(%1 AS CHAR) FROM %2 WHERE %1 IS NOT NULL AND "
                            "CAST(%1 AS CHAR) <> '' ORDER BY 1 LIMIT %3")
                 .arg(quoteIdentifier(coluna), TabelaDoCadastro(cadastro))
                 .arg(limite),
             {}))
        valores.append(QString::fromUtf8(linha.at(0).value_or(QByteArray())));
    return valores;
}

qint64 contarPreenchidos(Connection& conexao, const QString& cadastro, const QString& coluna)
{
    // A NULL compared with the empty text gives NULL and is not counted, so this is the complement
    // of `conferirObrigatorio`: the two counts add up to the table's rows.
    return conexao
        .select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAST(%2 AS CHAR) <> ''")
                    .arg(TabelaDoCadastro(cadastro), quoteIdentifier(coluna)),
                {})
        .front()
        .valor(0)
        .toLongLong();
}

QList<Retipo> retiposDe(const Estrutura& antes, const QList<CampoEditado>& depois)
{
    // Added fields have no original and are not listed. A column of type `Outro` is skipped
    // because `redeclarada` keeps its definition whatever type the edited field carries.
    QList<Retipo> mudados;
    for (const CampoEditado& campo : depois)
        if (const CampoExistente* existente = campoChamado(antes, campo.original);
            existente && existente->tipo != campo.tipo && existente->tipo != TipoDeCampo::Outro)
            mudados.append({*existente, campo.tipo});
    return mudados;
}

QList<CampoExistente> excluidosDe(const Estrutura& antes, const QList<CampoEditado>& depois)
{
    // A renamed field still carries its old name in `original` and is not listed. The result has
    // to match the DROP COLUMN clauses of `comandoAlterarTabela`, which apply the same rule.
    QList<CampoExistente> excluidos;
    for (const CampoExistente& campo : antes.campos)
        if (std::none_of(depois.cbegin(), depois.cend(),
                         [&](const CampoEditado& c) { return c.original == campo.nome; }))
            excluidos.append(campo);
    return excluidos;
}

namespace {

// Drops the copy that a failed or cancelled Duplicar left, behind the waiting window: the server
// may hold it until the copy's transaction has let go.
void excluirCopia(LigacaoPropria& propria, Espera* espera, const QString& copia)
{
    // IF EXISTS, because a broken link may leave it unknown whether the table was ever created. An
    // error raised here takes the place of the one that led to the clean-up, so the user learns
    // that a table was left behind.
    try {
        std::atomic<bool> desistiu = false;
        propria.aguardar(
            espera,
            [&] {
                propria.conexao().execute(QStringLiteral("DROP TABLE IF EXISTS ") +
                                          TabelaDoCadastro(copia));
            },
            desistiu);
    } catch (const DbError& aoDesfazer) {
        throw DbError(Textos::tr("A cópia incompleta %1 não pôde ser excluída. Exclua-a antes de "
                                 "duplicar de novo.")
                          .arg(copia),
                      aoDesfazer.serverMessage(), aoDesfazer.serverCode(), aoDesfazer.statement());
    }
}

}  // namespace

// CREATE TABLE commits by itself and no rollback removes it, so each failure after it must drop
// the copy explicitly. The table is made on a link of its own; the records are then copied through
// `conexao`.
void DuplicarTabela(Connection& conexao, const QString& origem, const QString& copia,
                    bool comRegistros, Espera* espera)
{
    LigacaoPropria propria(conexao, LigacaoPropria::Leitura::SemLimite);
    const QString cancelada =
        Textos::tr("A cópia do cadastro %1 foi cancelada. Nada foi criado.").arg(origem);
    const QString falhou =
        Textos::tr("Não foi possível duplicar o cadastro %1. Nada foi criado.").arg(origem);
    QStringList colunas;
    // Set as soon as the server has confirmed the creation, so that a failure in reading the
    // structure afterwards still leads to the drop.
    bool criada = false;
    std::atomic<bool> cancelado = false;
    try {
        propria.aguardar(
            espera,
            [&] {
                propria.conexao().execute(
                    QStringLiteral("CREATE TABLE %1 LIKE %2")
                        .arg(TabelaDoCadastro(copia), TabelaDoCadastro(origem)));
                criada = true;
                // By name: a column that another user renamed meanwhile fails the copy, never
                // lands in another column.
                const Estrutura estrutura = LerEstrutura(propria.conexao(), copia);
                colunas.append(estrutura.chave);
                for (const CampoExistente& campo : estrutura.campos)
                    colunas.append(campo.nome);
            },
            cancelado);
    } catch (const DbError& erro) {
        // A plain refusal, such as a name already taken, must not reach the drop below: `copia`
        // would then be a table that this call did not make.
        if (!criada && !cancelado && !erro.connectionLost())
            throw;                             // refused by the server: nothing was created
        excluirCopia(propria, espera, copia);  // made, or perhaps made before the link broke
        throw DbError(cancelado ? cancelada : falhou, erro.serverMessage(), erro.serverCode(),
                      erro.statement());
    }
    // Without records the empty table is already the finished copy.
    if (!comRegistros)
        return;
    try {
        GravacaoEmLote(conexao, espera, {falhou, {}, cancelada, falhou, falhou})
            .copiar(origem, copia, colunas);
    } catch (const DbError& erro) {
        excluirCopia(propria, espera, copia);
        // A cancel is recognised by its text, so the `cancelada` handed to `GravacaoEmLote` and
        // the one compared here must stay the same string.
        throw DbError(erro.userText() == cancelada ? cancelada : falhou, erro.serverMessage(),
                      erro.serverCode(), erro.statement());
    }
}
