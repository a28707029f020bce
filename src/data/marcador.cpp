/*
 * Stores a marker as the prefix "tabelora:" followed by a compact JSON object, and reads it back,
 * taking text without the prefix or without an object after it as an empty marker.
 */
#include "marcador.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString& prefixo()
{
    static const QString p = QStringLiteral("tabelora:");
    return p;
}

}  // namespace

Marcador lerMarcador(const QString& comentario)
{
    if (!comentario.startsWith(prefixo()))
        return {};
    // Broken JSON gives a null document, which the object test below turns away.
    const QJsonDocument lido =
        QJsonDocument::fromJson(comentario.sliced(prefixo().size()).toUtf8());
    if (!lido.isObject())
        return {};
    const QJsonObject objeto = lido.object();
    // A key that is absent or holds something other than a string reads as an empty string.
    Marcador marcador{objeto.value(QLatin1String("tipo")).toString(),
                      objeto.value(QLatin1String("nome")).toString(),
                      {}};
    for (const QJsonValue opcao : objeto.value(QLatin1String("opcoes")).toArray())
        if (opcao.isString())
            marcador.opcoes.append(opcao.toString());
    return marcador;
}

QString comentarioDoMarcador(const Marcador& marcador)
{
    if (marcador.vazio())
        return {};
    // Empty members are left out: a marker with only the name "Nome" becomes
    // tabelora:{"nome":"Nome"}.
    QJsonObject objeto;
    if (!marcador.tipo.isEmpty())
        objeto.insert(QLatin1String("tipo"), marcador.tipo);
    if (!marcador.nome.isEmpty())
        objeto.insert(QLatin1String("nome"), marcador.nome);
    if (!marcador.opcoes.isEmpty())
        objeto.insert(QLatin1String("opcoes"), QJsonArray::fromStringList(marcador.opcoes));
    return prefixo() + QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact));
}
