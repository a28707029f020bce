/*
 * Keeps a table's records in memory behind a cursor, lets one record at a time be edited, and
 * sends saves and deletions to a FonteDeRegistros. atual_ is a position among the rows that the
 * filter and order show, while `linha` names a row of the store whatever the view shows; code that
 * changes the view must carry the row, not the position. Typed text stays in edicao_ until post. A
 * write left pending is resolved before the source is read or written again, and resolving it may
 * move the cursor or end the edit. Views follow through signals, which Pausa holds back.
 */
#include "tabledataset.h"

#include "dberror.h"

#include <algorithm>

TableDataset::TableDataset(FonteDeRegistros* fonte, QObject* parent)
    : QObject(parent), fonte_(fonte)
{
}

// ---- opening and closing ------------------------------------------------------------------

void TableDataset::setTableName(const QString& nome)
{
    // The same name leaves an open table alone; another one also drops the filter and order, which
    // refer to the old table's fields.
    if (nome == tabela_)
        return;
    close();
    tabela_ = nome;
    registros_.esquecerFiltroEOrdem();
}

void TableDataset::open()
{
    if (isActive())
        return;
    FonteDeRegistros& fonte = exigirFonte();
    TabelaLida lida;
    try {
        resolverPendente();  // before anything else reaches the server
        lida = fonte.ler(tabela_);
    } catch (...) {
        // The source may have been left half open by the failed read, so it is closed as well.
        close();
        throw;
    }
    abrir(std::move(lida));
}

void TableDataset::abrir(TabelaLida tabela)
{
    if (isActive())
        return;
    try {
        carregar(std::move(tabela));
        // The state has to change before first(), which refuses a closed dataset.
        setEstado(Estado::Navegando);
    } catch (...) {
        close();
        throw;
    }
    // Views drop what they knew of the old rows before first() announces a current record among
    // the new ones.
    avisarDadosRecarregados();
    first();
}

void TableDataset::carregar(TabelaLida tabela)
{
    registros_.carregar(std::move(tabela));
    // The edit buffer gets one slot per field, so it is sized anew whenever the fields are loaded.
    edicao_.comecar(registros_.campos().size());
    // The order and filter kept from before are applied again to the new rows, the order first.
    registros_.ordenar(registros_.ordemDosCampos());
    registros_.mostrar(registros_.criterio());
}

void TableDataset::close()
{
    // Taken before the state changes, so that closing what is already closed sends no signal.
    const bool estavaAberto = isActive();
    registros_.limpar();
    edicao_.comecar(0);
    if (fonte_)
        fonte_->fechar();  // a pending write stays there, resolved at the next contact
    atual_ = -1;
    bof_ = eof_ = true;
    setEstado(Estado::Fechado);
    if (estavaAberto) {
        avisarDadosRecarregados();
        avisarRegistroMudou();
    }
}

void TableDataset::exigirAberto() const
{
    if (!isActive())
        throw DbError(tr("O cadastro não está aberto."));
}

FonteDeRegistros& TableDataset::exigirFonte() const
{
    if (!fonte_)
        throw DbError(tr("O cadastro não está ligado a um banco de dados."));
    return *fonte_;
}

void TableDataset::setEstado(Estado estado)
{
    if (estado == estado_)
        return;
    estado_ = estado;
    Q_EMIT estadoMudou(estado);
}

// ---- the cursor ---------------------------------------------------------------------------

std::optional<uint32_t> TableDataset::linhaAtual() const
{
    if (atual_ < 0 || atual_ >= recordCount())
        return std::nullopt;
    return registros_.visivel(size_t(atual_));
}

void TableDataset::first()
{
    exigirAberto();
    salvarAntes();
    atual_ = registros_.visiveis() == 0 ? -1 : 0;
    bof_ = true;
    eof_ = registros_.visiveis() == 0;
    avisarRegistroMudou();
}

void TableDataset::last()
{
    exigirAberto();
    salvarAntes();
    // On an empty view this gives -1, the position that stands for no record.
    atual_ = recordCount() - 1;
    bof_ = registros_.visiveis() == 0;
    eof_ = true;
    avisarRegistroMudou();
}

