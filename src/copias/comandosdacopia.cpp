/*
 * Builds the SQL text of a copy and takes such text apart again. For writing there are the session
 * settings, the beginnings of statements and the values as literals; for reading,
 * SeparadorDeComandos receives text in pieces and gives out statements, comandoDaTabela recognizes
 * those of one table and paraATabela turns them to another name. Both sides share the same
 * beginnings and the same quoting of names, and recognition compares bytes. The separator keeps
 * its place and quote state between calls: after each acrescentar, proximo is called until it
 * gives nothing, and terminado is asked at the end.
 */
#include "comandosdacopia.h"

#include "identificador.h"
#include "nomes.h"
#include "tipodecampo.h"

#include <QSet>

namespace {

// Compared byte by byte with the statements read, so a change in a word or a space here would
// leave existing copies unrecognized.
const QByteArray kExcluir = QByteArrayLiteral("DROP TABLE IF EXISTS ");
const QByteArray kCriar = QByteArrayLiteral("CREATE TABLE ");
const QByteArray kInserir = QByteArrayLiteral("INSERT INTO ");

QByteArray identificador(const QString& nome)
{
    return quoteIdentifier(nome).toUtf8();
}

}  // namespace

// Expects the bare type name in any case: `INT` is found, `int(11)` is not in the set.
FormaDoValor formaDoValor(const QString& tipo)
{
    static const QSet<QString> numeros = {
        QStringLiteral("tinyint"), QStringLiteral("smallint"), QStringLiteral("mediumint"),
        QStringLiteral("int"),     QStringLiteral("bigint"),   QStringLiteral("decimal"),
        QStringLiteral("float"),   QStringLiteral("double"),   QStringLiteral("year")};
    const QString base = tipo.toLower();
    if (numeros.contains(base))
        return FormaDoValor::Numero;
    return tipoDeBytes(base) ? FormaDoValor::Bytes : FormaDoValor::Texto;
}

