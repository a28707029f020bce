#include "configuracao.h"

#include <QSettings>

namespace {

// A value from the environment wins over the settings file, which wins over the default.
void ler(const QSettings& file, const char* key, const char* envName, QString& value)
{
    value = file.value(QLatin1String(key), value).toString();
    if (qEnvironmentVariableIsSet(envName))
        value = qEnvironmentVariable(envName);
}

void ler(const QSettings& file, const char* key, const char* envName, unsigned& value)
{
    QString text = QString::number(value);
    ler(file, key, envName, text);
    bool ok = false;
    const unsigned parsed = text.toUInt(&ok);
    if (ok)
        value = parsed;
}

}  // namespace

Configuracao Configuracao::carregar()
{
    const QSettings file(QStringLiteral("Orvalen"), QStringLiteral("Tabelora"));
    Configuracao c;
    ler(file, "banco/host", "TABELORA_DB_HOST", c.banco.host);
    ler(file, "banco/porta", "TABELORA_DB_PORT", c.banco.port);
    ler(file, "banco/socket", "TABELORA_DB_SOCKET", c.banco.socket);
    ler(file, "banco/usuario", "TABELORA_DB_USER", c.banco.user);
    ler(file, "banco/senha", "TABELORA_DB_PASSWORD", c.banco.password);
    ler(file, "banco/tempo_conexao", "TABELORA_DB_CONNECT_TIMEOUT", c.banco.connectTimeout);
    ler(file, "banco/tempo_leitura", "TABELORA_DB_READ_TIMEOUT", c.banco.readTimeout);
    ler(file, "banco/tempo_escrita", "TABELORA_DB_WRITE_TIMEOUT", c.banco.writeTimeout);
    ler(file, "editora/servidor", "TABELORA_PUBLISHER_SERVER", c.editora.server);
    ler(file, "editora/site", "TABELORA_PUBLISHER_SITE", c.editora.site);
    return c;
}

QString enderecoEm(const QString& base, const QString& path)
{
    QString joined = base;
    while (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    return joined + path;
}