void TableDataset::next()
{
    exigirAberto();
    salvarAntes();
    // With 3 records and atual_ at 2, 2 + 1 >= 3 holds: only eof_ changes. Merely arriving at the
    // last record leaves eof_ false, so a loop that runs until eof_ still visits it.
    if (atual_ + 1 >= recordCount()) {
        eof_ = true;  // the last record stays current
    } else {
        ++atual_;
        bof_ = eof_ = false;
    }
    avisarRegistroMudou();
}

void TableDataset::prior()
{
    exigirAberto();
    salvarAntes();
    // From position 1 this moves to 0 with bof_ false; only one more call, which finds nowhere to
    // go, sets it.
    if (atual_ <= 0) {
        bof_ = true;
    } else {
        --atual_;
        bof_ = eof_ = false;
    }
    avisarRegistroMudou();
}

void TableDataset::moveTo(int posicao)
{
    exigirAberto();
    // Asking for the current position does not save the edit or send a signal.
    if (posicao == atual_)
        return;
    // Leaving an untouched new record removes it, and the rows after it move up: the record
    // asked for is found again by its row.
    const std::optional<uint32_t> destino = posicao >= 0 && posicao < recordCount()
                                                ? std::optional(registros_.visivel(size_t(posicao)))
                                                : std::nullopt;
    salvarAntes();
    if (destino) {
        if (const auto achada = registros_.posicaoDe(*destino, size_t(posicao)))
            posicao = int(*achada);
    }
    // With 5 records, 9 becomes 4 and -3 becomes 0; with none, both bounds are -1.
    atual_ = std::clamp(posicao, registros_.visiveis() == 0 ? -1 : 0, recordCount() - 1);
    bof_ = eof_ = registros_.visiveis() == 0;
    avisarRegistroMudou();
}

void TableDataset::mostrarLinha(std::optional<uint32_t> preferida)
{
    // The first record is the fallback when there is no preferred row or the view no longer shows
    // it.
    atual_ = registros_.visiveis() == 0 ? -1 : 0;
    if (preferida)
        if (const auto achada = registros_.posicaoDe(*preferida))
            atual_ = int(*achada);
    // Standing on the first record is the beginning, as after First.
    bof_ = atual_ <= 0;
    eof_ = registros_.visiveis() == 0;
    avisarDadosRecarregados();
    avisarRegistroMudou();
}

// ---- values ----------------------------------------------------------------------------

const QString* TableDataset::digitado(int campo) const
{
    // Null means that the stored value applies: outside an edit, or for a field the user has not
    // changed.
    const bool editando = estado_ == Estado::Editando || estado_ == Estado::Inserindo;
    return editando && edicao_.mudou(campo) ? &edicao_.texto(campo) : nullptr;
}

QString TableDataset::fieldText(int campo) const
{
    if (const QString* texto = digitado(campo))
        return *texto;
    const auto linha = linhaAtual();
    return linha ? registros_.coluna(campo).texto(*linha) : QString();
}

QString TableDataset::displayText(int campo) const
{
    // Text being typed is returned as it is; only stored values go through textoExibido.
    if (const QString* texto = digitado(campo))
        return *texto;
    const auto linha = linhaAtual();
    return linha ? textoExibido(registros_.campos()[size_t(campo)],
                                registros_.coluna(campo).texto(*linha))
                 : QString();
}

bool TableDataset::isNull(int campo) const
{
    // Typed text made only of spaces counts as null.
    if (const QString* texto = digitado(campo))
        return texto->trimmed().isEmpty();
    const auto linha = linhaAtual();
    return !linha || registros_.coluna(campo).nulo(*linha);
}

QString TableDataset::textAt(int posicao, int campo) const
{
    // The current record goes through fieldText, so that a list of records shows what is being
    // typed into it.
    if (posicao == atual_)
        return fieldText(campo);
    return registros_.coluna(campo).texto(registros_.visivel(size_t(posicao)));
}

void TableDataset::setFieldText(int campo, const QString& texto)
{
    exigirAberto();
    const auto linha = linhaAtual();
    const QString guardado =
        linha && estado_ != Estado::Inserindo ? registros_.coluna(campo).texto(*linha) : QString();
    // edit() must run before the text is stored, because it clears edicao_. On an empty view it
    // starts a new record instead, which clears it too.
    if (estado_ == Estado::Navegando)
        edit();
    edicao_.definir(campo, textoDigitado(registros_.campos()[size_t(campo)], texto, guardado));
    Q_EMIT valorMudou(campo);
}

