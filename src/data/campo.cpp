#include "campo.h"

#include "dberror.h"
#include "valores.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

Campo campoDaColuna(const QString& nome, const QString& tipoDeclarado)
{
    static const QRegularExpression forma(
        QStringLiteral(R"(^(\w+)(?:\((\d+)(?:,(\d+))?\))?\s*(.*)$)"));
    const QRegularExpressionMatch partes = forma.match(tipoDeclarado.trimmed().toLower());
    const QString base = partes.captured(1);
    const int tamanho = partes.captured(2).toInt();
    const int casas = partes.captured(3).toInt();
    const bool semSinal = partes.captured(4).contains(QLatin1String("unsigned"));

    Campo campo;
    campo.nome = nome;
    if (base == QLatin1String("varchar")) {
        campo.tipo = TipoDeCampo::Texto;
        campo.tamanho = tamanho;
    } else if (base == QLatin1String("int") && !semSinal) {
        campo.tipo = TipoDeCampo::Inteiro;
    } else if (base == QLatin1String("decimal") && casas > 0) {
        campo.tipo = TipoDeCampo::Decimal;
        campo.tamanho = tamanho;
        campo.casasDecimais = casas;
    } else if (base == QLatin1String("date")) {
        campo.tipo = TipoDeCampo::Data;
    } else if (base == QLatin1String("time")) {
        campo.tipo = TipoDeCampo::Hora;
    } else if (base == QLatin1String("bigint") && !semSinal) {
        campo.tipo = TipoDeCampo::Grande;
    }
    return campo;
}

namespace {

QString tr(const char* texto, int n = -1)
{
    return QCoreApplication::translate("Campo", texto, nullptr, n);
}

[[noreturn]] void recusar(const Campo& campo, const QString& motivo)
{
    throw DbError(tr("Valor inválido no campo %1: %2").arg(campo.nome, motivo));
}

std::optional<QByteArray> inteiroDigitado(const Campo& campo, const QString& texto, int64_t minimo,
                                          int64_t maximo)
{
    bool ok = false;
    const qlonglong valor = texto.toLongLong(&ok);
    if (!ok)
        recusar(campo, tr("\"%1\" não é um número inteiro.").arg(texto));
    if (valor < minimo || valor > maximo)
        recusar(
            campo,
            tr("o número %1 está fora do limite (de %2 a %3).").arg(texto).arg(minimo).arg(maximo));
    return QByteArray::number(valor);
}

std::optional<QByteArray> decimalDigitado(const Campo& campo, QString texto)
{
    // The user's decimal comma or the point, with no thousands separators.
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?(\d*)(?:\.(\d*))?$)"));
    const QRegularExpressionMatch partes = numero.match(texto);
    if (!partes.hasMatch() || (partes.capturedLength(1) + partes.capturedLength(2) == 0))
        recusar(campo, tr("\"%1\" não é um número.").arg(texto));
    const QByteArray canonico = valores::decimalCanonico(texto.toLatin1());
    const qsizetype ponto = canonico.indexOf('.');
    const qsizetype casas = ponto < 0 ? 0 : canonico.size() - ponto - 1;
    const qsizetype inteiros =
        (ponto < 0 ? canonico.size() : ponto) - (canonico.startsWith('-') ? 1 : 0);
    if (casas > campo.casasDecimais)
        recusar(campo, tr("aceita no máximo %n casa(s) decimal(is).", campo.casasDecimais));
    if (canonico != "0" && inteiros > campo.tamanho - campo.casasDecimais)
        recusar(campo, tr("o número %1 é grande demais.").arg(texto));
    return canonico;
}

// Only digits and the mask's separators: nothing was typed.
bool soSeparadores(const QString& texto, QChar separador)
{
    return std::all_of(texto.cbegin(), texto.cend(),
                       [&](QChar c) { return c.isSpace() || c == separador; });
}

std::optional<QByteArray> dataDigitada(const Campo& campo, const QString& texto)
{
    if (soSeparadores(texto, QLatin1Char('/')))
        return std::nullopt;
    const QStringList partes = texto.split(QLatin1Char('/'));
    bool ok[3] = {};
    const int dia = partes.value(0).trimmed().toInt(&ok[0]);
    const int mes = partes.value(1).trimmed().toInt(&ok[1]);
    const int ano = partes.value(2).trimmed().toInt(&ok[2]);
    const QDate data(ano, mes, dia);
    if (partes.size() != 3 || !ok[0] || !ok[1] || !ok[2] || ano < 1000 || !data.isValid())
        recusar(campo, tr("\"%1\" não é uma data válida.").arg(texto));
    return valores::textoIsoDaData(int32_t(data.toJulianDay()));
}

std::optional<QByteArray> horaDigitada(const Campo& campo, const QString& texto)
{
    if (soSeparadores(texto, QLatin1Char(':')))
        return std::nullopt;
    const QStringList partes = texto.split(QLatin1Char(':'));
    const auto parte = [&](int i) { return i < partes.size() ? partes[i].trimmed() : QString(); };
    bool valida = partes.size() >= 2 && partes.size() <= 3;
    int valores[3] = {};
    for (int i = 0; valida && i < 3; ++i) {
        bool ok = true;
        valores[i] = parte(i).isEmpty() ? 0 : parte(i).toInt(&ok);
        valida = ok && valores[i] >= 0;
    }
    if (!valida || valores[0] > 23 || valores[1] > 59 || valores[2] > 59)
        recusar(campo, tr("\"%1\" não é uma hora válida.").arg(texto));
    return valores::textoIsoDaHora(valores[0] * 3600 + valores[1] * 60 + valores[2]);
}

}  // namespace

std::optional<QByteArray> valorDigitado(const Campo& campo, const QString& digitado)
{
    const QString texto = digitado.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    switch (campo.tipo) {
        case TipoDeCampo::Texto:
            if (campo.tamanho > 0 && digitado.toUcs4().size() > campo.tamanho)
                recusar(campo, tr("aceita no máximo %n caractere(s).", campo.tamanho));
            return digitado.toUtf8();
        case TipoDeCampo::Inteiro:
            return inteiroDigitado(campo, texto, INT32_MIN, INT32_MAX);
        case TipoDeCampo::Grande:
            return inteiroDigitado(campo, texto, INT64_MIN, INT64_MAX);
        case TipoDeCampo::Decimal:
            return decimalDigitado(campo, texto);
        case TipoDeCampo::Data:
            return dataDigitada(campo, texto);
        case TipoDeCampo::Hora:
            return horaDigitada(campo, texto);
        case TipoDeCampo::Outro:
            break;
    }
    return digitado.toUtf8();
}

namespace {

bool mascaraSemSegundos(const Campo& campo)
{
    return !campo.mascara.isEmpty() && campo.mascara.count(QLatin1Char(':')) < 2;
}

}  // namespace

QString textoExibido(const Campo& campo, const QString& guardado)
{
    if (guardado.isEmpty())
        return guardado;
    if (campo.tipo == TipoDeCampo::Hora && mascaraSemSegundos(campo))
        return guardado.left(guardado.lastIndexOf(QLatin1Char(':')));
    if (campo.tipo == TipoDeCampo::Decimal) {
        QString texto = guardado;
        return texto.replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    return guardado;
}

QString textoDigitado(const Campo& campo, const QString& digitado, const QString& guardado)
{
    if (campo.tipo == TipoDeCampo::Hora && mascaraSemSegundos(campo) && !guardado.isEmpty() &&
        digitado.trimmed() == textoExibido(campo, guardado))
        return guardado;
    return digitado;
}
