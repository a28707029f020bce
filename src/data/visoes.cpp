/*
 * Keeps named views of a table, each a filter, a sort, hidden columns and widths, as JSON in the
 * user's settings. A filter in use refers to fields by position and a stored one by name, so
 * guardarFiltro and filtroPara translate between the two against the fields of the moment.
 * escrever and ler must agree on the JSON keys. VisoesSalvas holds only its settings key: saving
 * or deleting a view reads the whole map, alters it and writes it back.
 */
#include "visoes.h"

#include "configuracao.h"
#include "identificador.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kUltima = QStringLiteral("/ultima");

// Operators are kept by a stable word, never by their position in the enum.
const std::pair<Operador, const char*> kOperadores[] = {
    {Operador::Contem, "contem"},
    {Operador::NaoContem, "naoContem"},
    {Operador::IgualA, "igualA"},
    {Operador::ComecaCom, "comecaCom"},
    {Operador::TerminaCom, "terminaCom"},
    {Operador::Igual, "igual"},
    {Operador::Diferente, "diferente"},
    {Operador::Maior, "maior"},
    {Operador::MaiorOuIgual, "maiorOuIgual"},
    {Operador::Menor, "menor"},
    {Operador::MenorOuIgual, "menorOuIgual"},
    {Operador::Entre, "entre"},
    {Operador::EhSim, "ehSim"},
    {Operador::EhNao, "ehNao"},
    {Operador::EhUmDe, "ehUmDe"},
    {Operador::Vazio, "vazio"},
    {Operador::NaoVazio, "naoVazio"},
};

// An operator absent from the table gives an empty word, which operadorDa then fails to find, so a
// new member of the enum needs its line in kOperadores before views using it can be read back.
QString palavraDo(Operador operador)
{
    for (const auto& [o, palavra] : kOperadores)
        if (o == operador)
            return QLatin1String(palavra);
    return {};
}

std::optional<Operador> operadorDa(const QString& palavra)
{
    for (const auto& [o, p] : kOperadores)
        if (palavra == QLatin1String(p))
            return o;
    return std::nullopt;
}

// Position of the first field with this name, or -1. Case is ignored, so "nome" finds "NOME".
int campoPeloNome(const std::vector<Campo>& campos, const QString& nome)
{
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

}  // namespace

// Conditions on fields that are gone are skipped, and so is a group left with none. With the
// fields [Nome, Idade], a condition on "idade" gets position 1 and one on "Cidade" disappears.
FiltroDeCondicoes Visao::filtroPara(const std::vector<Campo>& campos) const
{
    FiltroDeCondicoes lido;
    for (const auto& grupo : filtro) {
        std::vector<Condicao> condicoes;
        for (const CondicaoGuardada& c : grupo)
            if (const int campo = campoPeloNome(campos, c.campo); campo >= 0)
                condicoes.push_back({campo, c.operador, c.valores});
        if (!condicoes.empty())
            lido.grupos.push_back(std::move(condicoes));
    }
    return lido;
}

// Replaces the stored filter, dropping positions outside campos. The sign is tested before the
// cast because a negative number cast to size_t would become a huge one.
void Visao::guardarFiltro(const FiltroDeCondicoes& filtroAtual, const std::vector<Campo>& campos)
{
    filtro.clear();
    for (const auto& grupo : filtroAtual.grupos) {
        std::vector<CondicaoGuardada> guardadas;
        for (const Condicao& c : grupo)
            if (c.campo >= 0 && size_t(c.campo) < campos.size())
                guardadas.push_back({campos[size_t(c.campo)].nome, c.operador, c.valores});
        if (!guardadas.empty())
            filtro.push_back(std::move(guardadas));
    }
}

QString Visao::textoDaOrdem(const std::vector<Campo>& campos) const
{
    std::vector<CampoDaOrdem> existentes;
    for (const CampoDaOrdem& c : ordem)
        if (campoPeloNome(campos, c.nome) >= 0)
            existentes.push_back(c);
    // The leading :: is needed: inside the class the plain name means this method, which hides the
    // free function.
    return ::textoDaOrdem(existentes);
}