// ---- editing ------------------------------------------------------------------------------

void TableDataset::concluirEdicao()
{
    if (estado_ != Estado::Editando && estado_ != Estado::Inserindo)
        return;
    // An edit with no change is cancelled rather than posted, so an untouched new record
    // disappears instead of being written blank.
    if (modified())
        post();
    else
        cancel();
}

void TableDataset::edit()
{
    exigirAberto();
    if (estado_ != Estado::Navegando)
        return;
    if (registros_.visiveis() == 0) {
        insert();  // typing into an empty table starts a new record
        return;
    }
    edicao_.limpar();
    setEstado(Estado::Editando);
}

void TableDataset::insert()
{
    exigirAberto();
    salvarAntes();
    // The new record is a blank row at the end, where the table puts a row it receives, so that
    // the rows above stay where the user saw them.
    const int posicao = recordCount();
    // Read after salvarAntes, which can change the current row, and before the cursor moves to the
    // blank row; cancel goes back to it.
    antesDoNovo_ = linhaAtual();
    avisarEmVolta(&TableDataset::registroAInserir, &TableDataset::registroInserido, posicao, [&] {
        registros_.inserirNova(size_t(posicao), std::nullopt);
        atual_ = posicao;
        bof_ = eof_ = false;
    });
    edicao_.limpar();
    setEstado(Estado::Inserindo);
    avisarRegistroMudou();
}

void TableDataset::cancel()
{
    const bool editando = estado_ == Estado::Inserindo || estado_ == Estado::Editando;
    if (!editando)
        return;
    // Kept by row, since the position no longer identifies the record once the view changes.
    const uint32_t linha = *linhaAtual();
    // The user gives the record up: what the server holds of it stays, and Atualizar shows it.
    if (fonte_)
        fonte_->esquecerPendente(linha);
    edicao_.limpar();
    // Must be read before setEstado, which erases the difference between a new record and an
    // edited one.
    const bool novo = estado_ == Estado::Inserindo;
    setEstado(Estado::Navegando);
    if (!novo) {
        avisarRegistroMudou();
        return;
    }
    removerDaVista(linha);
    // A new record given up takes the user back to the record they were on.
    if (const auto posicao = antesDoNovo_ ? registros_.posicaoDe(*antesDoNovo_) : std::nullopt) {
        // removerDaVista has left the cursor on a neighbouring position, so it is moved and
        // announced again.
        atual_ = int(*posicao);
        avisarRegistroMudou();
    }
}

void TableDataset::removerDaVista(uint32_t linha)
{
    // The current position is passed along as where to look, forced into range: with no record
    // atual_ is -1, which as a size_t would be a huge number.
    const auto posicao =
        registros_.posicaoDe(linha, size_t(std::clamp(atual_, 0, std::max(recordCount() - 1, 0))));
    if (!posicao)
        return;
    avisarEmVolta(&TableDataset::registroARemover, &TableDataset::registroRemovido, int(*posicao),
                  [&] {
                      registros_.remover(linha, *posicao);
                      // A record before the current one leaves: the current record moves up with
                      // the rest.
                      if (int(*posicao) < atual_)
                          --atual_;
                      // With 5 records and the one at position 4 removed, 4 records remain and the
                      // cursor goes to 3; removing the only record gives -1.
                      atual_ = std::min(atual_, recordCount() - 1);
                      bof_ = eof_ = registros_.visiveis() == 0;
                  });
    avisarRegistroMudou();
}

void TableDataset::post()
{
    exigirAberto();
    // A table already found to be changed is refused here, before a pending write or this one is
    // sent.
    exigirFonte().exigirMesmaEstrutura();
    if (estado_ != Estado::Inserindo && estado_ != Estado::Editando)
        throw DbError(tr("Não há registro em edição para salvar."));
    // A true result only says that a write was pending. If aplicarPendente left the state at
    // Navegando, nothing typed remains to be saved; if the user typed more since, or the write was
    // of another record, the edit is still open and is written below.
    if (resolverPendente() && estado_ == Estado::Navegando)
        return;  // the pending write was this one, and it is on the server
    gravarAtual();
}

