#include "esquema.h"

#include "connection.h"
#include "identificador.h"
#include "nomes.h"

QString TabelaDoCadastro(const QString& cadastro)
{
    return quoteIdentifier(nomeDoBanco()) + QLatin1Char('.') + quoteIdentifier(cadastro);
}

QString comandoCriarTabela(const QString& cadastro, const QList<CampoNovo>& campos)
{
    // One statement for the whole table: the server creates every column or none, and a
    // cadastro of hundreds of fields takes no longer than one of a single field.
    QString colunas = quoteIdentifier(nomeDaChave()) +
                      QStringLiteral(" BIGINT( 20 ) NOT NULL AUTO_INCREMENT PRIMARY KEY");
    for (const CampoNovo& campo : campos)
        colunas += QStringLiteral(", ") + quoteIdentifier(campo.nome) + QLatin1Char(' ') +
                   TipoSql(campo.tipo);
    // InnoDB: the server takes no other engine syntax for TYPE, and the table survives a crash.
    // The character set is stated, so that every letter and emoji fits whatever the database's
    // default is.
    return QStringLiteral("CREATE TABLE  ") + TabelaDoCadastro(cadastro) + QStringLiteral(" (") +
           colunas +
           QStringLiteral(") ENGINE = InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");
}

QString comandoExcluirTabela(const QString& cadastro)
{
    return QStringLiteral("DROP TABLE  ") + TabelaDoCadastro(cadastro);
}

void CriarTabela(Connection& conexao, const QString& cadastro, const QList<CampoNovo>& campos)
{
    conexao.execute(comandoCriarTabela(cadastro, campos));
}

void ExcluirTabela(Connection& conexao, const QString& cadastro)
{
    conexao.execute(comandoExcluirTabela(cadastro));
}
