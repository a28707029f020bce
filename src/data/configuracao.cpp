/*
 * Keeps the program's settings in a per-user text file, read and written through QSettings with a
 * format of its own. Loading starts from the defaults, lays the file's values over them and then
 * the environment's, and notes along the way how the database password is kept. Each operation
 * opens the file afresh, and those that change it end in one shared step that narrows the
 * permissions of a file holding a password, forces the write and raises DbError if it failed. The
 * last functions decide from the loaded settings whether a host needs TLS, and join addresses.
 */
#include "configuracao.h"

#include "dberror.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QProcessEnvironment>
#include <QSettings>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The settings file as people write it: a value is everything after "=" on its line (commas,
// backslashes and all), less the blanks around it and a pair of double quotes around it.
bool lerArquivo(QIODevice& arquivo, QSettings::SettingsMap& valores)
{
    // The group stays in force until the next header: "host=db" under "[banco]" becomes the key
    // "banco/host", while a line before any header keeps its bare key.
    QString grupo;
    while (!arquivo.atEnd()) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
        if (linha.isEmpty() || linha.startsWith(u';') || linha.startsWith(u'#'))
            continue;
        if (linha.startsWith(u'[') && linha.endsWith(u']')) {
            grupo = linha.mid(1, linha.size() - 2).trimmed();
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        // Skips a line without "=" (-1) and one with nothing before it (0), as neither gives a
        // key.
        if (igual <= 0)
            continue;
        QString valor = linha.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
            valor = valor.mid(1, valor.size() - 2);
        const QString chave = linha.left(igual).trimmed();
        valores.insert(grupo.isEmpty() ? chave : grupo + u'/' + chave, valor);
    }
    return true;
}

// Relies on the map being ordered by key: keys with the same prefix come together, so each header
// is written once. Only the first "/" splits, so "a/b/c" goes under "[a]" as "b/c" and is read
// back whole.
bool escreverArquivo(QIODevice& arquivo, const QSettings::SettingsMap& valores)
{
    QString grupo;
    for (auto i = valores.cbegin(); i != valores.cend(); ++i) {
        const qsizetype barra = i.key().indexOf(u'/');
        const QString deste = barra < 0 ? QString() : i.key().left(barra);
        if (deste != grupo || i == valores.cbegin()) {
            grupo = deste;
            if (!grupo.isEmpty())
                arquivo.write(QStringLiteral("[%1]\n").arg(grupo).toUtf8());
        }
        // Blanks or quotes at the ends would be taken off when read: quoted, they stay.
        QString valor = i.value().toString();
        // The reader takes off just one pair of quotes, so the text "x" with its own quotes is
        // written with two pairs and comes back with one.
        if (valor != valor.trimmed() || valor.startsWith(u'"'))
            valor = u'"' + valor + u'"';
        arquivo.write(QStringLiteral("%1=%2\n").arg(i.key().mid(barra + 1), valor).toUtf8());
    }
    return true;
}

// Registered once and kept, because each registerFormat call takes one of a limited number of
// custom formats.
QSettings::Format formatoDoArquivo()
{
    static const QSettings::Format formato =
        QSettings::registerFormat(QStringLiteral("conf"), lerArquivo, escreverArquivo);
    return formato;
}

QSettings arquivoDeConfiguracao()
{
    return QSettings(formatoDoArquivo(), QSettings::UserScope, QStringLiteral("Orvalen"),
                     QStringLiteral("Tabelora"));
}

// Whatever the user wrote about the database, even a user name alone, says which server they
// mean: without a host or socket, the default one.
bool algoSobreOBanco(const QSettings& file)
{
    const QStringList chaves = file.allKeys();
    const QStringList variaveis = QProcessEnvironment::systemEnvironment().keys();
    return std::any_of(chaves.cbegin(), chaves.cend(),
                       [](const QString& c) { return c.startsWith(QLatin1String("banco/")); }) ||
           std::any_of(variaveis.cbegin(), variaveis.cend(), [](const QString& v) {
               return v.startsWith(QLatin1String("TABELORA_DB_"));
           });
}

// A value from the environment wins over the settings file, which wins over the default.
void ler(const QSettings& file, const char* key, const char* envName, QString& value)
{
    // The value passed in serves as the default. A variable that is set but empty still wins, and
    // leaves the value empty.
    value = file.value(QLatin1String(key), value).toString();
    if (qEnvironmentVariableIsSet(envName))
        value = qEnvironmentVariable(envName);
}

