#pragma once

#include "agrupamento.h"
#include "edicaodoregistro.h"
#include "fontederegistros.h"
#include "registros.h"
#include "totais.h"

#include <QObject>
#include <functional>
#include <vector>

// The records of one table, held in memory for browsing and editing: its fields, the order the
// user chose, the records the filter or a search passes, the current record and what the user
// typed into it. The records come from a FonteDeRegistros and every change goes back to it at
// once; a write whose outcome could not be learnt keeps its record in editing, and is resolved
// before anything else reaches the server.
//
// The dataset is closed, browsing, editing a record or inserting a new one. Commands that leave
// a record ("save first") save it when a value was changed and drop it otherwise; a failed save
// stops the command and leaves the record in its editing state with what the user typed.
class TableDataset : public QObject {
    Q_OBJECT
public:
    enum class Estado { Fechado, Navegando, Editando, Inserindo };

    // Without a source the records can only be given (abrir) and browsed.
    explicit TableDataset(FonteDeRegistros* fonte = nullptr, QObject* parent = nullptr);

    // The same name changes nothing; another name closes the dataset and forgets the filter and
    // the sort order, which name the fields of the previous table.
    void setTableName(const QString& nome);
    const QString& tableName() const { return tabela_; }

    // Reads every column and every row of the table, then applies the filter and sort order.
    void open();
    // Opens on the records given, as if they had been read.
    void abrir(TabelaLida tabela);
    void close();
    bool isActive() const { return estado_ != Estado::Fechado; }
    Estado estado() const { return estado_; }

    // Fields, in the table's column order.
    int fieldCount() const { return int(registros_.campos().size()); }
    const Campo& field(int i) const { return registros_.campos()[size_t(i)]; }
    const std::vector<Campo>& campos() const { return registros_.campos(); }
    // What bound controls may set on a field; it survives a refresh.
    void setFieldLabel(int i, const QString& rotulo) { registros_.campo(i).rotulo = rotulo; }
    void setFieldMask(int i, const QString& mascara) { registros_.campo(i).mascara = mascara; }
    void setFieldAlignment(int i, Qt::Alignment alinhamento)
    {
        registros_.campo(i).alinhamento = alinhamento;
    }
    // The field's position, matched without regard to case; -1 if there is none.
    int fieldIndex(const QString& nome) const { return registros_.campoPeloNome(nome); }

    // The visible records (those the filter passes), in the current order.
    int recordCount() const { return int(registros_.visiveis()); }
    // Every record held, whatever the filter passes; a new record not yet saved included.
    int totalDeRegistros() const { return int(registros_.total()); }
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
    bool modified() const { return edicao_.algumaMudanca(); }

    // A blank record at the end of the visible ones, made current.
    void insert();
    void edit();
    void post();
    void cancel();
    // Saves a change of the record being edited, or drops an edit that changed nothing.
    void concluirEdicao();
    void deleteRecord();
    // Saves first (a pending write is resolved, never sent again), reads the table again and
    // keeps the current record if it is still there. When another client changed the table's
    // columns meanwhile, raises DbError and keeps the records and fields as they were; nothing
    // can then be written until the table is opened again.
    void refresh();

    // Applies at once when filtering is on. An unreadable text raises DbError and changes nothing.
    void setFilter(const QString& texto);
    const QString& filter() const { return registros_.filtragem().texto(); }
    void setFilterCaseInsensitive(bool semCaixa);
    void setFiltered(bool ligado);
    bool filtered() const { return registros_.filtragem().ligada(); }
    // Shows only the records the conditions pass, besides the filter or search while filtering is
    // on; dates are counted from `hoje`. A value that cannot be read raises DbError and changes
    // nothing.
    void setCondicoes(FiltroDeCondicoes condicoes, QDate hoje = QDate::currentDate());
    const FiltroDeCondicoes& condicoes() const { return registros_.filtragem().condicoes(); }
    // The conditions in words ("Cidade é igual a São Paulo e Valor > 1.000,00"), as the status
    // line and a printed list's header show them; empty when there are none.
    QString condicoesEmPalavras() const { return condicoes().emPalavras(registros_.campos()); }
    // Whether records are left out, by the filter, a search or the conditions.
    bool filtrando() const { return registros_.filtragem().filtrando(); }
    // Shows, while filtering is on, only the records where any of `campos` contains `texto`
    // (PesquisaDeTexto), in place of the filter text; setFilter ends it.
    void setPesquisa(std::vector<int> campos, const QString& texto);
    // The same for the records whose value of `campo` is `valor`, in the server's text form.
    void setPesquisaPorValor(int campo, const QByteArray& valor);