// ler looks for these same keys, so renaming one here loses that part of the views already saved.
QByteArray Visao::escrever() const
{
    QJsonArray grupos;
    for (const auto& grupo : filtro) {
        QJsonArray condicoes;
        for (const CondicaoGuardada& c : grupo)
            condicoes.append(
                QJsonObject{{QStringLiteral("campo"), c.campo},
                            {QStringLiteral("operador"), palavraDo(c.operador)},
                            {QStringLiteral("valores"), QJsonArray::fromStringList(c.valores)}});
        grupos.append(condicoes);
    }
    QJsonArray ordemEscrita;
    for (const CampoDaOrdem& c : ordem)
        ordemEscrita.append(QJsonObject{{QStringLiteral("campo"), c.nome},
                                        {QStringLiteral("decrescente"), c.decrescente}});
    QJsonObject larguraEscrita;
    for (auto i = larguras.cbegin(); i != larguras.cend(); ++i)
        larguraEscrita.insert(i.key(), i.value());
    return QJsonDocument(
               QJsonObject{{QStringLiteral("filtro"), grupos},
                           {QStringLiteral("ordem"), ordemEscrita},
                           {QStringLiteral("ocultos"), QJsonArray::fromStringList(ocultos)},
                           {QStringLiteral("larguras"), larguraEscrita}})
        .toJson(QJsonDocument::Compact);
}

// A missing section reads as empty, a missing direction as ascending, and a width that is not a
// number as 0. The whole view is refused only for a text that is not a JSON object or for an
// operator that is not in the table.
std::optional<Visao> Visao::ler(const QByteArray& texto)
{
    const QJsonDocument documento = QJsonDocument::fromJson(texto);
    if (!documento.isObject())
        return std::nullopt;
    const QJsonObject objeto = documento.object();
    Visao visao;
    for (const QJsonValue grupo : objeto.value(QLatin1String("filtro")).toArray()) {
        std::vector<CondicaoGuardada> condicoes;
        for (const QJsonValue c : grupo.toArray()) {
            const auto operador =
                operadorDa(c.toObject().value(QLatin1String("operador")).toString());
            // Leaving out just this condition would make the view select other records than the
            // ones saved.
            if (!operador)
                return std::nullopt;
            QStringList valores;
            for (const QJsonValue v : c.toObject().value(QLatin1String("valores")).toArray())
                valores.append(v.toString());
            condicoes.push_back(
                {c.toObject().value(QLatin1String("campo")).toString(), *operador, valores});
        }
        visao.filtro.push_back(std::move(condicoes));
    }
    for (const QJsonValue c : objeto.value(QLatin1String("ordem")).toArray())
        visao.ordem.push_back({c.toObject().value(QLatin1String("campo")).toString(),
                               c.toObject().value(QLatin1String("decrescente")).toBool()});
    for (const QJsonValue c : objeto.value(QLatin1String("ocultos")).toArray())
        visao.ocultos.append(c.toString());
    const QJsonObject larguras = objeto.value(QLatin1String("larguras")).toObject();
    for (auto i = larguras.begin(); i != larguras.end(); ++i)
        visao.larguras.insert(i.key(), i.value().toInt());
    return visao;
}

// ---- kept for the user ----------------------------------------------------------------------

VisoesSalvas::VisoesSalvas(const QString& cadastro)
    // A table's name may hold what a settings key cannot (a "/", a blank): written in hex.
    : chave_(QStringLiteral("visoes/") + QString::fromLatin1(cadastro.toUtf8().toHex()))
{
}

