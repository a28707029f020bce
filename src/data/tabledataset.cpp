#include "tabledataset.h"

#include "dberror.h"
#include "identificador.h"
#include "pesquisa.h"
#include "valores.h"

#include <QCollator>
#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <numeric>
#include <thread>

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
    pesquisa_.reset();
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
    identidade_.clear();
    estruturaMudou_ = false;
    pendente_.reset();  // a pending write stays with the Gravador, resolved at the next contact
    atual_ = -1;
    bof_ = eof_ = true;
    setEstado(Estado::Fechado);
    if (estavaAberto) {
        avisarDadosRecarregados();
        avisarRegistroMudou();
    }
}

std::vector<Campo> TableDataset::lerCampos(QStringList& estrutura)
{
    std::vector<Campo> campos;
    estrutura.clear();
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
    if (chaves > 1)  // a key of several columns cannot find a row by one value
        for (Campo& campo : campos)
            campo.chave = false;
    return campos;
}

QString TableDataset::listaDeColunas(const std::vector<Campo>& campos) const
{
    QStringList nomes;
    for (const Campo& campo : campos)
        nomes.append(quoteIdentifier(campo.nome));
    return nomes.join(QStringLiteral(", "));
}

void TableDataset::lerTabela()
{
    resolverPendente();  // before anything else reaches the server
    QStringList estrutura;
    std::vector<Campo> campos = lerCampos(estrutura);
    if (isActive() && estrutura != estrutura_) {
        // Controls are bound to the fields as they were: a shifted column would take the
        // values meant for another.
        estruturaMudou_ = true;
        throw EstruturaAlterada(tabela_);
    }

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
    // Inside a transaction the rows hold the table's structure still until it is read again:
    // what was read is then known to be what the fields describe.
    QByteArray identidade;
    conexao_.execute(QStringLiteral("START TRANSACTION"));
    try {
        {
            ResultSet linhas =
                conexao_.query(QStringLiteral("SELECT %1 FROM %2")
                                   .arg(listaDeColunas(campos), quoteIdentifier(tabela_)));
            while (linhas.next())
                for (int c = 0; c < linhas.columnCount(); ++c) {
                    const QByteArrayView valor = linhas.bytes(c);
                    dados[c].acrescentar(linhas.isNull(c) ? nullptr : valor.data(),
                                         static_cast<unsigned long>(valor.size()));
                }
        }
        QStringList lida;
        lerCampos(lida);
        identidade = Gravador::identidadeDaTabela(conexao_, tabela_);
        conexao_.execute(QStringLiteral("COMMIT"));
        if (lida != estrutura)
            throw DbError(tr("A estrutura do cadastro mudou durante a leitura."));
    } catch (...) {
        conexao_.close();  // ends the transaction, and a result not read to its end
        throw;
    }
    if (isActive() && !identidade_.isEmpty() && identidade != identidade_) {
        estruturaMudou_ = true;  // made again under the same name: its rows are others
        throw EstruturaAlterada(tabela_);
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
    identidade_ = std::move(identidade);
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
    // Leaving an untouched new record removes it, and the rows after it move up: the record
    // asked for is found again by its row.
    const std::optional<uint32_t> destino = posicao >= 0 && posicao < recordCount()
                                                ? std::optional(visiveis_[size_t(posicao)])
                                                : std::nullopt;
    salvarAntes();
    if (destino) {
        const auto achada = std::find(visiveis_.begin(), visiveis_.end(), *destino);
        if (achada != visiveis_.end())
            posicao = int(achada - visiveis_.begin());
    }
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
    if (estado_ == Estado::Inserindo || estado_ == Estado::Editando) {
        if (pendente_ && pendente_->linha == *linhaAtual()) {
            // The user gives the record up: what the server holds of it stays, and Atualizar
            // shows it.
            gravador_.esquecerPendente();
            pendente_.reset();
        }
    }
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
        throw EstruturaAlterada(tabela_);
}

void TableDataset::post()
{
    exigirAberto();
    exigirEstruturaConhecida();
    if (estado_ != Estado::Inserindo && estado_ != Estado::Editando)
        throw DbError(tr("Não há registro em edição para salvar."));
    if (resolverPendente() && estado_ == Estado::Navegando)
        return;  // the pending write was this one, and it is on the server
    if (estado_ == Estado::Inserindo)
        inserirNoBanco();
    else if (estado_ == Estado::Editando)
        atualizarNoBanco();
    edicao_.assign(campos_.size(), {});
    setEstado(Estado::Navegando);
    avisarRegistroMudou();
}

BoundRow TableDataset::linhaPelaChave(const QByteArray& chave)
{
    const auto linhas = conexao_.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                            .arg(listaDeColunas(campos_), quoteIdentifier(tabela_),
                                                 quoteIdentifier(campos_[exigirChave()].nome)),
                                        {chave});
    return linhas.empty() ? BoundRow() : linhas.front();
}

