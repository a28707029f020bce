#include "tabledataset.h"

#include "dberror.h"
#include "identificador.h"
#include "valores.h"

#include <QCollator>
#include <QCoreApplication>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <numeric>

namespace {

struct ChaveDeOrdem {
    int campo;
    bool decrescente;
};

bool ehNumerico(TipoDeCampo tipo)
{
    return tipo == TipoDeCampo::Inteiro || tipo == TipoDeCampo::Grande ||
           tipo == TipoDeCampo::Data || tipo == TipoDeCampo::Hora;
}

// Two values in the server's text form that the server holds as the same value.
bool mesmoValor(TipoDeCampo tipo, const std::optional<QByteArray>& a,
                const std::optional<QByteArray>& b)
{
    if (!a || !b)
        return !a && !b;
    if (tipo == TipoDeCampo::Decimal)
        return valores::compararDecimais(*a, *b) == 0;
    return *a == *b;
}

}  // namespace

TableDataset::TableDataset(Connection& conexao, QObject* parent)
    : QObject(parent), conexao_(conexao)
{
}

// ---- opening and closing ------------------------------------------------------------------

void TableDataset::setTableName(const QString& nome)
{
    if (nome == tabela_)
        return;
    close();
    tabela_ = nome;
    textoDoFiltro_.clear();
    filtroLido_ = Filtro();
    semCaixa_ = false;
    filtrado_ = false;
    ordem_.clear();
}

void TableDataset::open()
{
    if (isActive())
        return;
    try {
        lerTabela();
        setEstado(Estado::Navegando);
        aplicarOrdem();
        aplicarFiltro();
    } catch (...) {
        close();
        throw;
    }
    avisarDadosRecarregados();
    first();
}

void TableDataset::close()
{
    const bool estavaAberto = isActive();
    campos_.clear();
    colunas_.clear();
    ordenadas_.clear();
    visiveis_.clear();
    edicao_.clear();
    estrutura_.clear();
    estruturaMudou_ = false;
    atual_ = -1;
    bof_ = eof_ = true;
    setEstado(Estado::Fechado);
    if (estavaAberto) {
        avisarDadosRecarregados();
        avisarRegistroMudou();
    }
}