// The server shows a FLOAT with about six significant digits, so 16777216 would lose its last
// ones. Read as a DOUBLE, it comes with enough digits to store the same value again.
QString expressaoDeLeitura(const QString& coluna, const QString& tipo)
{
    if (tipo.compare(QLatin1String("float"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CAST(%1 AS DOUBLE)").arg(quoteIdentifier(coluna));
    return quoteIdentifier(coluna);
}

// Appends one literal, with no comma or parenthesis. A null view is treated like an empty one:
// both give '' for bytes and text, and nothing at all for a number.
void acrescentarValor(QByteArray& destino, FormaDoValor forma, QByteArrayView valor)
{
    switch (forma) {
        case FormaDoValor::Numero:
            // The digits go as they came, without a conversion that could round them.
            destino.append(valor);
            return;
        case FormaDoValor::Bytes: {
            if (valor.isEmpty()) {
                destino.append("''");  // 0x alone is not a literal
                return;
            }
            static constexpr char kDigitos[] = "0123456789ABCDEF";
            // The final size is reserved at once and filled in place: the bytes 1F A0 take 2 + 2 ×
            // 2 = 6 characters, 0x1FA0. The uchar casts below matter because a negative char would
            // give a negative index.
            const qsizetype inicio = destino.size();
            destino.resize(inicio + 2 + 2 * valor.size());
            char* saida = destino.data() + inicio;
            *saida++ = '0';
            *saida++ = 'x';
            for (const char c : valor) {
                *saida++ = kDigitos[uchar(c) >> 4];
                *saida++ = kDigitos[uchar(c) & 0xf];
            }
            return;
        }
        case FormaDoValor::Texto:
            break;
    }
    // As the client library escapes: no line break, no zero byte and no Ctrl+Z stays as it is,
    // so that a statement is one line and survives any tool that reads the file.
    destino.reserve(destino.size() + valor.size() + 2);
    destino.append('\'');
    // Start of the stretch not yet copied. Plain stretches are appended whole: for `it's`, first
    // `it`, then the escaped quote, then `s` after the loop. Looking at single bytes is enough in
    // UTF-8, whose longer characters use no byte below 0x80.
    qsizetype desde = 0;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const char c = valor[i];
        const char* troca = nullptr;
        switch (c) {
            case '\0':
                troca = "\\0";
                break;
            case '\n':
                troca = "\\n";
                break;
            case '\r':
                troca = "\\r";
                break;
            case '\\':
                troca = "\\\\";
                break;
            case '\'':
                troca = "\\'";
                break;
            case '"':
                troca = "\\\"";
                break;
            case '\x1a':
                troca = "\\Z";
                break;
            default:
                // Goes on to the next byte of the for loop, past the appending below.
                continue;
        }
        destino.append(valor.sliced(desde, i - desde));
        destino.append(troca);
        desde = i + 1;
    }
    destino.append(valor.sliced(desde));
    destino.append('\'');
}

// sql_mode is replaced as a whole, so NO_BACKSLASH_ESCAPES is off and the escapes of
// acrescentarValor are understood. The fixed time zone keeps TIMESTAMP values the same between
// servers, a 0 in an AUTO_INCREMENT column stays 0, and with foreign key checks off the tables may
// come in any order.
QString comandoDaSessao()
{
    return QStringLiteral(
        "SET SESSION time_zone = '+00:00', sql_mode = "
        "'STRICT_ALL_TABLES,NO_AUTO_VALUE_ON_ZERO,ALLOW_INVALID_DATES', foreign_key_checks = 0, "
        "unique_checks = 0");
}

QByteArray inicioDoArquivo()
{
    return QByteArrayLiteral(
               "-- Tabelora: cópia de segurança do banco de dados tabelora (formato 1).\n"
               "-- Sem o programa: zcat ESTE_ARQUIVO | mariadb tabelora\n"
               "/*!40101 SET NAMES utf8mb4 */;\n") +
           comandoDaSessao().toUtf8() +
           QByteArrayLiteral(
               ";\n/*M!101100 SET SESSION system_versioning_insert_history = 1 */;\n");
}

QString comandoExcluirSeExistir(const QString& tabela)
{
    return QString::fromUtf8(kExcluir) + quoteIdentifier(tabela);
}

// `expressoes` go in as they are, so they must already be quoted, as expressaoDeLeitura returns
// them. The period's columns are quoted here and come last in each row. With history, past
// versions are read beside the current records.
QString comandoLerTabela(const QString& tabela, const QStringList& expressoes, bool comHistorico,
                         const QStringList& colunasDoPeriodo)
{
    QStringList lidas = expressoes;
    for (const QString& coluna : colunasDoPeriodo)
        lidas.append(quoteIdentifier(coluna));
    return QStringLiteral("SELECT %1 FROM %2.%3%4")
        .arg(lidas.join(QLatin1Char(',')), quoteIdentifier(nomeDoBanco()), quoteIdentifier(tabela),
             comHistorico ? QStringLiteral(" FOR SYSTEM_TIME ALL") : QString());
}

// For a table t with columns a and b the text is INSERT INTO `t` (`a`,`b`) VALUES and a space,
// ready for the rows in parentheses.
QByteArray inicioDaInsercao(const QString& tabela, const QStringList& colunas)
{
    QByteArray texto = kInserir + identificador(tabela) + " (";
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        if (i > 0)
            texto.append(',');
        texto.append(identificador(colunas[i]));
    }
    return texto + ") VALUES ";
}

// Expects a statement without its final semicolon, as proximo gives it; with one, a DROP would
// have something after the name and not be recognized.
std::optional<ComandoDaTabela> comandoDaTabela(QByteArrayView texto, const QString& tabela)
{
    const QByteArray nome = identificador(tabela);
    for (const auto& [comando, inicio] :
         {std::pair{Comando::Excluir, kExcluir}, std::pair{Comando::Criar, kCriar},
          std::pair{Comando::Inserir, kInserir}}) {
        if (!texto.startsWith(inicio) || !texto.sliced(inicio.size()).startsWith(nome))
            continue;
        const QByteArrayView resto = texto.sliced(inicio.size() + nome.size());
        // The name must end there: `t` is not the start of `t``2`.
        if (comando == Comando::Excluir ? !resto.isEmpty() : !resto.startsWith(' '))
            continue;
        // `resto` keeps its leading space: from INSERT INTO `t` (`a`) VALUES (1) it is all that
        // follows the name. paraATabela can then join it to another name directly.
        return ComandoDaTabela{comando, resto.toByteArray()};
    }
    return std::nullopt;
}

QByteArray paraATabela(const ComandoDaTabela& comando, const QString& outra)
{
    const QByteArray& inicio = comando.comando == Comando::Excluir ? kExcluir
                               : comando.comando == Comando::Criar ? kCriar
                                                                   : kInserir;
    return inicio + identificador(outra) + comando.resto;
}

void SeparadorDeComandos::acrescentar(QByteArrayView pedaco)
{
    // What was read goes, once it is most of the text.
    if (inicio_ > 0 && inicio_ >= texto_.size() / 2) {
        // pos_ counts from the start of the text and must move back with it: with 100 of 150 bytes
        // read and pos_ at 120, it becomes 20. Waiting for half the text avoids moving the
        // remainder after every statement.
        texto_.remove(0, inicio_);
        pos_ -= inicio_;
        inicio_ = 0;
    }
    texto_.append(pedaco);
}

bool SeparadorDeComandos::pularEntreComandos()
{
    while (inicio_ < texto_.size()) {
        const char c = texto_[inicio_];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            ++inicio_;
            continue;
        }
        if (c != '-')
            break;
        if (inicio_ + 1 >= texto_.size())
            return false;  // "-" or "--": the rest is yet to come
        if (texto_[inicio_ + 1] != '-')
            break;
        const qsizetype fimDaLinha = texto_.indexOf('\n', inicio_);
        if (fimDaLinha < 0)
            return false;
        inicio_ = fimDaLinha + 1;
    }
    pos_ = std::max(pos_, inicio_);
    return inicio_ < texto_.size();
}