    // What the filter, the search and the conditions pass, in words; empty when all pass.
    QString filtroEmPalavras() const
    {
        return registros_.filtragem().emPalavras(registros_.campos());
    }
    // The totals of the visible records (a new record not yet saved included).
    Totais totais() const;
    // The visible records summed up by the field `campo` (agrupamento.h).
    Agrupamento agrupar(int campo, Agrupamento::Periodo periodo) const;

    // One field name, or several separated by commas, each optionally followed by ASC or DESC;
    // a name that holds anything but letters, digits and "_" goes between backquotes. Text by
    // Portuguese collation, case-sensitive; numbers, dates and times by value; records without a
    // value first; records with equal keys keep their order. Sorts in memory. An empty text brings
    // back the table's own order.
    void setSortedFields(const QString& campos);
    const QString& sortedFields() const { return registros_.ordemDosCampos(); }

    // While one lives, the dataset sends no notification of a moved cursor or of changed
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
    // The records or fields were replaced (open, close, refresh, filter, sort).
    void dadosRecarregados();
    // One visible record comes in at `posicao` (a new record), or leaves it: each is told
    // before the records change, and once they have.
    void registroAInserir(int posicao);
    void registroInserido(int posicao);
    void registroARemover(int posicao);
    void registroRemovido(int posicao);
    // The user's record was saved from `antes` to `depois` (`novo`: inserted, `antes` then holds
    // no values), or deleted holding `antes`: what an undo brings it back to.
    void registroGravado(const BoundRow& antes, const BoundRow& depois, bool novo);
    void registroExcluido(const BoundRow& antes);

private:
    void exigirAberto() const;
    FonteDeRegistros& exigirFonte() const;
    void salvarAntes() { concluirEdicao(); }
    // The fields and rows read, in the order and with the filter there are.
    void carregar(TabelaLida tabela);
    // Shows the rows that pass and keeps the current record when it still passes.
    void mostrarFiltradas(const Filtragem::Criterio& passa);
    // Saves first, makes the change and, while filtering is on, shows what passes now.
    void mudarFiltragem(const std::function<void(Filtragem&)>& mudanca);
    void mostrarLinha(std::optional<uint32_t> preferida);
    void setEstado(Estado estado);
    std::optional<uint32_t> linhaAtual() const;
    // What the user typed into the field of the current record; null when it is unchanged.
    const QString* digitado(int campo) const;
    // The current record, handed to the source to be written; `devolver` takes it back, as the
    // source left it, whatever became of the write.
    RegistroEmGravacao registroAtual();
    void devolver(RegistroEmGravacao& registro);
    void gravarAtual();
    // Learns what became of a pending write and brings the record to it: a record found written
    // takes its key and values, and keeps as edits only what the user typed since. Returns
    // whether a pending write was resolved; raises DbError while it cannot be known.
    bool resolverPendente();
    void aplicarPendente(const PendenteResolvido& resolvido);
    // Takes a row out of the view and the order; the current record stays current when it is
    // not the one taken out.
    void removerDaVista(uint32_t linha);
    void avisarRegistroMudou();
    void avisarDadosRecarregados();
    // Tells of a record coming in or leaving at `posicao`, by the signals `antes` and `depois`,
    // around `mudanca`, which makes the change.
    void avisarEmVolta(void (TableDataset::*antes)(int), void (TableDataset::*depois)(int),
                       int posicao, const std::function<void()>& mudanca);

    FonteDeRegistros* fonte_;
    QString tabela_;
    int pausas_ = 0;
    bool registroMudouRetido_ = false;
    bool dadosRecarregadosRetido_ = false;
    Estado estado_ = Estado::Fechado;
    Registros registros_;
    int atual_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    EdicaoDoRegistro edicao_;
    std::optional<uint32_t> antesDoNovo_;  // the record current when a new one was started
};