RegistroEmGravacao TableDataset::registroAtual()
{
    RegistroEmGravacao registro;
    registro.linha = *linhaAtual();
    // The values and the edit are copies, but the fields are borrowed from registros_, which must
    // not be reloaded while the record is in use.
    registro.campos = &registros_.campos();
    registro.guardado = registros_.valores(registro.linha);
    registro.edicao = edicao_;
    registro.novo = estado_ == Estado::Inserindo;
    return registro;
}

void TableDataset::devolver(RegistroEmGravacao& registro)
{
    // The record holds what the server holds now; what the user typed stays typed.
    if (registro.releu)
        registros_.guardar(registro.linha, registro.guardado);
    edicao_ = registro.edicao;
    // registroAtual fills `novo` as false in this state, so a true value here was set by the
    // source.
    if (registro.novo && estado_ == Estado::Editando)
        setEstado(Estado::Inserindo);  // it is to be saved again as a new record
}

void TableDataset::gravarAtual()
{
    RegistroEmGravacao registro = registroAtual();
    // Copied because the source may update `guardado` during the write, and registroGravado
    // reports the values on both sides of it.
    const BoundRow antes = registro.guardado;
    const bool novo = registro.novo;
    FonteDeRegistros::Desfecho desfecho;
    try {
        desfecho = fonte_->gravar(registro);
    } catch (...) {
        // The state is not set back to Navegando, so the user can correct what was typed and save
        // again.
        devolver(registro);
        if (registro.releu)
            avisarRegistroMudou();
        throw;
    }
    devolver(registro);
    edicao_.limpar();
    setEstado(Estado::Navegando);
    // A discarded record leaves the view, and registroGravado is not sent for it.
    if (desfecho == FonteDeRegistros::Desfecho::Descartado) {
        removerDaVista(registro.linha);
        return;
    }
    avisarRegistroMudou();
    Q_EMIT registroGravado(antes, registro.guardado, novo);
}

void TableDataset::deleteRecord()
{
    exigirAberto();
    if (estado_ == Estado::Inserindo) {
        cancel();  // the new record exists nowhere else
        return;
    }
    const auto linha = linhaAtual();
    if (!linha)
        throw DbError(tr("Não há registro para excluir."));
    FonteDeRegistros& fonte = exigirFonte();
    fonte.exigirMesmaEstrutura();
    resolverPendente();
    if (linhaAtual() != linha)
        return;  // the pending write was its deletion, and it is done
    RegistroEmGravacao registro = registroAtual();
    try {
        fonte.excluir(registro);
    } catch (...) {
        devolver(registro);
        if (registro.releu)
            avisarRegistroMudou();  // the record shows what the server holds
        throw;
    }
    edicao_.limpar();
    setEstado(Estado::Navegando);
    // The row leaves the view first; registro still carries its values for the signal that
    // follows.
    removerDaVista(*linha);
    Q_EMIT registroExcluido(registro.guardado);
}

void TableDataset::refresh()
{
    exigirAberto();
    salvarAntes();
    FonteDeRegistros& fonte = exigirFonte();
    const int chave = registros_.campoChave();
    const auto linha = linhaAtual();
    // The cursor is remembered by the key's value, because a row number means nothing once the
    // table is loaded again. Without a key field the cursor goes to the first record.
    const std::optional<QByteArray> chaveAtual =
        linha && chave >= 0 ? registros_.coluna(chave).valor(*linha) : std::nullopt;
    resolverPendente();
    // All or nothing: a failure leaves the records as they were.
    TabelaLida lida = fonte.reler();
    // From here on the old records are being replaced, so a failure can no longer keep them and
    // the dataset is closed.
    try {
        carregar(std::move(lida));
    } catch (...) {
        close();
        throw;
    }
    mostrarLinha(chaveAtual ? registros_.linhaDaChave(*chaveAtual) : std::nullopt);
}

bool TableDataset::resolverPendente()
{
    if (!fonte_ || !fonte_->temPendente())
        return false;
    const std::optional<PendenteResolvido> resolvido = fonte_->resolverPendente();
    // Only a write that was stored, and that still belongs to a row held here, changes what is in
    // memory.
    if (resolvido && resolvido->linha && resolvido->gravado && isActive())
        aplicarPendente(*resolvido);
    return true;
}

