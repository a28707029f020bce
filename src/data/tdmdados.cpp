#include "tdmdados.h"

TDmDados* DmDados = nullptr;

TDmDados::TDmDados(const ConnectionSettings& settings, QObject* parent)
    : QObject(parent), Conexao(settings)
{
    setObjectName(QStringLiteral("DmDados"));
    Conexao.open();
}

QStringList TDmDados::listarTabelas()
{
    TblDados.close();
    Conexao.close();
    Conexao.open();
    return Conexao.tableNames();
}

void TDmDados::trocarServidor(const ConnectionSettings& settings)
{
    Connection(settings).open();
    TblDados.close();
    Conexao.reconfigure(settings);
    Conexao.open();
}