Escrita TableDataset::novaEscrita(Escrita::Tipo tipo, const QString& comando) const
{
    Escrita escrita;
    escrita.tipo = tipo;
    escrita.tabela = tabela_;
    escrita.comando = comando;
    escrita.colunaChave = campos_[exigirChave()].nome;
    escrita.transacional = transacional_;
    return escrita;
}

ValorEsperado TableDataset::esperado(int campo, const BoundValue& valor) const
{
    using C = ValorEsperado::Comparacao;
    C comparacao = C::Servidor;
    switch (campos_[campo].tipo) {
        case TipoDeCampo::Texto:
            comparacao = C::Bytes;
            break;
        case TipoDeCampo::Inteiro:
        case TipoDeCampo::Grande:
            comparacao = C::Inteiro;
            break;
        case TipoDeCampo::Decimal:
            comparacao = C::Decimal;
            break;
        case TipoDeCampo::Data:
            comparacao = C::Data;
            break;
        case TipoDeCampo::Hora:
            comparacao = C::Hora;
            break;
        case TipoDeCampo::Outro:
            break;
    }
    return {campos_[campo].nome, valor, comparacao};
}

Gravacao TableDataset::gravar(const Escrita& escrita, uint32_t linha, const Valores& valores)
{
    try {
        return gravador_.gravar(escrita);
    } catch (const DbError& erro) {
        if (gravador_.temPendente())
            pendente_ = Pendente{linha, escrita.tipo, valores};
        constexpr unsigned kColunaDesconhecida = 1054;
        constexpr unsigned kTabelaInexistente = 1146;
        if (erro.serverCode() == kColunaDesconhecida || erro.serverCode() == kTabelaInexistente)
            exigirMesmaTabela();
        throw;
    }
}

