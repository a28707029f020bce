#include "tabelaaberta.h"

#include "connection.h"

#include <QCoreApplication>

EstruturaAlterada::EstruturaAlterada(const QString& tabela)
    : DbError(QCoreApplication::translate("TabelaAberta",
                                          "A estrutura do cadastro %1 foi alterada por outro "
                                          "usuário. Feche e abra o cadastro de novo.")
                  .arg(tabela))
{
}

TabelaAberta::TabelaAberta(QString nome, QStringList colunas, QByteArray criacao, bool transacional)
    : nome_(std::move(nome)),
      colunas_(std::move(colunas)),
      criacao_(std::move(criacao)),
      transacional_(transacional)
{
}

void TabelaAberta::alterada()
{
    alterada_ = true;
    throw EstruturaAlterada(nome_);
}

void TabelaAberta::exigirConhecida() const
{
    if (alterada_)
        throw EstruturaAlterada(nome_);
}

void TabelaAberta::exigirMesma(Connection& conexao)
{
    if (criacaoNoServidor(conexao, nome_) != criacao_)
        alterada();  // another table under the same name, or other columns
}

void TabelaAberta::exigirColunas(const QStringList& colunas)
{
    if (colunas != colunas_)
        alterada();
}

void TabelaAberta::exigirIgual(const TabelaAberta& relida)
{
    exigirColunas(relida.colunas_);
    // Made again under the same name, its rows are others even with the same columns.
    if (!criacao_.isEmpty() && relida.criacao_ != criacao_)
        alterada();
}

QByteArray TabelaAberta::criacaoNoServidor(Connection& conexao, const QString& tabela)
{
    const auto linhas =
        conexao.select(QStringLiteral("SELECT CREATE_TIME FROM information_schema.TABLES "
                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                       {tabela.toUtf8()});
    return linhas.empty() ? QByteArray() : linhas[0][0].value_or(QByteArray("-"));
}

bool TabelaAberta::transacionalNoServidor(Connection& conexao, const QString& tabela)
{
    const auto linhas =
        conexao.select(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES "
                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                       {tabela.toUtf8()});
    return !linhas.empty() && linhas[0][0] && motorTransacional(*linhas[0][0]);
}

bool TabelaAberta::motorTransacional(const QByteArray& motor)
{
    return motor.compare("InnoDB", Qt::CaseInsensitive) == 0;
}
