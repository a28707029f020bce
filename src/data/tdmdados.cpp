#include "tdmdados.h"

#include "dberror.h"

TDmDados* DmDados = nullptr;

TDmDados::TDmDados(const ConnectionSettings& settings, Espera* espera, QObject* parent)
    : QObject(parent), Conexao(settings)
{
    setObjectName(QStringLiteral("DmDados"));
    Tabela.setEspera(espera);
    Cadastros.setEspera(espera);
    Cadastros.conectar();
}

QStringList TDmDados::listarTabelas()
{
    TblDados.close();
    Conexao.close();
    return Cadastros.nomes();  // opened again first
}

void TDmDados::trocarServidor(const ConnectionSettings& settings)
{
    // A write whose answer was lost is resolved on its own server, never on another.
    if (Tabela.temPendente())
        throw DbError(
            tr("Há uma gravação cujo resultado ainda não se sabe neste servidor. Abra o "
               "cadastro e use Atualizar para conferi-la antes de trocar de servidor."));
    const ConnectionSettings atual = Conexao.settings();
    TblDados.close();
    Conexao.reconfigure(settings);
    try {
        Cadastros.conectar();
    } catch (const DbError&) {
        Conexao.reconfigure(atual);  // nothing half on the new server
        throw;
    }
}