// Goes through the text version to keep the same precedence. Text that is not an unsigned number
// (letters, a minus sign, overflow) leaves the value passed in, not the file's: with 3306 passed
// in, 3307 in the file and "abc" in the environment, the result is 3306.
void ler(const QSettings& file, const char* key, const char* envName, unsigned& value)
{
    QString text = QString::number(value);
    ler(file, key, envName, text);
    bool ok = false;
    const unsigned parsed = text.toUInt(&ok);
    if (ok)
        value = parsed;
}

bool guardaSenha(const QSettings& file)
{
    return file.contains(QStringLiteral("banco/senha"));
}

void reservar(const QSettings& file)
{
    if (guardaSenha(file))
        QFile::setPermissions(file.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

// A switch as people write one. Any other word (0, false, no, off, não) leaves the rule as it is:
// TLS goes off only for the hosts named as such.
bool ligado(const QString& texto)
{
    static const QStringList sim = {QStringLiteral("1"), QStringLiteral("true"),
                                    QStringLiteral("yes"), QStringLiteral("on"),
                                    QStringLiteral("sim")};
    return sim.contains(texto.trimmed(), Qt::CaseInsensitive);
}

// Nothing is reported saved that did not reach the file.
void exigirGravado(const QSettings& file)
{
    if (file.status() != QSettings::NoError)
        throw DbError(QCoreApplication::translate("Configuracao",
                                                  "Não foi possível gravar o arquivo de "
                                                  "configurações %1.")
                          .arg(file.fileName()));
}

// Writes the file. One that holds a password is its owner's alone before (the new file takes the
// old one's permissions) and after.
void gravar(QSettings& file)
{
    reservar(file);
    // Left to the destructor, the write would come too late for exigirGravado to see that it
    // failed.
    file.sync();
    reservar(file);
    exigirGravado(file);
}

}  // namespace

Configuracao Configuracao::carregar()
{
    const QSettings file = arquivoDeConfiguracao();
    Configuracao c;
    c.bancoConfigurado = algoSobreOBanco(file);
    // One permission bit for the group or for others is enough: mode 0640 counts as exposed, 0600
    // does not.
    c.senhaExposta = guardaSenha(file) &&
                     (QFile::permissions(file.fileName()) & (QFile::ReadGroup | QFile::WriteGroup |
                                                             QFile::ReadOther | QFile::WriteOther));
    ler(file, "banco/host", "TABELORA_DB_HOST", c.banco.host);
    ler(file, "banco/porta", "TABELORA_DB_PORT", c.banco.port);
    ler(file, "banco/socket", "TABELORA_DB_SOCKET", c.banco.socket);
    ler(file, "banco/usuario", "TABELORA_DB_USER", c.banco.user);
    ler(file, "banco/senha", "TABELORA_DB_PASSWORD", c.banco.password);
    ler(file, "banco/tempo_conexao", "TABELORA_DB_CONNECT_TIMEOUT", c.banco.connectTimeout);
    ler(file, "banco/tempo_leitura", "TABELORA_DB_READ_TIMEOUT", c.banco.readTimeout);
    ler(file, "banco/tempo_escrita", "TABELORA_DB_WRITE_TIMEOUT", c.banco.writeTimeout);
    QString tls;
    ler(file, "banco/tls", "TABELORA_DB_TLS", tls);
    c.banco.tls = ligado(tls);
    QString semTls;
    ler(file, "banco/sem_tls", "TABELORA_DB_SEM_TLS", semTls);
    // Blanks around the commas and empty items are dropped, so "a, ,b" gives "a" and "b";
    // tlsExigido compares whole names and does no trimming itself.
    for (const QString& host : semTls.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!host.trimmed().isEmpty())
            c.banco.semTls.append(host.trimmed());
    ler(file, "banco/ca", "TABELORA_DB_CA", c.banco.caFile);
    // A password given in the environment comes before the vault, so the mark in the file is then
    // ignored.
    c.senhaNoCofre = file.value(QStringLiteral("banco/cofre")).toString() == QLatin1String("1") &&
                     !qEnvironmentVariableIsSet("TABELORA_DB_PASSWORD");
    ler(file, "editora/servidor", "TABELORA_PUBLISHER_SERVER", c.editora.server);
    ler(file, "editora/site", "TABELORA_PUBLISHER_SITE", c.editora.site);
    // Must stand between the two reads: it needs the final site, and gives the default that the
    // support setting may replace.
    c.editora.support = enderecoEm(c.editora.site, QStringLiteral("/suporte"));
    ler(file, "editora/suporte", "TABELORA_PUBLISHER_SUPPORT", c.editora.support);
    return c;
}

// Call it after carregar, which reads this variable; a later load would find only what the file
// says. The bytes are zeroed in place, since getenv points into the environment itself and
// unsetting alone does not promise to clear them.
void Configuracao::retirarSenhaDoAmbiente()
{
    if (char* senha = ::getenv("TABELORA_DB_PASSWORD"))
        std::memset(senha, 0, std::strlen(senha));
    qunsetenv("TABELORA_DB_PASSWORD");
}

QString Configuracao::arquivo()
{
    return arquivoDeConfiguracao().fileName();
}

// A preference never saved comes back as an empty string, just like one saved empty.
QString Configuracao::preferencia(const QString& chave)
{
    return arquivoDeConfiguracao().value(QStringLiteral("preferencias/") + chave).toString();
}

void Configuracao::salvarPreferencia(const QString& chave, const QString& valor)
{
    QSettings file = arquivoDeConfiguracao();
    file.setValue(QStringLiteral("preferencias/") + chave, valor);
    gravar(file);
}

void Configuracao::esquecerServidor()
{
    QSettings file = arquivoDeConfiguracao();
    // Removing the group takes every key under it, the password included; preferences and the
    // other groups stay.
    file.remove(QStringLiteral("banco"));
    gravar(file);
}

void Configuracao::reservarArquivo()
{
    reservar(arquivoDeConfiguracao());
}

void Configuracao::salvarServidor(const ConnectionSettings& banco, bool senhaNoArquivo)
{
    QSettings file = arquivoDeConfiguracao();
    // Private before anything is written to it: the new file takes the old one's permissions.
    QDir().mkpath(QFileInfo(file.fileName()).path());
    QFile existente(file.fileName());
    // Opening for writing creates the file empty, so that there is something to restrict before
    // the password is written.
    if (!existente.exists() && existente.open(QIODevice::WriteOnly))
        existente.close();
    QFile::setPermissions(file.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    // Starts from an empty group, so that a password or vault mark from an earlier save does not
    // linger beside the new choice. Keys not set below, such as the timeouts, go too.
    file.remove(QStringLiteral("banco"));
    file.beginGroup(QStringLiteral("banco"));
    file.setValue(QStringLiteral("host"), banco.host);
    file.setValue(QStringLiteral("porta"), QString::number(banco.port));
    file.setValue(QStringLiteral("usuario"), banco.user);
    // Exactly one of the two keys is written. With "cofre" the file holds only the mark that
    // carregar looks for, and the password itself is not stored here.
    if (senhaNoArquivo)
        file.setValue(QStringLiteral("senha"), banco.password);
    else
        file.setValue(QStringLiteral("cofre"), QStringLiteral("1"));
    if (banco.tls)
        file.setValue(QStringLiteral("tls"), QStringLiteral("1"));
    if (!banco.semTls.isEmpty())
        file.setValue(QStringLiteral("sem_tls"), banco.semTls.join(QLatin1Char(',')));
    if (!banco.caFile.isEmpty())
        file.setValue(QStringLiteral("ca"), banco.caFile);
    file.endGroup();
    gravar(file);
}

// Judges by the text alone, without resolving names: a host name other than "localhost" counts as
// another computer even if it leads back to this one. An empty host counts as local.
bool nesteComputador(const QString& host)
{
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray texto = host.toLatin1();
    in_addr ipv4 = {};
    in6_addr ipv6 = {};
    if (::inet_pton(AF_INET, texto.constData(), &ipv4) == 1)
        return (ntohl(ipv4.s_addr) >> 24) == 127;
    return ::inet_pton(AF_INET6, texto.constData(), &ipv6) == 1 &&
           (IN6_IS_ADDR_LOOPBACK(&ipv6) ||
            (IN6_IS_ADDR_V4MAPPED(&ipv6) && ipv6.s6_addr[12] == 127));
}

// The list of exceptions is checked first, so a host named there goes without TLS even when the
// setting asks for it. For the others, TLS may be left out only on this computer.
bool tlsExigido(const ConnectionSettings& settings, const QString& host)
{
    if (settings.semTls.contains(host, Qt::CaseInsensitive))
        return false;
    return settings.tls || !nesteComputador(host);
}

// Takes all trailing slashes off the base, so "site//" and "/suporte" give "site/suporte"; the
// path has to bring its own leading slash.
QString enderecoEm(const QString& base, const QString& path)
{
    QString joined = base;
    while (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    return joined + path;
}
