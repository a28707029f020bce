#pragma once

#include <QGroupBox>
#include <memory>

class AtualizacaoPelaPlanilha;
class Connection;
class Importacao;
class QComboBox;
class QLabel;
class QTreeWidget;

// The part of the import preview that updates records: the unique field the file's lines are
// matched by ("(não atualizar: só acrescentar)" by default), and what that would do, counted and
// listed: the new records, the records changed (field by field, before → after), the equal ones
// and the lines refused.
class PreviaDaAtualizacao : public QGroupBox {
    Q_OBJECT
public:
    PreviaDaAtualizacao(Importacao& importacao, Connection& conexao, QString tabela,
                        QWidget* parent = nullptr);
    ~PreviaDaAtualizacao() override;

    // Offers the unique fields the file's columns go to now, and compares the file again by the
    // one chosen (none when it is no longer offered).
    void mostrar();
    // The comparison by the field chosen; nothing when the file only adds records.
    const AtualizacaoPelaPlanilha* comparada() const { return comparada_.get(); }

    QComboBox* CmbCampoDeAtualizacao;
    QLabel* LblAtualizacao;
    QTreeWidget* ListaDaAtualizacao;

Q_SIGNALS:
    // Another field was chosen, or the comparison was made again.
    void mudou();

private:
    void comparar();
    void listar();

    Importacao& importacao_;
    Connection& conexao_;
    QString tabela_;
    std::unique_ptr<AtualizacaoPelaPlanilha> comparada_;
};