void TableDataset::aplicarPendente(const PendenteResolvido& resolvido)
{
    const uint32_t linha = *resolvido.linha;
    // Asked before removerDaVista, after which another row may be the current one.
    const bool atual = linhaAtual() == linha;
    if (resolvido.exclusao) {
        const bool emEdicao = estado_ != Estado::Navegando && atual;
        if (emEdicao) {
            edicao_.limpar();
            setEstado(Estado::Navegando);
        }
        removerDaVista(linha);
        // Thrown last, with the edit dropped and the row out of the view. Without it post would
        // find the state at Navegando and return as if the user's changes had been saved.
        if (emEdicao)
            throw DbError(tr("O registro foi excluído; a alteração não foi gravada."));
        return;
    }
    // A record read again replaces the whole row; otherwise only the fields that the write carried
    // are updated.
    if (resolvido.relida)
        registros_.guardar(linha, *resolvido.relida);
    else
        for (const auto& [campo, valor] : resolvido.escritos)
            registros_.coluna(campo).substituir(linha, valor);
    if (!atual || estado_ == Estado::Navegando)
        return;
    // What the user typed since the write stays an edit of the record now stored.
    for (int i = 0; i < fieldCount(); ++i) {
        if (!edicao_.mudou(i))
            continue;
        bool igual = false;
        try {
            // Compared as values of the field's type, not as text. If the write stored A and B in
            // two fields and the user has since typed C over B, the first field stops being an
            // edit and the second stays one.
            igual = mesmoValor(field(i).tipo, valorDigitado(field(i), edicao_.texto(i)),
                               registros_.coluna(i).valor(linha));
        } catch (const DbError&) {
            // A value that cannot be stored stays an edit, refused when it is saved.
        }
        if (igual)
            edicao_.esquecer(i);
    }
    // A record that was new goes to Editando, not back to Inserindo: it is stored now, and saving
    // it as new would insert it twice.
    setEstado(modified() ? Estado::Editando : Estado::Navegando);
    avisarRegistroMudou();
}

// ---- filter and sort -----------------------------------------------------------------------

void TableDataset::setFilter(const QString& texto)
{
    Filtro lido = Filtro::ler(texto);
    // With the filter off or the dataset closed, the text is only kept, without being checked
    // against the fields.
    if (!filtered() || !isActive()) {
        registros_.filtragem().filtrar(std::move(lido), texto);
        return;
    }
    // The change is tried on a copy, so an error raised while the criterion is built leaves the
    // filter in use untouched.
    Filtragem outra = registros_.filtragem();
    outra.filtrar(std::move(lido), texto);
    // Unknown fields are refused before anything changes.
    const Filtragem::Criterio passa = registros_.criterioCom(outra);
    // Saving can fail too, so it comes before the new filter is put in place.
    salvarAntes();
    registros_.filtragem() = std::move(outra);
    mostrarFiltradas(passa);
}

void TableDataset::mudarFiltragem(const std::function<void(Filtragem&)>& mudanca)
{
    // When the filter is off or the dataset closed, the change is just recorded, and the rows
    // shown stay as they are.
    const bool aplicar = filtered() && isActive();
    if (aplicar)
        salvarAntes();
    mudanca(registros_.filtragem());
    if (aplicar)
        mostrarFiltradas(registros_.criterio());
}

void TableDataset::setPesquisa(std::vector<int> campos, const QString& texto)
{
    mudarFiltragem([&](Filtragem& f) { f.pesquisar(std::move(campos), texto); });
}

void TableDataset::setPesquisaPorValor(int campo, const QByteArray& valor)
{
    mudarFiltragem([&](Filtragem& f) { f.pesquisarValor(campo, valor); });
}

void TableDataset::setFilterCaseInsensitive(bool semCaixa)
{
    if (semCaixa != registros_.filtragem().semCaixa())
        mudarFiltragem([&](Filtragem& f) { f.setSemCaixa(semCaixa); });
}

