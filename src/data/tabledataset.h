#pragma once

#include "campo.h"
#include "coluna.h"
#include "conflito.h"
#include "connection.h"
#include "dberror.h"
#include "filtro.h"
#include "gravador.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

// The records of one table, held in memory for browsing and editing, with a filter and a sort
// order applied on the client. Every change is written to the server at once: an INSERT of the
// columns that have values, an UPDATE of the changed columns found by the key column alone, a
// DELETE by key, each with its values bound apart from the statement text, through one Gravador,
// which sends each write at most once. A write whose outcome could not be learnt stays pending:
// its record stays in editing, and the next contact with the server asks what became of it
// before anything else is sent. Values are read by column name, and a table whose columns or
// identity changed since its records were read is reported before any value is shown or
// written.
//
// The dataset is closed, browsing, editing a record or inserting a new one. Commands that leave
// a record ("save first") save it when a value was changed and drop it otherwise; a failed save
// stops the command and leaves the record in its editing state with what the user typed.
class TableDataset : public QObject {
    Q_OBJECT
public:
    enum class Estado { Fechado, Navegando, Editando, Inserindo };
    // Which rows a filter or a search passes; empty when all do.
    struct Criterio {
        std::function<bool(uint32_t linha)> passa;
        bool emParalelo = false;  // `passa` may be called on several threads at once
        explicit operator bool() const { return bool(passa); }
    };

    explicit TableDataset(Connection& conexao, QObject* parent = nullptr);

    // Where a write held on the server is waited for (and may be cancelled).
    void setEspera(Espera* espera) { gravador_.setEspera(espera); }
    // A write whose outcome is not known yet; it is resolved before anything else is written.
    bool temGravacaoPendente() const { return gravador_.temPendente(); }
    // Who is asked when another user changed or deleted the record being saved or deleted;
    // without one, ConflitoDeEdicao is raised and nothing is written.
    void setResolvedorDeConflito(ResolvedorDeConflito resolvedor)
    {
        resolvedor_ = std::move(resolvedor);
    }

    // The same name changes nothing; another name closes the dataset and forgets the filter and
    // the sort order, which name the fields of the previous table.
    void setTableName(const QString& nome);
    const QString& tableName() const { return tabela_; }

    // Reads every column and every row of the table, then applies the filter and sort order.
    void open();
    void close();
    bool isActive() const { return estado_ != Estado::Fechado; }
    // The table's engine has transactions (as its records were read).
    bool transacional() const { return transacional_; }
    Estado estado() const { return estado_; }

    // Fields, in the table's column order.
    int fieldCount() const { return int(campos_.size()); }
    const Campo& field(int i) const { return campos_[i]; }
    // What bound controls may set on a field; it survives a refresh.
    void setFieldLabel(int i, const QString& rotulo) { campos_[i].rotulo = rotulo; }
    void setFieldMask(int i, const QString& mascara) { campos_[i].mascara = mascara; }
    void setFieldAlignment(int i, Qt::Alignment alinhamento)
    {
        campos_[i].alinhamento = alinhamento;
    }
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
    // stored value as text (dates dd/mm/yyyy, times hh:mm:ss, decimals as the server holds
    // them). Empty for no value.
    QString fieldText(int campo) const;
    // What a control shows for the current record's value through the field's mask: a time
    // without seconds when the mask has none, the locale's decimal mark. While the user edits
    // the field, what was typed.
    QString displayText(int campo) const;
    bool isNull(int campo) const;
    // The stored value of any visible record, as text.
    QString textAt(int posicao, int campo) const;
    // Changes a value of the current record, as a bound control does when the user types:
    // browsing starts an edit (or a new record when there are none). A time typed through a
    // mask without seconds keeps the seconds of the stored value.
    void setFieldText(int campo, const QString& texto);
    bool modified() const;

    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Saves first (a pending write is resolved, never sent again), reads the table again and
    // keeps the current record if it is still there.
    // When another client changed the table's columns meanwhile, raises DbError and keeps the
    // records and fields as they were; nothing can then be written until the table is opened
    // again.
    void refresh();

    // Applies at once when filtering is on. An unreadable text raises DbError and changes nothing.
    void setFilter(const QString& texto);
    const QString& filter() const { return textoDoFiltro_; }
    void setFilterCaseInsensitive(bool semCaixa);
    void setFiltered(bool ligado);
    bool filtered() const { return filtrado_; }
    // Shows, while filtering is on, only the records where any of `campos` contains `texto`
    // (PesquisaDeTexto), in place of the filter text; setFilter ends it.
    void setPesquisa(std::vector<int> campos, const QString& texto);

    // One field name, or several separated by commas, each optionally followed by ASC or DESC;
    // a name that holds anything but letters, digits and "_" goes between backquotes. Text by
    // Portuguese collation, case-sensitive; numbers, dates and times by value; records without a
    // value first; records with equal keys keep their order. Sorts in memory. An empty text brings
    // back the table's own order.
    void setSortedFields(const QString& campos);
    const QString& sortedFields() const { return ordem_; }

