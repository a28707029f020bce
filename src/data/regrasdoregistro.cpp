/*
 * Checks a record's values before they are written, and raises `DbError` with a message for the
 * user at the first rule broken. Each value comes paired with the index of its field in `campos`,
 * so the two must describe the same table. Required fields are checked in memory; unique ones take
 * a query for each value, and `temUnicos` tells beforehand, without the server, whether a unique
 * field has a value.
 */
#include "regrasdoregistro.h"

#include "connection.h"
#include "dberror.h"
#include "identificador.h"

#include <QCoreApplication>

namespace {

struct Textos {
    Q_DECLARE_TR_FUNCTIONS(RegrasDoRegistro)
};

int campoChave(const std::vector<Campo>& campos)
{
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].chave)
            return int(i);
    return -1;
}

// The first field other than `unico` and the key, to name a record the user knows.
int campoQueDescreve(const std::vector<Campo>& campos, int unico)
{
    // Chosen from the fields alone, before any record is read: with the key at 0, the unique field
    // at 1 and a text field at 2, the answer is 2.
    for (int i = 0; i < int(campos.size()); ++i)
        if (i != unico && !campos[size_t(i)].chave &&
            formaDo(campos[size_t(i)].tipo) == Forma::Texto)
            return i;
    return -1;
}

}  // namespace

void exigirObrigatorios(const std::vector<Campo>& campos, const ValoresEscritos& valores)
{
    for (int i = 0; i < int(campos.size()); ++i) {
        const Campo& campo = campos[size_t(i)];
        if (!campo.obrigatorio || campo.chave)
            continue;
        const auto escrito = std::find_if(valores.begin(), valores.end(),
                                          [&](const auto& v) { return v.first == i; });
        // A field left out and one written as null are refused alike; a value that is present but
        // empty passes.
        if (escrito == valores.end() || !escrito->second)
            throw DbError(vazioRecusado(campo));
    }
}

bool temUnicos(const std::vector<Campo>& campos, const ValoresEscritos& valores)
{
    return std::any_of(valores.begin(), valores.end(), [&](const auto& v) {
        return campos[size_t(v.first)].unico && v.second.has_value();
    });
}

void exigirUnicos(Connection& conexao, const QString& tabela, const std::vector<Campo>& campos,
                  const ValoresEscritos& valores, const BoundValue& chave)
{
    const int colunaChave = campoChave(campos);
    for (const auto& [i, valor] : valores) {
        const Campo& campo = campos[size_t(i)];
        if (!campo.unico || !valor || colunaChave < 0)
            continue;
        const int descreve = campoQueDescreve(campos, i);
        // For a changed record the command ends up as SELECT nome FROM clientes WHERE cpf = ? AND
        // id <> ? LIMIT 1, with the names quoted. The parameters follow the marks, value first and
        // key second; without the key condition an unchanged value would collide with its own
        // record.
        QString comando = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(descreve < 0 ? QStringLiteral("NULL")
                                                : quoteIdentifier(campos[size_t(descreve)].nome),
                                   quoteIdentifier(tabela), quoteIdentifier(campo.nome));
        std::vector<BoundValue> parametros{valor};
        if (chave) {
            comando += QStringLiteral(" AND %1 <> ?")
                           .arg(quoteIdentifier(campos[size_t(colunaChave)].nome));
            parametros.push_back(chave);
        }
        const auto achados = conexao.select(comando + QStringLiteral(" LIMIT 1"), parametros);
        if (achados.empty())
            continue;
        const BoundValue quem = achados[0].empty() ? BoundValue() : achados[0][0];
        // With no describing field the query selects NULL, so `quem` has no value and the index -1
        // is not used.
        const QString registro =
            quem && !quem->isEmpty()
                ? QStringLiteral(" (%1)").arg(textoDoValor(campos[size_t(descreve)], quem))
                : QString();
        throw DbError(Textos::tr("Já existe um registro com %1 %2%3. O campo %1 não aceita valores "
                                 "repetidos.")
                          .arg(campo.nomeVisto(), textoDoValor(campo, valor), registro));
    }
}
