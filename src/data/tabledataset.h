#pragma once

#include "campo.h"
#include "coluna.h"
#include "filtro.h"

#include <QObject>
#include <QStringList>
#include <vector>

#include "connection.h"
#include "dberror.h"

#include <functional>

// The records of one table, held in memory for browsing and editing, with a filter and a sort
// order applied on the client. Every change is written to the server at once: an INSERT of the
// columns that have values, an UPDATE of the changed columns found by the key column alone, a
// DELETE by key, each with its values bound apart from the statement text.
//
// The dataset is closed, browsing, editing a record or inserting a new one. Commands that leave
// a record ("save first") save it when a value was changed and drop it otherwise; a failed save
// stops the command and leaves the record in its editing state with what the user typed.
class TableDataset : public QObject {
    Q_OBJECT
public:
    enum class Estado { Fechado, Navegando, Editando, Inserindo };

    explicit TableDataset(Connection& conexao, QObject* parent = nullptr);

    // The same name changes nothing; another name closes the dataset.
    void setTableName(const QString& nome);
    const QString& tableName() const { return tabela_; }

    // Reads every column and every row of the table, then applies the filter and sort order.
    void open();
    void close();
    bool isActive() const { return estado_ != Estado::Fechado; }
    Estado estado() const { return estado_; }

    // Fields, in the table's column order.
    int fieldCount() const { return int(campos_.size()); }
    const Campo& field(int i) const { return campos_[i]; }
    Campo& field(int i) { return campos_[i]; }
    // The field's position, matched without regard to case; -1 if there is none.
    int fieldIndex(const QString& nome) const;

    // The visible records (those the filter passes), in the current order.
    int recordCount() const { return int(visiveis_.size()); }
    // Position of the current record among the visible ones; -1 when there is none.
    int recNo() const { return atual_; }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void prior();
    void next();
    void last();
    // Makes the visible record at `posicao` current (save first).
    void moveTo(int posicao);

    // The current record's value of a field: what the user typed while editing, otherwise the
    // stored value as text. Empty for no value.
    QString fieldText(int campo) const;
    bool isNull(int campo) const;
    // The stored value of any visible record, as text.
    QString textAt(int posicao, int campo) const;
    // Changes a value of the current record, as a bound control does when the user types:
    // browsing starts an edit (or a new record when there are none).
    void setFieldText(int campo, const QString& texto);
    bool modified() const;

    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Saves first, reads the table again and keeps the current record if it is still there.
    void refresh();

    // Applies at once when filtering is on. An unreadable text raises DbError and changes nothing.
    void setFilter(const QString& texto);
    const QString& filter() const { return textoDoFiltro_; }
    void setFilterCaseInsensitive(bool semCaixa);
    void setFiltered(bool ligado);
    bool filtered() const { return filtrado_; }

    // One field name, or several separated by commas, each optionally followed by ASC or DESC.
    // Text by Portuguese collation, case-sensitive; numbers, dates and times by value; records
    // without a value first; records with equal keys keep their order. Sorts in memory.
    void setSortedFields(const QString& campos);
    const QString& sortedFields() const { return ordem_; }

Q_SIGNALS:
    // Another record became current, or the set of visible records changed.
    void registroMudou();
    // A value of the current record changed.
    void valorMudou(int campo);
    void estadoMudou(TableDataset::Estado estado);
    // The records or fields were replaced (open, close, refresh, filter, sort, insert, delete).
    void dadosRecarregados();

private:
    struct Edicao {
        bool mudou = false;
        QString texto;
    };

    // A value to write: the field's position and its server text (none: NULL).
    using Valores = std::vector<std::pair<int, std::optional<QByteArray>>>;

    void exigirAberto() const;
    int campoChave() const;  // -1 when the table has no single-column key
    int exigirChave() const;
    void salvarAntes();
    void lerTabela();
    void aplicarOrdem();
    // Rebuilds the visible rows: all of them, or those the evaluator passes.
    void aplicarFiltro();
    void filtrar(const Filtro::Avaliador* avaliador);
    // Filters again and keeps the current record when it still passes.
    void mostrarFiltradas(const Filtro::Avaliador* avaliador);
    void mostrarLinha(std::optional<uint32_t> preferida);
    void setEstado(Estado estado);
    std::optional<uint32_t> linhaAtual() const;
    // The visible row whose key has this server text.
    std::optional<uint32_t> linhaDaChave(const QByteArray& chave) const;
    Valores valoresEditados() const;
    void inserirNoBanco();
    void atualizarNoBanco();
    void excluirNoBanco(uint32_t linha);
    // Rereads the row whose key has this server text into `linha`; false if it is gone.
    bool reler(uint32_t linha, const QByteArray& chave);
    void guardarLinha(uint32_t linha, const BoundRow& valores);
    bool mesmosValores(const BoundRow& linha, const Valores& valores) const;
    // After a lost connection, opens a new one and asks `gravou` whether the write took
    // effect; raises DbError when it did not or cannot be known.
    void conferirAposQueda(const DbError& erro, const std::function<bool()>& gravou);
    void removerDaVista(uint32_t linha);

    Connection& conexao_;
    QString tabela_;
    Estado estado_ = Estado::Fechado;
    std::vector<Campo> campos_;
    std::vector<Coluna> colunas_;
    std::vector<uint32_t> ordenadas_;  // every live row, in sort order
    std::vector<uint32_t> visiveis_;   // the rows the filter passes, in sort order
    int atual_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    std::vector<Edicao> edicao_;

    QString textoDoFiltro_;
    Filtro filtroLido_;
    bool semCaixa_ = false;
    bool filtrado_ = false;
    QString ordem_;
};