std::optional<QByteArray> SeparadorDeComandos::proximo()
{
    if (pos_ == inicio_ && !pularEntreComandos())
        return std::nullopt;
    const char* texto = texto_.constData();
    const qsizetype tamanho = texto_.size();
    // Goes on from where the last call stopped, so a long statement that comes in many pieces is
    // not scanned again from its start.
    qsizetype i = pos_;
    while (i < tamanho) {
        const char c = texto[i];
        // Inside quotes a semicolon does not end the statement. `aspas_` and `escape_` outlive the
        // call, so a quote or a backslash at the end of one piece still governs the next. Between
        // backticks a backslash is an ordinary character.
        if (aspas_) {
            if (escape_)
                escape_ = false;
            else if (c == '\\' && aspas_ != '`')
                escape_ = true;
            else if (c == aspas_)
                aspas_ = 0;  // a doubled quote closes and opens again: the same to the count
            ++i;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            aspas_ = c;
        } else if (c == ';') {
            // A copy without the semicolon, unaffected when acrescentar later removes text.
            // Setting both positions just past it marks that no statement has begun. Two
            // semicolons in a row give an empty statement, which is not the same as no result.
            QByteArray comando = texto_.sliced(inicio_, i - inicio_);
            inicio_ = pos_ = i + 1;
            return comando;
        }
        ++i;
    }
    pos_ = i;
    return std::nullopt;
}

// To be asked once proximo gives nothing: a statement still waiting, an open quote or any leftover
// text means that the end was not reached. The call itself may move past spaces and comment lines.
bool SeparadorDeComandos::terminado()
{
    return pos_ == inicio_ && !pularEntreComandos() && aspas_ == 0 &&
           QByteArrayView(texto_).sliced(inicio_).trimmed().isEmpty();
}