    // While one lives, the dataset sends no notification of a moved cursor or of reloaded
    // records; when the last one ends, it sends one of each that was held. A walk over every
    // record thus repaints bound controls once.
    class Pausa {
    public:
        explicit Pausa(TableDataset& dados);
        ~Pausa();
        Pausa(const Pausa&) = delete;
        Pausa& operator=(const Pausa&) = delete;

    private:
        TableDataset& dados_;
    };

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

    // The record whose write is pending, and what was sent for it.
    struct Pendente {
        uint32_t linha;
        Escrita::Tipo tipo;
        Valores valores;
    };

    void exigirAberto() const;
    int campoChave() const;  // -1 when the table has no single-column key
    int exigirChave() const;
    void salvarAntes();
    void lerTabela();
    std::vector<Campo> lerCampos(QStringList& estrutura);
    // The columns' names, for a statement that reads them in the fields' order.
    QString listaDeColunas(const std::vector<Campo>& campos) const;
    void aplicarOrdem();
    // Rebuilds the visible rows: all of them, or those the evaluator passes.
    // Which rows the filter or the search passes; none when filtering is off.
    Criterio criterio() const;
    // The same, as if filtering were on.
    Criterio criterioLigado() const;
    void aplicarFiltro();
    void filtrar(const Criterio& passa);
    // Filters again and keeps the current record when it still passes.
    void mostrarFiltradas(const Criterio& passa);
    void mostrarLinha(std::optional<uint32_t> preferida);
    void setEstado(Estado estado);
    std::optional<uint32_t> linhaAtual() const;
    // The visible row whose key has this server text.
    std::optional<uint32_t> linhaDaChave(const QByteArray& chave) const;
    Valores valoresEditados() const;
    void inserirNoBanco();
    void atualizarNoBanco();
    void excluirNoBanco(uint32_t linha);
    Escrita novaEscrita(Escrita::Tipo tipo, const QString& comando) const;
    ValorEsperado esperado(int campo, const BoundValue& valor) const;
    BoundValue valorGuardado(uint32_t linha, int campo) const;
    // The WHERE of a write that applies only while the row holds what was read: its key and
    // every value the server can compare exactly.
    QString condicaoDaLinha(uint32_t linha, std::vector<BoundValue>& parametros) const;
    // Why a write conditioned on what was read found no row: the table is another (raises), the
    // record was deleted (empty), or values changed (the row as it stands).
    BoundRow linhaNoServidor(const QByteArray& chave);
    // Raises EstruturaAlterada when the table is no longer the one whose records were read.
    void exigirMesmaTabela();
    Decisao perguntar(const Conflito& conflito, const QString& texto);
    QString textoParaExibir(int campo, const BoundValue& valor) const;
    // Another user changed or deleted the record being saved. Returns whether to send it
    // again; raises when the user cancels.
    bool conflitoAoAlterar(uint32_t linha, const QByteArray& chaveLida);
    void guardarGravados(uint32_t linha, const QByteArray& chave, const Valores& valores);
    // Sends a write of the record at `linha`; when its outcome cannot be known, remembers it.
    Gravacao gravar(const Escrita& escrita, uint32_t linha, const Valores& valores);
    // Learns what became of a pending write and brings the record to it: a record found written
    // takes its key and values, and keeps as edits only what the user typed since. Returns
    // whether a pending write was resolved; raises DbError while it cannot be known.
    bool resolverPendente();
    void aplicarPendente(const Pendente& pendente, const Gravacao& feita);
    BoundRow linhaPelaChave(const QByteArray& chave);
    // Rereads the row whose key has this server text into `linha`; when that fails, keeps the
    // values that were written, which are what the server holds.
    void relerDepoisDeGravar(uint32_t linha, const QByteArray& chave, const Valores& escritos);
    void guardarLinha(uint32_t linha, const BoundRow& valores);
    void removerDaVista(uint32_t linha);
    void avisarRegistroMudou();
    void avisarDadosRecarregados();
    void exigirEstruturaConhecida() const;

    Connection& conexao_;
    Gravador gravador_{conexao_};
    std::optional<Pendente> pendente_;
    ResolvedorDeConflito resolvedor_;
    bool transacional_ = true;  // the table's engine, as its records were read
    QString tabela_;
    QByteArray identidade_;  // the table's creation time as its records were read
    // The columns as the fields were built on them (name and declared type), to notice when
    // another client changes them.
    QStringList estrutura_;
    bool estruturaMudou_ = false;
    int pausas_ = 0;
    bool registroMudouRetido_ = false;
    bool dadosRecarregadosRetido_ = false;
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
    struct Pesquisa {
        std::vector<int> campos;
        QString texto;
    };
    std::optional<Pesquisa> pesquisa_;
    QString ordem_;
};
