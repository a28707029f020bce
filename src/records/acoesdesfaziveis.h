#pragma once

#include "pilhadedesfazer.h"
#include "valores.h"

#include <QCoreApplication>
#include <vector>

class Connection;
class Mensagens;
class QWidget;
class TableDataset;

// The user's actions on the records of the editor, as actions that can be undone. Each undo and
// redo is a write like the user's own: a record's save goes through the check of what another
// user changed since (the conflict window asks), and a batch leaves as they are the records that
// another write changed after it, telling how many.
class AcoesDesfaziveis {
    Q_DECLARE_TR_FUNCTIONS(AcoesDesfaziveis)
public:
    AcoesDesfaziveis(TableDataset& dados, Connection& conexao, Mensagens& mensagens,
                     QWidget* janela)
        : dados_(dados), conexao_(conexao), mensagens_(mensagens), janela_(janela)
    {
    }

    // A record saved from `antes` to `depois`; `novo`: inserted.
    PilhaDeDesfazer::Acao gravacao(const BoundRow& antes, const BoundRow& depois, bool novo) const;
    PilhaDeDesfazer::Acao exclusao(const BoundRow& antes) const;
    // A batch of writes of this program between the server's moments `inicio` and `fim` (an
    // import, an update from a spreadsheet, records back from the Lixeira), named by `nome`.
    PilhaDeDesfazer::Acao lote(const QString& nome, const QString& inicio,
                               const QString& fim) const;

    // Puts `valores` into the current record, as though the user typed them, and saves it.
    static void trazerValores(TableDataset& dados, const BoundRow& valores);

private:
    int chave() const;
    // How the record is named to the user: its first field with a value.
    QString nomeDoRegistro(const BoundRow& valores) const;
    // Makes the record of `chave` current; raises DbError when it is not among those shown.
    void localizar(const QByteArray& chave) const;
    void restaurar(const QByteArray& chave) const;

    TableDataset& dados_;
    Connection& conexao_;
    Mensagens& mensagens_;
    QWidget* janela_;
};
