#include "esquema.h"

#include "connection.h"
#include "identificador.h"

namespace {

const QString kAcentuadas = QStringLiteral("áàâäãéèêëíìîïóòôöõúùûüçÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÇ ");
const QString kSimples = QStringLiteral("aaaaaeeeeiiiiooooouuuucAAAAAEEEEIIIIOOOOOUUUUC_");

const QString kBanco = QStringLiteral("`tabelora`.");

// The designer's five types: caption and SQL column type.
const std::pair<QString, QString> kTipos[] = {
    {QStringLiteral("Data/Date"), QStringLiteral("DATE")},
    {QStringLiteral("Hora/Time"), QStringLiteral("TIME")},
    {QStringLiteral("Número Decimal/Decimal"), QStringLiteral("DECIMAL(18,2)")},
    {QStringLiteral("Número Inteiro/Integer"), QStringLiteral("INT(11)")},
    {QStringLiteral("Texto/Text"), QStringLiteral("VARCHAR(255)")},
};

}  // namespace

QString NormalizarNome(const QString& nome)
{
    QString dobrado = nome;
    for (QChar& c : dobrado) {
        const qsizetype i = kAcentuadas.indexOf(c);
        if (i >= 0)
            c = kSimples[i];
    }
    return dobrado;
}

QString TipoSql(const QString& legenda)
{
    for (const auto& [caption, tipo] : kTipos)
        if (legenda == caption)
            return tipo;
    return {};
}

QString LegendaDoTipoSql(const QString& tipoSql)
{
    for (const auto& [caption, tipo] : kTipos)
        if (tipo.compare(tipoSql, Qt::CaseInsensitive) == 0)
            return caption;
    return {};
}

QString TabelaDoCadastro(const QString& cadastro)
{
    return kBanco + quoteIdentifier(cadastro);
}

QString comandoCriarTabela(const QString& cadastro, const QList<CampoNovo>& campos)
{
    // One statement for the whole table: the server creates every column or none, and a
    // cadastro of hundreds of fields takes no longer than one of a single field.
    QString colunas = QStringLiteral("`index` BIGINT( 20 ) NOT NULL AUTO_INCREMENT PRIMARY KEY");
    for (const CampoNovo& campo : campos)
        colunas += QStringLiteral(", ") + quoteIdentifier(campo.nome) + QLatin1Char(' ') +
                   TipoSql(campo.legenda);
    // InnoDB: the server takes no other engine syntax for TYPE, and the table survives a crash.
    // The character set is stated, so that every letter and emoji fits whatever the database's
    // default is.
    return QStringLiteral("CREATE TABLE  ") + TabelaDoCadastro(cadastro) + QStringLiteral(" (") +
           colunas +
           QStringLiteral(") ENGINE = InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");
}

QString comandoAdicionarCampo(const QString& campo, const QString& legenda, const QString& cadastro)
{
    return QStringLiteral("ALTER TABLE  ") + TabelaDoCadastro(cadastro) + QStringLiteral(" ADD ") +
           quoteIdentifier(campo) + QLatin1Char(' ') + TipoSql(legenda);
}

QString comandoExcluirTabela(const QString& cadastro)
{
    return QStringLiteral("DROP TABLE  ") + TabelaDoCadastro(cadastro);
}

void CriarTabela(Connection& conexao, const QString& cadastro, const QList<CampoNovo>& campos)
{
    conexao.execute(comandoCriarTabela(cadastro, campos));
}

void AdicionarCampo(Connection& conexao, const QString& campo, const QString& legenda,
                    const QString& cadastro)
{
    conexao.execute(comandoAdicionarCampo(campo, legenda, cadastro));
}

void ExcluirTabela(Connection& conexao, const QString& cadastro)
{
    conexao.execute(comandoExcluirTabela(cadastro));
}

QString chaveDeNomeDeColuna(const QString& nome)
{
    QString chave;
    for (QChar c : nome.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            chave += c;
    return chave.toCaseFolded();
}
