#include "esquema.h"

#include "campo.h"
#include "connection.h"
#include "identificador.h"
#include "marcador.h"
#include "nomes.h"

QString TabelaDoCadastro(const QString& cadastro)
{
    return quoteIdentifier(nomeDoBanco()) + QLatin1Char('.') + quoteIdentifier(cadastro);
}

const QString& modoEstrito()
{
    static const QString modo = QStringLiteral(
        "SET STATEMENT sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
        "NO_ENGINE_SUBSTITUTION' FOR ");
    return modo;
}

Marcador marcadorDoCampo(const QString& coluna, TipoDeCampo tipo, const DefinicaoDoCampo& definicao)
{
    const DescricaoDoTipo& descricao = descricaoDoTipo(tipo);
    Marcador marcador;
    if (descricao.marcador)
        marcador.tipo = QLatin1String(descricao.marcador);
    if (tipo == TipoDeCampo::Lista)
        marcador.opcoes = definicao.opcoes;
    // Kept even when it is the column's name: the field was named by the user, and is shown as
    // typed, not in the capitals of another tool's column.
    marcador.nome = nomeDigitadoDe(definicao.nomeDigitado, coluna);
    return marcador;
}

QString declaracaoDaColuna(const QString& coluna, TipoDeCampo tipo,
                           const DefinicaoDoCampo& definicao)
{
    const Marcador marcador = marcadorDoCampo(coluna, tipo, definicao);
    QString declaracao = TipoSql(tipo);
    if (definicao.obrigatorio)
        declaracao += QStringLiteral(" NOT NULL");
    const QString comentario = comentarioDoMarcador(marcador);
    if (!comentario.isEmpty())
        declaracao += QStringLiteral(" COMMENT ") + quoteText(comentario);
    return declaracao;
}

QString comentarioDaTabela(const QString& nomeDigitado, const QString& cadastro)
{
    Marcador marcador;
    if (nomeDigitado != cadastro)
        marcador.nome = nomeDigitadoDe(nomeDigitado, cadastro);
    return comentarioDoMarcador(marcador);
}

QString nomeDigitadoDaTabela(const QString& comentario, const QString& cadastro)
{
    return nomeDigitadoDe(lerMarcador(comentario).nome, cadastro);
}

QString comandoCriarTabela(const QString& cadastro, const QList<CampoNovo>& campos,
                           const QString& nomeDigitado)
{
    // One statement for the whole table: the server creates every column or none, and a
    // cadastro of hundreds of fields takes no longer than one of a single field.
    QString colunas = quoteIdentifier(nomeDaChave()) +
                      QStringLiteral(" BIGINT( 20 ) NOT NULL AUTO_INCREMENT PRIMARY KEY");
    for (const CampoNovo& campo : campos)
        colunas += QStringLiteral(", ") + quoteIdentifier(campo.nome) + QLatin1Char(' ') +
                   declaracaoDaColuna(campo.nome, campo.tipo, campo.definicao);
    for (const CampoNovo& campo : campos)
        if (campo.definicao.unico)
            colunas += QStringLiteral(", UNIQUE KEY %1 (%1)").arg(quoteIdentifier(campo.nome));
    const QString comentario = comentarioDaTabela(nomeDigitado, cadastro);
    // The comments are string literals, whose escaping the mode fixes; a table without them is
    // created by the plain statement.
    const bool comComentarios =
        !comentario.isEmpty() ||
        std::any_of(campos.cbegin(), campos.cend(), [](const CampoNovo& c) {
            return !comentarioDoMarcador(marcadorDoCampo(c.nome, c.tipo, c.definicao)).isEmpty();
        });
    // InnoDB: the server takes no other engine syntax for TYPE, and the table survives a crash.
    // The character set is stated, so that every letter and emoji fits whatever the database's
    // default is.
    return (comComentarios ? modoEstrito() : QString()) + QStringLiteral("CREATE TABLE  ") +
           TabelaDoCadastro(cadastro) + QStringLiteral(" (") + colunas +
           QStringLiteral(") ENGINE = InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci") +
           (comentario.isEmpty() ? QString() : QStringLiteral(" COMMENT ") + quoteText(comentario));
}

QString comandoExcluirTabela(const QString& cadastro)
{
    return QStringLiteral("DROP TABLE  ") + TabelaDoCadastro(cadastro);
}

void CriarTabela(Connection& conexao, const QString& cadastro, const QList<CampoNovo>& campos,
                 const QString& nomeDigitado)
{
    conexao.execute(comandoCriarTabela(cadastro, campos, nomeDigitado));
}

void ExcluirTabela(Connection& conexao, const QString& cadastro)
{
    conexao.execute(comandoExcluirTabela(cadastro));
}