// A preference that holds no JSON object gives an empty map. An entry that is not an object comes
// out as "{}", which ler reads as an empty view.
QMap<QString, QByteArray> VisoesSalvas::todas() const
{
    QMap<QString, QByteArray> lidas;
    const QJsonObject objeto =
        QJsonDocument::fromJson(Configuracao::preferencia(chave_).toUtf8()).object();
    for (auto i = objeto.begin(); i != objeto.end(); ++i)
        lidas.insert(i.key(), QJsonDocument(i.value().toObject()).toJson(QJsonDocument::Compact));
    return lidas;
}

// Each view is parsed again so that it nests in the settings as an object, not as a quoted text.
// The map replaces what was stored, so it has to hold the views that are to stay as well.
void VisoesSalvas::gravar(const QMap<QString, QByteArray>& todas)
{
    QJsonObject objeto;
    for (auto i = todas.cbegin(); i != todas.cend(); ++i)
        objeto.insert(i.key(), QJsonDocument::fromJson(i.value()).object());
    Configuracao::salvarPreferencia(
        chave_, QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact)));
}

QStringList VisoesSalvas::nomes() const
{
    QStringList lista = todas().keys();
    // The map's own order puts capitals before small letters: "Zona" would come ahead of "ativos".
    lista.sort(Qt::CaseInsensitive);
    return lista;
}

std::optional<Visao> VisoesSalvas::visao(const QString& nome) const
{
    const QMap<QString, QByteArray> lidas = todas();
    const auto achada = lidas.constFind(nome);
    // A name that was not saved and a stored view that ler refuses give the same empty result.
    return achada == lidas.constEnd() ? std::nullopt : Visao::ler(*achada);
}

void VisoesSalvas::salvar(const QString& nome, const Visao& visao)
{
    QMap<QString, QByteArray> lidas = todas();
    // Takes the place of a view with exactly this name; "Ativos" and "ativos" are two views.
    lidas.insert(nome, visao.escrever());
    gravar(lidas);
}

void VisoesSalvas::excluir(const QString& nome)
{
    QMap<QString, QByteArray> lidas = todas();
    if (lidas.remove(nome) > 0)
        gravar(lidas);
    // Checked even when nothing was removed, so that the last view used does not go on naming one
    // that is gone.
    if (ultima() == nome)
        setUltima({});
}

QString VisoesSalvas::ultima() const
{
    return Configuracao::preferencia(chave_ + kUltima);
}

void VisoesSalvas::setUltima(const QString& nome)
{
    if (ultima() != nome)
        Configuracao::salvarPreferencia(chave_ + kUltima, nome);
}

// ---- the sort by headings -------------------------------------------------------------------

std::vector<CampoDaOrdem> ordemAposClique(const std::vector<CampoDaOrdem>& atual,
                                          const QString& campo, bool acrescentar)
{
    const auto mesmo = [&campo](const CampoDaOrdem& c) {
        return c.nome.compare(campo, Qt::CaseInsensitive) == 0;
    };
    if (!acrescentar) {
        // A plain click leaves a single key. From [Nome ascending, Idade ascending], a click on
        // Nome gives [Nome descending], and a click on Idade gives [Idade ascending], because it
        // was not first.
        if (!atual.empty() && mesmo(atual.front()))
            return {{atual.front().nome, !atual.front().decrescente}};
        return {{campo, false}};
    }
    std::vector<CampoDaOrdem> nova = atual;
    const auto achado = std::find_if(nova.begin(), nova.end(), mesmo);
    if (achado != nova.end())
        achado->decrescente = !achado->decrescente;
    else
        nova.push_back({campo, false});
    return nova;
}

QString textoDaOrdem(const std::vector<CampoDaOrdem>& ordem)
{
    // The order of the keys is their priority. Nome ascending and Idade descending give both names
    // quoted, joined by ", ", with DESC after the second; no keys give an empty text.
    QStringList partes;
    for (const CampoDaOrdem& c : ordem)
        partes.append(quoteIdentifier(c.nome) +
                      (c.decrescente ? QStringLiteral(" DESC") : QString()));
    return partes.join(QStringLiteral(", "));
}