void TableDataset::exigirMesmaTabela()
{
    if (Gravador::identidadeDaTabela(conexao_, tabela_) != identidade_) {
        estruturaMudou_ = true;  // another table under the same name, or other columns
        throw EstruturaAlterada(tabela_);
    }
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
    Escrita escrita = novaEscrita(
        Escrita::Tipo::Inclusao,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoteIdentifier(tabela_), nomes.join(QStringLiteral(", ")),
                 QStringList(nomes.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    escrita.parametros = std::move(parametros);
    // The new row holds every value sent and, in the other columns, their defaults.
    for (int campo = 0; campo < fieldCount(); ++campo) {
        const auto enviado = std::find_if(valores.begin(), valores.end(),
                                          [&](const auto& v) { return v.first == campo; });
        if (campo == chave)
            escrita.chave = enviado != valores.end() ? enviado->second : std::nullopt;
        else if (enviado != valores.end())
            escrita.depois.push_back(esperado(campo, enviado->second));
        else
            escrita.depois.push_back(
                {campos_[campo].nome, std::nullopt, ValorEsperado::Comparacao::Padrao});
    }
    const uint32_t linha = *linhaAtual();
    const Gravacao feita = gravar(escrita, linha, valores);
    // The server holds the record now: it leaves the insert state whatever the re-read says.
    if (!escrita.chave)
        valores.emplace_back(chave, feita.chave);
    relerDepoisDeGravar(linha, feita.chave, valores);
}

BoundValue TableDataset::valorGuardado(uint32_t linha, int campo) const
{
    return colunas_[campo].nulo(linha) ? std::nullopt
                                       : BoundValue(colunas_[campo].textoDoServidor(linha));
}

QString TableDataset::condicaoDaLinha(uint32_t linha, std::vector<BoundValue>& parametros) const
{
    const int chave = exigirChave();
    QStringList condicoes{quoteIdentifier(campos_[chave].nome) + QStringLiteral(" = ?")};
    parametros.push_back(colunas_[chave].textoDoServidor(linha));
    for (int campo = 0; campo < fieldCount(); ++campo) {
        // A type the program does not know may not compare equal to its own text (a FLOAT).
        if (campo == chave || campos_[campo].tipo == TipoDeCampo::Outro)
            continue;
        const ValorEsperado lido = esperado(campo, valorGuardado(linha, campo));
        condicoes.append(Gravador::condicao(lido));
        parametros.push_back(lido.valor);
    }
    return condicoes.join(QStringLiteral(" AND "));
}

void TableDataset::atualizarNoBanco()
{
    const int chave = exigirChave();
    const uint32_t linha = *linhaAtual();
    // Another user's change of other fields is taken in and the save sent again; a few rounds
    // are enough unless someone keeps changing the record.
    constexpr int kRodadas = 5;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        const Valores valores = valoresEditados();
        if (valores.empty())
            return;
        const QByteArray chaveLida = colunas_[chave].textoDoServidor(linha);
        QStringList atribuicoes;
        std::vector<BoundValue> parametros;
        for (const auto& [campo, valor] : valores) {
            atribuicoes.append(quoteIdentifier(campos_[campo].nome) + QStringLiteral(" = ?"));
            parametros.push_back(valor);
        }
        const QString onde = condicaoDaLinha(linha, parametros);
        Escrita escrita = novaEscrita(
            Escrita::Tipo::Alteracao,
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(quoteIdentifier(tabela_), atribuicoes.join(QStringLiteral(", ")), onde));
        escrita.parametros = std::move(parametros);
        escrita.chave = chaveLida;
        for (const auto& [campo, valor] : valores) {
            if (campo == chave && valor)
                escrita.chave = *valor;  // the key itself was changed
            else if (campo != chave)
                escrita.depois.push_back(esperado(campo, valor));
        }
        Gravacao feita;
        try {
            feita = gravar(escrita, linha, valores);
        } catch (const DbError& erro) {
            // A cluster refuses at once a change that crossed another node's: as a conflict.
            constexpr unsigned kConflitoDeCertificacao = 1213;
            if (erro.serverCode() != kConflitoDeCertificacao)
                throw;
        }
        if (feita.linhas > 0) {
            guardarGravados(linha, feita.chave, valores);
            return;
        }
        if (!conflitoAoAlterar(linha, chaveLida))
            return;
    }
    throw DbError(
        tr("Outro usuário alterou este registro várias vezes enquanto ele era gravado; "
           "nada foi gravado. Tente de novo."));
}

BoundRow TableDataset::linhaNoServidor(const QByteArray& chave)
{
    exigirMesmaTabela();
    return linhaPelaChave(chave);
}

Decisao TableDataset::perguntar(const Conflito& conflito, const QString& texto)
{
    if (!resolvedor_)
        throw ConflitoDeEdicao(texto, conflito);
    return resolvedor_(conflito);
}

QString TableDataset::textoParaExibir(int campo, const BoundValue& valor) const
{
    Coluna uma(campos_[campo].tipo);
    uma.acrescentar(valor ? valor->constData() : nullptr,
                    valor ? static_cast<unsigned long>(valor->size()) : 0);
    return textoExibido(campos_[campo], uma.texto(0));
}

bool TableDataset::conflitoAoAlterar(uint32_t linha, const QByteArray& chaveLida)
{
    const int chave = exigirChave();
    const BoundRow atual = linhaNoServidor(chaveLida);
    if (atual.empty()) {
        const Decisao decisao = perguntar({Conflito::Tipo::Excluido, {}},
                                          tr("Este registro foi excluído por outro usuário."));
        if (decisao == Decisao::GravarComoNovo) {
            // Every value shown becomes a value typed for a new record, numbered anew.
            for (int campo = 0; campo < fieldCount(); ++campo)
                if (campo != chave && !edicao_[campo].mudou)
                    edicao_[campo] = {true,
                                      textoExibido(campos_[campo], colunas_[campo].texto(linha))};
            edicao_[chave] = {};
            colunas_[chave].substituir(linha, nullptr, 0);
            setEstado(Estado::Inserindo);
            inserirNoBanco();
            return false;
        }
        if (decisao == Decisao::Descartar) {
            edicao_.assign(campos_.size(), {});
            setEstado(Estado::Navegando);
            removerDaVista(linha);
            return false;
        }
        throw DbError(tr("A gravação foi cancelada; o registro continua em edição."));
    }
    Conflito conflito;
    std::vector<int> conflitantes;
    for (int campo = 0; campo < fieldCount(); ++campo) {
        const BoundValue lido = valorGuardado(linha, campo);
        if (campo == chave || !edicao_[campo].mudou ||
            mesmoValor(campos_[campo].tipo, lido, atual[campo]))
            continue;
        conflito.campos.push_back({campos_[campo].nomeExibido(), textoParaExibir(campo, lido),
                                   textoParaExibir(campo, atual[campo]), edicao_[campo].texto});
        conflitantes.push_back(campo);
    }
    Decisao decisao = Decisao::ManterMinhas;  // only other fields changed: both changes stay
    if (!conflito.campos.empty())
        decisao = perguntar(conflito, tr("Outro usuário alterou este registro enquanto você o "
                                         "editava."));
    if (decisao == Decisao::Cancelar)
        throw DbError(tr("A gravação foi cancelada; o registro continua em edição."));
    // The record now holds what the server holds; what the user typed stays typed.
    guardarLinha(linha, atual);
    if (decisao == Decisao::UsarAtuais)
        for (int campo : conflitantes)
            edicao_[campo] = {};
    avisarRegistroMudou();
    return modified();
}

void TableDataset::guardarGravados(uint32_t linha, const QByteArray& chave, const Valores& valores)
{
    const bool outroTipo = std::any_of(valores.begin(), valores.end(), [&](const auto& v) {
        return campos_[v.first].tipo == TipoDeCampo::Outro;
    });
    if (outroTipo) {  // only the server knows how it renders a type the program does not
        relerDepoisDeGravar(linha, chave, valores);
        return;
    }
    for (const auto& [campo, valor] : valores) {
        QByteArray guardado = valor.value_or(QByteArray());
        const int casas = campos_[campo].casasDecimais;
        if (valor && campos_[campo].tipo == TipoDeCampo::Decimal && casas > 0) {
            // The server keeps every decimal place of the column.
            if (!guardado.contains('.'))
                guardado += '.';
            guardado += QByteArray(casas - (guardado.size() - guardado.indexOf('.') - 1), '0');
        }
        colunas_[campo].substituir(linha, valor ? guardado.constData() : nullptr,
                                   valor ? static_cast<unsigned long>(guardado.size()) : 0);
    }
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

bool TableDataset::resolverPendente()
{
    if (!gravador_.temPendente())
        return false;
    const std::optional<Gravacao> feita = gravador_.resolverPendente();
    const std::optional<Pendente> pendente = std::exchange(pendente_, std::nullopt);
    if (feita && pendente && isActive())
        aplicarPendente(*pendente, *feita);
    return true;
}

void TableDataset::aplicarPendente(const Pendente& pendente, const Gravacao& feita)
{
    if (pendente.tipo == Escrita::Tipo::Exclusao) {
        const bool emEdicao = estado_ != Estado::Navegando && linhaAtual() == pendente.linha;
        if (emEdicao) {
            edicao_.assign(campos_.size(), {});
            setEstado(Estado::Navegando);
        }
        if (std::find(visiveis_.begin(), visiveis_.end(), pendente.linha) != visiveis_.end())
            removerDaVista(pendente.linha);
        if (emEdicao)
            throw DbError(tr("O registro foi excluído; a alteração não foi gravada."));
        return;
    }
    Valores escritos = pendente.valores;
    const int chave = campoChave();
    if (pendente.tipo == Escrita::Tipo::Inclusao && chave >= 0)
        escritos.emplace_back(chave, feita.chave);
    relerDepoisDeGravar(pendente.linha, feita.chave, escritos);
    if (linhaAtual() != pendente.linha || estado_ == Estado::Navegando)
        return;
    // What the user typed since the write stays an edit of the record now stored.
    bool resta = false;
    for (size_t i = 0; i < campos_.size(); ++i) {
        if (!edicao_[i].mudou)
            continue;
        bool igual = false;
        try {
            const BoundValue digitado = valorDigitado(campos_[i], edicao_[i].texto);
            const BoundValue guardado =
                colunas_[i].nulo(pendente.linha)
                    ? std::nullopt
                    : BoundValue(colunas_[i].textoDoServidor(pendente.linha));
            igual = mesmoValor(campos_[i].tipo, digitado, guardado);
        } catch (const DbError&) {
            // A value that cannot be stored stays an edit, refused when it is saved.
        }
        edicao_[i].mudou = !igual;
        resta = resta || !igual;
    }
    setEstado(resta ? Estado::Editando : Estado::Navegando);
    if (!resta)
        edicao_.assign(campos_.size(), {});
    avisarRegistroMudou();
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
    resolverPendente();
    excluirNoBanco(*linha);
    edicao_.assign(campos_.size(), {});
    setEstado(Estado::Navegando);
    removerDaVista(*linha);
}

void TableDataset::excluirNoBanco(uint32_t linha)
{
    const int chave = exigirChave();
    const QByteArray valorDaChave = colunas_[chave].textoDoServidor(linha);
    constexpr int kRodadas = 5;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        std::vector<BoundValue> parametros;
        const QString onde = condicaoDaLinha(linha, parametros);
        Escrita escrita = novaEscrita(
            Escrita::Tipo::Exclusao,
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteIdentifier(tabela_), onde));
        escrita.parametros = std::move(parametros);
        escrita.chave = valorDaChave;
        if (gravar(escrita, linha, {}).linhas > 0)
            return;
        const BoundRow atual = linhaNoServidor(valorDaChave);
        if (atual.empty())
            return;  // another user deleted it already: what was asked holds
        Conflito conflito{Conflito::Tipo::AlteradoAntesDeExcluir, {}};
        for (int campo = 0; campo < fieldCount(); ++campo) {
            const BoundValue lido = valorGuardado(linha, campo);
            if (campo != chave && !mesmoValor(campos_[campo].tipo, lido, atual[campo]))
                conflito.campos.push_back({campos_[campo].nomeExibido(),
                                           textoParaExibir(campo, lido),
                                           textoParaExibir(campo, atual[campo]), QString()});
        }
        const Decisao decisao =
            conflito.campos.empty()
                ? Decisao::ManterMinhas
                : perguntar(conflito,
                            tr("Outro usuário alterou este registro depois que você o leu."));
        guardarLinha(linha, atual);  // the record shows what the server holds
        avisarRegistroMudou();
        if (decisao != Decisao::ManterMinhas)
            throw DbError(tr("O registro não foi excluído."));
    }
    throw DbError(tr("Outro usuário alterou este registro várias vezes; ele não foi excluído."));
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

namespace {

// Rows below which one thread filters faster than several start.
constexpr size_t kLinhasPorFio = 100000;

TableDataset::Criterio criterioDo(Filtro::Avaliador avaliador)
{
    auto compilado = std::make_shared<Filtro::Avaliador>(std::move(avaliador));
    return {[compilado](uint32_t linha) { return compilado->passa(linha); }, false};
}

}  // namespace

void TableDataset::setFilter(const QString& texto)
{
    Filtro lido = Filtro::ler(texto);
    Criterio passa;
    if (filtrado_ && isActive()) {
        passa = criterioDo(lido.compilar(campos_, colunas_, semCaixa_));  // refuses unknown fields
        salvarAntes();
    }
    textoDoFiltro_ = texto;
    filtroLido_ = std::move(lido);
    pesquisa_.reset();
    if (passa)
        mostrarFiltradas(passa);
}

void TableDataset::setPesquisa(std::vector<int> campos, const QString& texto)
{
    if (filtrado_ && isActive())
        salvarAntes();
    pesquisa_ = Pesquisa{std::move(campos), texto};
    if (filtrado_ && isActive())
        mostrarFiltradas(criterio());
}

void TableDataset::setFilterCaseInsensitive(bool semCaixa)
{
    if (semCaixa == semCaixa_)
        return;
    if (filtrado_ && isActive())
        salvarAntes();
    semCaixa_ = semCaixa;
    if (filtrado_ && isActive())
        mostrarFiltradas(criterio());
}

void TableDataset::setFiltered(bool ligado)
{
    if (ligado == filtrado_)
        return;
    if (!isActive()) {
        filtrado_ = ligado;
        return;
    }
    const Criterio passa = ligado ? criterioLigado() : Criterio();
    salvarAntes();
    filtrado_ = ligado;
    mostrarFiltradas(passa);
}

TableDataset::Criterio TableDataset::criterio() const
{
    return filtrado_ ? criterioLigado() : Criterio();
}

TableDataset::Criterio TableDataset::criterioLigado() const
{
    if (!pesquisa_)
        return criterioDo(filtroLido_.compilar(campos_, colunas_, semCaixa_));
    std::vector<const Coluna*> colunas;
    for (const int campo : pesquisa_->campos)
        colunas.push_back(&colunas_.at(size_t(campo)));
    auto pesquisa = std::make_shared<PesquisaDeTexto>(pesquisa_->texto, std::move(colunas));
    return {[pesquisa](uint32_t linha) { return pesquisa->passa(linha); }, true};
}

void TableDataset::aplicarFiltro()
{
    filtrar(criterio());
}

void TableDataset::filtrar(const Criterio& criterio)
{
    if (!criterio) {
        visiveis_ = ordenadas_;
        return;
    }
    // A search reads every value of a large table: the rows are split among the processors,
    // each part keeping its rows in order, and the parts joined in order.
    const size_t linhas = ordenadas_.size();
    const size_t partes =
        criterio.emParalelo ? std::clamp<size_t>(linhas / kLinhasPorFio, 1,
                                                 std::max(1u, std::thread::hardware_concurrency()))
                            : 1;
    std::vector<std::vector<uint32_t>> achadas(partes);
    const auto filtrarParte = [&](size_t parte) {
        const size_t fim = linhas * (parte + 1) / partes;
        for (size_t i = linhas * parte / partes; i < fim; ++i)
            if (criterio.passa(ordenadas_[i]))
                achadas[parte].push_back(ordenadas_[i]);
    };
    std::vector<std::thread> fios;
    for (size_t parte = 1; parte < partes; ++parte)
        fios.emplace_back(filtrarParte, parte);
    filtrarParte(0);
    for (std::thread& fio : fios)
        fio.join();
    visiveis_ = std::move(achadas[0]);
    for (size_t parte = 1; parte < partes; ++parte)
        visiveis_.insert(visiveis_.end(), achadas[parte].begin(), achadas[parte].end());
}

void TableDataset::mostrarFiltradas(const Criterio& passa)
{
    const auto linha = linhaAtual();
    filtrar(passa);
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