void TableDataset::lerTabela()
{
    std::vector<Campo> campos;
    QStringList estrutura;
    ResultSet colunas =
        conexao_.query(QStringLiteral("SHOW COLUMNS FROM ") + quoteIdentifier(tabela_));
    int chaves = 0;
    while (colunas.next()) {
        Campo campo = campoDaColuna(colunas.text(0), colunas.text(1));
        campo.chave = colunas.text(3) == QLatin1String("PRI");
        chaves += campo.chave;
        estrutura.append(colunas.text(0) + QLatin1Char(' ') + colunas.text(1));
        campos.push_back(std::move(campo));
    }
    if (isActive() && estrutura != estrutura_) {
        // Controls are bound to the fields as they were: a shifted column would take the
        // values meant for another.
        estruturaMudou_ = true;
        throw DbError(tr("A estrutura do cadastro %1 foi alterada por outro usuário. Feche e abra "
                         "o cadastro de novo.")
                          .arg(tabela_));
    }
    if (chaves > 1)  // a key of several columns cannot find a row by one value
        for (Campo& campo : campos)
            campo.chave = false;

    // The server's estimate of the row count spares the columns most of their regrowth.
    const auto tabela =
        conexao_.select(QStringLiteral("SELECT TABLE_ROWS, ENGINE FROM information_schema.TABLES "
                                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                        {tabela_.toUtf8()});
    const qulonglong linhasEstimadas =
        tabela.empty() || !tabela[0][0] ? 0 : tabela[0][0]->toULongLong();
    const QByteArray motor = tabela.empty() ? QByteArray() : tabela[0][1].value_or(QByteArray());
    std::vector<Coluna> dados;
    dados.reserve(campos.size());
    for (const Campo& campo : campos) {
        dados.emplace_back(campo.tipo);
        dados.back().reservar(uint32_t(std::min<qulonglong>(linhasEstimadas * 11 / 10, 1u << 28)));
    }
    const QString select = QStringLiteral("SELECT * FROM ") + quoteIdentifier(tabela_);
    ResultSet linhas = conexao_.query(select);
    if (linhas.columnCount() != int(campos.size()))
        throw DbError(tr("A estrutura do cadastro mudou durante a leitura."), {}, 0, select);
    while (linhas.next())
        for (int c = 0; c < linhas.columnCount(); ++c) {
            const QByteArrayView valor = linhas.bytes(c);
            dados[c].acrescentar(linhas.isNull(c) ? nullptr : valor.data(),
                                 static_cast<unsigned long>(valor.size()));
        }

    const uint32_t total = dados.empty() ? 0 : dados.front().linhas();
    // Settings that callers made on the fields (labels, masks, alignment) outlive a reread.
    for (Campo& campo : campos) {
        const int antigo = fieldIndex(campo.nome);
        if (antigo >= 0) {
            campo.rotulo = campos_[antigo].rotulo;
            campo.mascara = campos_[antigo].mascara;
            campo.alinhamento = campos_[antigo].alinhamento;
        }
    }
    transacional_ = motor.compare("InnoDB", Qt::CaseInsensitive) == 0;
    estrutura_ = std::move(estrutura);
    campos_ = std::move(campos);
    colunas_ = std::move(dados);
    ordenadas_.resize(total);
    std::iota(ordenadas_.begin(), ordenadas_.end(), 0u);
    edicao_.assign(campos_.size(), {});
}

int TableDataset::fieldIndex(const QString& nome) const
{
    for (size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TableDataset::exigirAberto() const
{
    if (!isActive())
        throw DbError(tr("O cadastro não está aberto."));
}

int TableDataset::campoChave() const
{
    for (size_t i = 0; i < campos_.size(); ++i)
        if (campos_[i].chave)
            return int(i);
    return -1;
}

int TableDataset::exigirChave() const
{
    const int chave = campoChave();
    if (chave < 0)
        throw DbError(tr("O cadastro %1 não tem uma coluna-chave; seus registros não podem ser "
                         "gravados nem excluídos.")
                          .arg(tabela_));
    return chave;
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
    return visiveis_[atual_];
}

void TableDataset::first()
{
    exigirAberto();
    salvarAntes();
    atual_ = visiveis_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visiveis_.empty();
    avisarRegistroMudou();
}

void TableDataset::last()
{
    exigirAberto();
    salvarAntes();
    atual_ = recordCount() - 1;
    bof_ = visiveis_.empty();
    eof_ = true;
    avisarRegistroMudou();
}

void TableDataset::next()
{
    exigirAberto();
    salvarAntes();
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
    if (posicao == atual_)
        return;
    salvarAntes();
    atual_ = std::clamp(posicao, visiveis_.empty() ? -1 : 0, recordCount() - 1);
    bof_ = eof_ = visiveis_.empty();
    avisarRegistroMudou();
}

void TableDataset::mostrarLinha(std::optional<uint32_t> preferida)
{
    atual_ = visiveis_.empty() ? -1 : 0;
    if (preferida) {
        const auto achada = std::find(visiveis_.begin(), visiveis_.end(), *preferida);
        if (achada != visiveis_.end())
            atual_ = int(achada - visiveis_.begin());
    }
    // Standing on the first record is the beginning, as after First.
    bof_ = atual_ <= 0;
    eof_ = visiveis_.empty();
    avisarDadosRecarregados();
    avisarRegistroMudou();
}

// ---- values ----------------------------------------------------------------------------

QString TableDataset::fieldText(int campo) const
{
    if (estado_ != Estado::Navegando && estado_ != Estado::Fechado && edicao_[campo].mudou)
        return edicao_[campo].texto;
    const auto linha = linhaAtual();
    return linha ? colunas_[campo].texto(*linha) : QString();
}

QString TableDataset::displayText(int campo) const
{
    if (estado_ != Estado::Navegando && estado_ != Estado::Fechado && edicao_[campo].mudou)
        return edicao_[campo].texto;
    const auto linha = linhaAtual();
    if (!linha)
        return {};
    return textoExibido(campos_[campo], colunas_[campo].texto(*linha));
}

bool TableDataset::isNull(int campo) const
{
    if (estado_ != Estado::Navegando && estado_ != Estado::Fechado && edicao_[campo].mudou)
        return edicao_[campo].texto.trimmed().isEmpty();
    const auto linha = linhaAtual();
    return !linha || colunas_[campo].nulo(*linha);
}

QString TableDataset::textAt(int posicao, int campo) const
{
    if (posicao == atual_)
        return fieldText(campo);
    return colunas_[campo].texto(visiveis_[posicao]);
}

void TableDataset::setFieldText(int campo, const QString& texto)
{
    exigirAberto();
    const auto linha = linhaAtual();
    const QString guardado =
        linha && estado_ != Estado::Inserindo ? colunas_[campo].texto(*linha) : QString();
    if (estado_ == Estado::Navegando)
        edit();
    edicao_[campo] = {true, textoDigitado(campos_[campo], texto, guardado)};
    Q_EMIT valorMudou(campo);
}

bool TableDataset::modified() const
{
    return std::any_of(edicao_.begin(), edicao_.end(), [](const Edicao& e) { return e.mudou; });
}

// ---- editing ------------------------------------------------------------------------------

void TableDataset::salvarAntes()
{
    if (estado_ != Estado::Editando && estado_ != Estado::Inserindo)
        return;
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
    if (visiveis_.empty()) {
        insert();  // typing into an empty table starts a new record
        return;
    }
    edicao_.assign(campos_.size(), {});
    setEstado(Estado::Editando);
}

void TableDataset::insert()
{
    exigirAberto();
    salvarAntes();
    // The new record is a blank row, placed before the current one until it is saved.
    for (Coluna& coluna : colunas_)
        coluna.acrescentarNulo();
    const uint32_t nova = colunas_.empty() ? 0 : colunas_.front().linhas() - 1;
    const int posicao = std::max(atual_, 0);
    const auto emOrdem = atual_ >= 0
                             ? std::find(ordenadas_.begin(), ordenadas_.end(), visiveis_[atual_])
                             : ordenadas_.end();
    ordenadas_.insert(emOrdem, nova);
    visiveis_.insert(visiveis_.begin() + posicao, nova);
    atual_ = posicao;
    bof_ = eof_ = false;
    edicao_.assign(campos_.size(), {});
    setEstado(Estado::Inserindo);
    avisarDadosRecarregados();
    avisarRegistroMudou();
}

void TableDataset::cancel()
{
    if (estado_ == Estado::Inserindo) {
        const uint32_t nova = *linhaAtual();
        setEstado(Estado::Navegando);
        edicao_.assign(campos_.size(), {});
        removerDaVista(nova);
        return;
    }
    if (estado_ == Estado::Editando) {
        edicao_.assign(campos_.size(), {});
        setEstado(Estado::Navegando);
        avisarRegistroMudou();
    }
}

void TableDataset::removerDaVista(uint32_t linha)
{
    ordenadas_.erase(std::find(ordenadas_.begin(), ordenadas_.end(), linha));
    visiveis_.erase(std::find(visiveis_.begin(), visiveis_.end(), linha));
    atual_ = std::min(atual_, recordCount() - 1);
    bof_ = eof_ = visiveis_.empty();
    avisarDadosRecarregados();
    avisarRegistroMudou();
}

TableDataset::Valores TableDataset::valoresEditados() const
{
    // Every value is checked before anything is written.
    Valores valores;
    for (size_t i = 0; i < campos_.size(); ++i)
        if (edicao_[i].mudou)
            valores.emplace_back(int(i), valorDigitado(campos_[i], edicao_[i].texto));
    return valores;
}

void TableDataset::exigirEstruturaConhecida() const
{
    if (estruturaMudou_)
        throw DbError(tr("A estrutura do cadastro %1 foi alterada por outro usuário. Feche e abra "
                         "o cadastro de novo.")
                          .arg(tabela_));
}

void TableDataset::post()
{
    exigirAberto();
    exigirEstruturaConhecida();
    if (estado_ == Estado::Inserindo)
        inserirNoBanco();
    else if (estado_ == Estado::Editando)
        atualizarNoBanco();
    else
        throw DbError(tr("Não há registro em edição para salvar."));
    edicao_.assign(campos_.size(), {});
    setEstado(Estado::Navegando);
    avisarRegistroMudou();
}

BoundRow TableDataset::linhaPelaChave(const QByteArray& chave)
{
    const auto linhas = conexao_.select(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
            .arg(quoteIdentifier(tabela_), quoteIdentifier(campos_[exigirChave()].nome)),
        {chave});
    return linhas.empty() ? BoundRow() : linhas.front();
}

void TableDataset::inserirNoBanco()
{
    const int chave = exigirChave();
    Valores valores = valoresEditados();
    std::erase_if(valores, [](const auto& v) { return !v.second.has_value(); });
    QStringList nomes;
    std::vector<BoundValue> parametros;
    for (const auto& [campo, valor] : valores) {
        nomes.append(quoteIdentifier(campos_[campo].nome));
        parametros.push_back(valor);
    }
    const QString comando =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoteIdentifier(tabela_), nomes.join(QStringLiteral(", ")),
                 QStringList(nomes.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const auto chaveDada = std::find_if(valores.begin(), valores.end(),
                                        [&](const auto& v) { return v.first == chave; });
    QByteArray chaveNova = chaveDada != valores.end() ? *chaveDada->second : QByteArray();
    // Without transactions, a lost INSERT may have landed: its row would lie above the highest
    // key that the table holds now.
    BoundValue maiorAntes;
    if (!transacional_)
        maiorAntes =
            conexao_
                .select(QStringLiteral("SELECT MAX(%1) FROM %2")
                            .arg(quoteIdentifier(campos_[chave].nome), quoteIdentifier(tabela_)),
                        {})
                .front()
                .front();
    quint64 gerada = 0;
    const auto conferir = [&] {
        if (!chaveNova.isEmpty() || gerada != 0) {  // the server had answered with the key
            const QByteArray procurada =
                chaveNova.isEmpty() ? QByteArray::number(gerada) : chaveNova;
            const BoundRow linha = linhaPelaChave(procurada);
            return !linha.empty() && mesmosValores(linha, valores) ? Desfecho::Gravou
                                                                   : Desfecho::NaoGravou;
        }
        // Our row, if it is there, lies above the highest key before the write (read only where
        // there are no transactions) and has every value we sent; another user's identical row
        // written meanwhile cannot be told apart from it.
        const auto linhas = conexao_.select(
            QStringLiteral("SELECT * FROM %1 WHERE %2 > ? OR ? IS NULL")
                .arg(quoteIdentifier(tabela_), quoteIdentifier(campos_[chave].nome)),
            {maiorAntes, maiorAntes});
        const BoundRow* nossa = nullptr;
        int iguais = 0;
        for (const BoundRow& linha : linhas)
            if (linha[chave] && mesmosValores(linha, valores)) {
                nossa = &linha;
                ++iguais;
            }
        if (iguais == 1)
            chaveNova = *(*nossa)[chave];
        return iguais == 0 ? Desfecho::NaoGravou
                           : (iguais == 1 ? Desfecho::Gravou : Desfecho::Incerto);
    };
    gravar({comando, parametros, conferir}, chaveDada == valores.end() ? &gerada : nullptr);
    if (chaveNova.isEmpty())
        chaveNova = QByteArray::number(gerada);
    // The server holds the record now: it leaves the insert state whatever the re-read says.
    valores.emplace_back(chave, chaveNova);
    relerDepoisDeGravar(*linhaAtual(), chaveNova, valores);
}

void TableDataset::atualizarNoBanco()
{
    const int chave = exigirChave();
    const Valores valores = valoresEditados();
    const uint32_t linha = *linhaAtual();
    const QByteArray valorDaChave = colunas_[chave].textoDoServidor(linha);
    if (valores.empty())
        return;
    QStringList atribuicoes;
    std::vector<BoundValue> parametros;
    for (const auto& [campo, valor] : valores) {
        atribuicoes.append(quoteIdentifier(campos_[campo].nome) + QStringLiteral(" = ?"));
        parametros.push_back(valor);
    }
    parametros.push_back(valorDaChave);
    const QString comando =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(quoteIdentifier(tabela_), atribuicoes.join(QStringLiteral(", ")),
                 quoteIdentifier(campos_[chave].nome));
    // The key itself may have been changed.
    QByteArray chaveNova = valorDaChave;
    for (const auto& [campo, valor] : valores)
        if (campo == chave && valor)
            chaveNova = *valor;
    const auto conferir = [&] {
        const BoundRow gravada = linhaPelaChave(chaveNova);
        return !gravada.empty() && mesmosValores(gravada, valores) ? Desfecho::Gravou
                                                                   : Desfecho::NaoGravou;
    };
    if (gravar({comando, parametros, conferir}) == 0)
        throw DbError(tr("O registro não existe mais no cadastro; outro usuário pode tê-lo "
                         "excluído. Use Atualizar para ler o cadastro de novo."),
                      {}, 0, comando);
    relerDepoisDeGravar(linha, chaveNova, valores);
}

bool TableDataset::mesmosValores(const BoundRow& linha, const Valores& valores) const
{
    return std::all_of(valores.begin(), valores.end(), [&](const auto& v) {
        return size_t(v.first) < linha.size() &&
               mesmoValor(campos_[v.first].tipo, linha[v.first], v.second);
    });
}

void TableDataset::relerDepoisDeGravar(uint32_t linha, const QByteArray& chave,
                                       const Valores& escritos)
{
    try {
        const BoundRow lida = linhaPelaChave(chave);
        if (lida.size() == colunas_.size()) {
            guardarLinha(linha, lida);
            return;
        }
    } catch (const DbError&) {
        // The write went through; only the server's own rendering of it could not be read.
    }
    for (const auto& [campo, valor] : escritos)
        colunas_[campo].substituir(linha, valor ? valor->constData() : nullptr,
                                   valor ? static_cast<unsigned long>(valor->size()) : 0);
}

void TableDataset::guardarLinha(uint32_t linha, const BoundRow& valores)
{
    for (size_t c = 0; c < colunas_.size(); ++c) {
        const BoundValue& valor = valores[c];
        colunas_[c].substituir(linha, valor ? valor->constData() : nullptr,
                               valor ? static_cast<unsigned long>(valor->size()) : 0);
    }
}

quint64 TableDataset::gravar(const Escrita& escrita, quint64* chaveGerada)
{
    const auto iniciar = [&] {
        const unsigned long fio = conexao_.serverThreadId();
        if (transacional_)
            conexao_.execute(QStringLiteral("START TRANSACTION"));
        return fio;
    };
    unsigned long fio = 0;
    try {
        fio = iniciar();
    } catch (const DbError& erro) {
        if (!erro.connectionLost())
            throw;
        // Nothing of the write has been sent: a link that the server dropped while it lay idle
        // is simply opened again.
        fio = iniciar();
    }
    bool respondido = false;  // the server answered the statement itself
    try {
        const quint64 linhas = conexao_.execute(escrita.comando, escrita.parametros);
        if (chaveGerada)
            *chaveGerada = conexao_.lastInsertId();  // before COMMIT, whose answer has none
        respondido = true;
        if (transacional_)
            conexao_.execute(QStringLiteral("COMMIT"));
        return linhas;
    } catch (const DbError& erro) {
        if (!erro.connectionLost()) {
            if (transacional_)
                try {
                    conexao_.execute(QStringLiteral("ROLLBACK"));
                } catch (const DbError&) {
                    // A connection that cannot roll back is closed, which rolls back.
                    conexao_.close();
                }
            throw;
        }
        Desfecho desfecho = Desfecho::Incerto;
        try {
            terminarNoServidor(fio);
            // Uncommitted work dies with its connection: without the statement's answer there
            // was no COMMIT.
            desfecho = transacional_ && !respondido ? Desfecho::NaoGravou : escrita.conferir();
        } catch (const DbError&) {
            desfecho = Desfecho::Incerto;
        }
        if (desfecho == Desfecho::Gravou)
            return 1;
        if (desfecho == Desfecho::NaoGravou)
            throw DbError(tr("A conexão com o banco de dados foi perdida; o registro não foi "
                             "gravado. Tente de novo."),
                          erro.serverMessage(), erro.serverCode(), erro.statement());
        throw DbError(tr("A conexão com o banco de dados foi perdida e não foi possível saber se "
                         "o registro foi gravado. Use Atualizar para conferir o cadastro antes "
                         "de salvar de novo."),
                      erro.serverMessage(), erro.serverCode(), erro.statement());
    }
}

void TableDataset::terminarNoServidor(unsigned long fio)
{
    // The statement may still wait on the server, behind a lock: if it were left there, it
    // could land after we looked, and a retry would write the record twice.
    constexpr unsigned kFioDesconhecido = 1094;
    try {
        conexao_.execute(QStringLiteral("KILL CONNECTION %1").arg(fio));
    } catch (const DbError& erro) {
        if (erro.serverCode() != kFioDesconhecido)
            throw;
    }
    constexpr int kEsperaMs = 50;
    constexpr int kTentativas = 200;  // ten seconds
    for (int i = 0; i < kTentativas; ++i) {
        if (conexao_
                .select(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = ?"),
                        {QByteArray::number(qulonglong(fio))})
                .empty())
            return;
        QThread::msleep(kEsperaMs);
    }
    throw DbError(tr("O servidor não encerrou o comando interrompido."));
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
    exigirEstruturaConhecida();
    excluirNoBanco(*linha);
    edicao_.assign(campos_.size(), {});
    setEstado(Estado::Navegando);
    removerDaVista(*linha);
}

void TableDataset::excluirNoBanco(uint32_t linha)
{
    const int chave = exigirChave();
    const QByteArray valorDaChave = colunas_[chave].textoDoServidor(linha);
    const QString comando =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
            .arg(quoteIdentifier(tabela_), quoteIdentifier(campos_[chave].nome));
    gravar({comando, {valorDaChave}, [&] {
                return linhaPelaChave(valorDaChave).empty() ? Desfecho::Gravou
                                                            : Desfecho::NaoGravou;
            }});
}

void TableDataset::refresh()
{
    exigirAberto();
    salvarAntes();
    const int chave = campoChave();
    const auto linha = linhaAtual();
    const std::optional<QByteArray> chaveAtual =
        linha && chave >= 0 && !colunas_[chave].nulo(*linha)
            ? std::optional<QByteArray>(colunas_[chave].textoDoServidor(*linha))
            : std::nullopt;
    lerTabela();  // all or nothing: a failure leaves the records as they were
    try {
        aplicarOrdem();
        aplicarFiltro();
    } catch (...) {
        close();
        throw;
    }
    mostrarLinha(chaveAtual ? linhaDaChave(*chaveAtual) : std::nullopt);
}

std::optional<uint32_t> TableDataset::linhaDaChave(const QByteArray& chave) const
{
    const int campo = campoChave();  // the columns may have changed since the key was read
    if (campo < 0)
        return std::nullopt;
    const Coluna& coluna = colunas_[campo];
    // Keys are numbers in a cadastro: compared as numbers, with no text made per row.
    bool numerica = false;
    const qlonglong numero = chave.toLongLong(&numerica);
    numerica =
        numerica && (coluna.tipo() == TipoDeCampo::Grande || coluna.tipo() == TipoDeCampo::Inteiro);
    for (uint32_t linha : visiveis_) {
        if (coluna.nulo(linha))
            continue;
        if (numerica ? coluna.numero(linha) == numero : coluna.textoDoServidor(linha) == chave)
            return linha;
    }
    return std::nullopt;
}

// ---- filter -------------------------------------------------------------------------------

void TableDataset::setFilter(const QString& texto)
{
    Filtro lido = Filtro::ler(texto);
    std::optional<Filtro::Avaliador> avaliador;
    if (filtrado_ && isActive()) {
        avaliador = lido.compilar(campos_, colunas_, semCaixa_);  // refuses an unknown field
        salvarAntes();
    }
    textoDoFiltro_ = texto;
    filtroLido_ = std::move(lido);
    if (avaliador)
        mostrarFiltradas(&*avaliador);
}

void TableDataset::setFilterCaseInsensitive(bool semCaixa)
{
    if (semCaixa == semCaixa_)
        return;
    if (filtrado_ && isActive())
        salvarAntes();
    semCaixa_ = semCaixa;
    if (filtrado_ && isActive()) {
        const Filtro::Avaliador avaliador = filtroLido_.compilar(campos_, colunas_, semCaixa_);
        mostrarFiltradas(&avaliador);
    }
}

void TableDataset::setFiltered(bool ligado)
{
    if (ligado == filtrado_)
        return;
    if (!isActive()) {
        filtrado_ = ligado;
        return;
    }
    std::optional<Filtro::Avaliador> avaliador;
    if (ligado)
        avaliador = filtroLido_.compilar(campos_, colunas_, semCaixa_);
    salvarAntes();
    filtrado_ = ligado;
    mostrarFiltradas(avaliador ? &*avaliador : nullptr);
}

void TableDataset::aplicarFiltro()
{
    if (!filtrado_) {
        filtrar(nullptr);
        return;
    }
    const Filtro::Avaliador avaliador = filtroLido_.compilar(campos_, colunas_, semCaixa_);
    filtrar(&avaliador);
}

void TableDataset::filtrar(const Filtro::Avaliador* avaliador)
{
    if (!avaliador) {
        visiveis_ = ordenadas_;
        return;
    }
    visiveis_.clear();
    for (uint32_t linha : ordenadas_)
        if (avaliador->passa(linha))
            visiveis_.push_back(linha);
}

void TableDataset::mostrarFiltradas(const Filtro::Avaliador* avaliador)
{
    const auto linha = linhaAtual();
    filtrar(avaliador);
    mostrarLinha(linha);
}

// ---- sort ---------------------------------------------------------------------------------

void TableDataset::setSortedFields(const QString& campos)
{
    if (campos == ordem_)
        return;
    if (!isActive()) {
        ordem_ = campos;
        return;
    }
    salvarAntes();
    const QString anterior = std::exchange(ordem_, campos);
    try {
        aplicarOrdem();
    } catch (...) {
        ordem_ = anterior;
        throw;
    }
    const auto linha = linhaAtual();
    aplicarFiltro();
    mostrarLinha(linha);
}

void TableDataset::aplicarOrdem()
{
    const auto lidos = lerOrdem(ordem_);
    if (!lidos)
        throw DbError(tr("Não é possível ordenar por \"%1\".").arg(ordem_));
    std::vector<ChaveDeOrdem> chaves;
    for (const CampoDaOrdem& lido : *lidos) {
        const int campo = fieldIndex(lido.nome);
        if (campo < 0)
            throw DbError(tr("Não é possível ordenar por \"%1\": o cadastro não tem esse campo.")
                              .arg(lido.nome));
        chaves.push_back({campo, lido.decrescente});
    }
    if (chaves.empty()) {
        // The table's own order is the order in which its rows were read and added.
        if (!std::is_sorted(ordenadas_.begin(), ordenadas_.end()))
            std::sort(ordenadas_.begin(), ordenadas_.end());
        return;
    }

    // Keys are read once into arrays by position, so that comparing touches only them.
    const size_t n = ordenadas_.size();
    struct Chaves {
        std::vector<uint8_t> nulos;
        std::vector<int64_t> numeros;
        std::vector<QCollatorSortKey> textos;
    };
    std::vector<Chaves> lidas(chaves.size());
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // Each text is decoded into one buffer that the next reuses: only its sort key is kept.
    QStringDecoder utf8(QStringDecoder::Utf8);
    std::vector<QChar> decodificado;
    const auto textoEm = [&](QByteArrayView bytes) {
        decodificado.resize(std::max<size_t>(decodificado.size(), size_t(bytes.size())));
        const QChar* fim = utf8.appendToBuffer(decodificado.data(), bytes);
        return QString::fromRawData(decodificado.data(), fim - decodificado.data());
    };
    for (size_t k = 0; k < chaves.size(); ++k) {
        const Coluna& coluna = colunas_[chaves[k].campo];
        Chaves& chave = lidas[k];
        // Values of 32 bits leave room below them for "no value", which then sorts first
        // without a test of its own.
        const bool numerica = ehNumerico(coluna.tipo());
        const bool nuloComoMinimo = numerica && coluna.tipo() != TipoDeCampo::Grande;
        if (!nuloComoMinimo)
            chave.nulos.resize(n);
        if (numerica)
            chave.numeros.resize(n);
        else if (coluna.tipo() != TipoDeCampo::Decimal)
            chave.textos.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t linha = ordenadas_[i];
            const bool nulo = coluna.nulo(linha);
            if (!nuloComoMinimo)
                chave.nulos[i] = nulo;
            if (numerica)
                chave.numeros[i] = nulo ? INT64_MIN : coluna.numero(linha);
            else if (coluna.tipo() != TipoDeCampo::Decimal)
                chave.textos.push_back(
                    collator.sortKey(nulo ? QString() : textoEm(coluna.bytes(linha))));
        }
    }
    const auto compara = [&](uint32_t a, uint32_t b) {
        for (size_t k = 0; k < chaves.size(); ++k) {
            const Chaves& chave = lidas[k];
            int c = 0;
            if (!chave.nulos.empty() && (chave.nulos[a] || chave.nulos[b]))
                c = int(chave.nulos[b]) - int(chave.nulos[a]);  // no value comes first
            else if (!chave.numeros.empty())
                c = chave.numeros[a] < chave.numeros[b] ? -1 : chave.numeros[a] > chave.numeros[b];
            else if (!chave.textos.empty())
                c = chave.textos[a].compare(chave.textos[b]);
            else {
                const Coluna& coluna = colunas_[chaves[k].campo];
                c = valores::compararDecimais(coluna.bytes(ordenadas_[a]),
                                              coluna.bytes(ordenadas_[b]));
            }
            if (c != 0)
                return chaves[k].decrescente ? c > 0 : c < 0;
        }
        return false;
    };
    std::vector<uint32_t> posicoes(n);
    std::iota(posicoes.begin(), posicoes.end(), 0u);
    if (chaves.size() == 1 && lidas[0].nulos.empty()) {
        // The common case, one date, time or integer: a plain comparison of numbers.
        const std::vector<int64_t>& v = lidas[0].numeros;
        if (chaves[0].decrescente)
            std::stable_sort(posicoes.begin(), posicoes.end(),
                             [&](uint32_t a, uint32_t b) { return v[a] > v[b]; });
        else
            std::stable_sort(posicoes.begin(), posicoes.end(),
                             [&](uint32_t a, uint32_t b) { return v[a] < v[b]; });
    } else {
        std::stable_sort(posicoes.begin(), posicoes.end(), compara);
    }
    std::vector<uint32_t> ordenadas(n);
    for (size_t i = 0; i < n; ++i)
        ordenadas[i] = ordenadas_[posicoes[i]];
    ordenadas_ = std::move(ordenadas);
}

// ---- notifications ------------------------------------------------------------------------

TableDataset::Pausa::Pausa(TableDataset& dados) : dados_(dados)
{
    ++dados_.pausas_;
}

TableDataset::Pausa::~Pausa()
{
    if (--dados_.pausas_ > 0)
        return;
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