void TableDataset::setFiltered(bool ligado)
{
    if (ligado == filtered())
        return;
    if (!isActive()) {
        registros_.filtragem().ligar(ligado);
        return;
    }
    // Switched on in a copy first: a filter kept while it was off meets the table's fields only
    // now, and may be refused.
    Filtragem outra = registros_.filtragem();
    outra.ligar(ligado);
    const Filtragem::Criterio passa = registros_.criterioCom(outra);
    salvarAntes();
    registros_.filtragem().ligar(ligado);
    mostrarFiltradas(passa);
}

Totais TableDataset::totais() const
{
    // The function maps a visible position to its row, so only the rows that pass the filter are
    // added up.
    return somar(registros_.campos(), registros_.colunas(), registros_.visiveis(),
                 [this](size_t posicao) { return registros_.visivel(posicao); });
}

Agrupamento TableDataset::agrupar(int campo, Agrupamento::Periodo periodo) const
{
    return Agrupamento::agrupar(
        registros_.campos(), registros_.colunas(), registros_.visiveis(),
        [this](size_t posicao) { return registros_.visivel(posicao); }, campo, periodo);
}

void TableDataset::setCondicoes(FiltroDeCondicoes condicoes, QDate hoje)
{
    Filtragem outra = registros_.filtragem();
    outra.condicionar(std::move(condicoes), hoje);
    // Unlike setFilter, this does not ask filtered(): an open dataset is shown again whenever its
    // conditions change.
    if (!isActive()) {
        registros_.filtragem() = std::move(outra);
        return;
    }
    // A value that cannot be read is refused before anything changes.
    const Filtragem::Criterio passa = registros_.criterioCom(outra);
    salvarAntes();
    registros_.filtragem() = std::move(outra);
    mostrarFiltradas(passa);
}

void TableDataset::mostrarFiltradas(const Filtragem::Criterio& passa)
{
    // Taken before mostrar, since atual_ is a position in the old view and would point at another
    // record in the new one.
    const auto linha = linhaAtual();
    registros_.mostrar(passa);
    mostrarLinha(linha);
}

void TableDataset::setSortedFields(const QString& campos)
{
    if (campos == sortedFields())
        return;
    if (!isActive()) {
        registros_.setOrdemDosCampos(campos);
        return;
    }
    salvarAntes();
    registros_.ordenar(campos);  // a failure keeps the order there was
    // Ordering moves the rows, so the view is rebuilt under the same criterion and the cursor
    // follows its record.
    mostrarFiltradas(registros_.criterio());
}

// ---- notifications ------------------------------------------------------------------------

TableDataset::Pausa::Pausa(TableDataset& dados) : dados_(dados)
{
    // A count rather than a flag, so that pauses can be nested; only the end of the outermost one
    // sends what was held.
    ++dados_.pausas_;
}

TableDataset::Pausa::~Pausa()
{
    if (--dados_.pausas_ > 0)
        return;
    // However many notices were held, one of each kind goes out, the reload first. The flag is
    // cleared before the signal, so a slot that opens a Pausa of its own does not send it again.
    if (std::exchange(dados_.dadosRecarregadosRetido_, false))
        Q_EMIT dados_.dadosRecarregados();
    if (std::exchange(dados_.registroMudouRetido_, false))
        Q_EMIT dados_.registroMudou();
}

void TableDataset::avisarRegistroMudou()
{
    if (pausas_ > 0)
        registroMudouRetido_ = true;
    else
        Q_EMIT registroMudou();
}

void TableDataset::avisarDadosRecarregados()
{
    if (pausas_ > 0)
        dadosRecarregadosRetido_ = true;
    else
        Q_EMIT dadosRecarregados();
}

// While notifications are held, views are told of the records once, as a whole.
void TableDataset::avisarEmVolta(void (TableDataset::*antes)(int),
                                 void (TableDataset::*depois)(int), int posicao,
                                 const std::function<void()>& mudanca)
{
    // Notices about single rows cannot be held for later, as their positions would be out of date
    // by then; a full reload stands in for them.
    if (pausas_ > 0) {
        dadosRecarregadosRetido_ = true;
        mudanca();
        return;
    }
    // The two signals enclose the change, as Qt's item models require of a row insertion or
    // removal: the first goes out while the old rows are still in place.
    Q_EMIT(this->*antes)(posicao);
    mudanca();
    Q_EMIT(this->*depois)(posicao);
}
