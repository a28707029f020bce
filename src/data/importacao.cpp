#include "importacao.h"

#include "connection.h"
#include "dberror.h"
#include "esquema.h"
#include "identificador.h"
#include "resultset.h"
#include "valores.h"

#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <thread>

namespace {

// A statement takes at most 65 535 values, and the server refuses one larger than its packet
// size (16 MiB unless set otherwise): a statement ends at a thousand rows or 4 MiB of values.
constexpr int kLinhasPorComando = 1000;
constexpr int kValoresPorComando = 60000;
constexpr qsizetype kBytesPorComando = qsizetype(4) << 20;
// How long a lost COMMIT's thread is waited for before the outcome is given up as unknown.
constexpr int kEsperaPeloFioMs = 30000;
constexpr int kFolgaDoRelogio = 1;
// Files smaller than this are checked on one thread.
constexpr qsizetype kCaracteresPorFio = qsizetype(1)
                                        << 20;  // seconds: the start time is read from a clock

QString chaveDeNome(const QString& nome)
{
    return NormalizarNome(nome.trimmed()).toLower();
}

// A decimal as the column stores it: with all its places ("1234.5" in two places: "1234.50").
QString decimalComCasas(const QByteArray& valor, int casas)
{
    QString texto = QString::fromLatin1(valor);
    qsizetype ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto < 0 && casas > 0) {
        ponto = texto.size();
        texto += QLatin1Char('.');
    }
    return texto + QString(casas - (texto.size() - ponto - 1), u'0');
}

QString inicioDoServidor(Connection& conexao)
{
    const auto linhas = conexao.select(
        QStringLiteral("SELECT UNIX_TIMESTAMP() - VARIABLE_VALUE FROM "
                       "information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'UPTIME'"),
        {});
    return linhas.empty() || !linhas.front().front() ? QString()
                                                     : QString::fromLatin1(*linhas.front().front());
}

}  // namespace

Importacao::Importacao(const QByteArray& arquivo, std::vector<Campo> campos, QString colunaChave)
    : texto_(planilha::decodificar(arquivo)),
      separador_(planilha::separadorProvavel(texto_)),
      numeros_(planilha::numerosDoSeparador(separador_)),
      campos_(std::move(campos)),
      colunaChave_(std::move(colunaChave))
{
    planilha::Leitor leitor(texto_, separador_);
    QStringList cabecalho;
    int linha = 0;
    leitor.proxima(cabecalho, linha);
    inicio_ = leitor.posicao();
    std::vector<bool> usado(campos_.size());
    for (const QString& nome : std::as_const(cabecalho)) {
        Coluna coluna{nome.trimmed(), -1, false};
        for (size_t i = 0; i < campos_.size(); ++i) {
            const bool chave = campos_[i].nome.compare(colunaChave_, Qt::CaseInsensitive) == 0;
            if (!usado[i] && !chave && chaveDeNome(campos_[i].nome) == chaveDeNome(nome)) {
                usado[i] = true;
                coluna.campo = int(i);
                coluna.incluida = true;
                break;
            }
        }
        colunas_.push_back(coluna);
    }
    contarIncluidas();
}

void Importacao::incluir(int coluna, bool incluida)
{
    Coluna& c = colunas_.at(size_t(coluna));
    c.incluida = incluida && c.campo >= 0;
    contarIncluidas();
}

void Importacao::contarIncluidas()
{
    incluidas_.clear();
    for (size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].incluida)
            incluidas_.push_back(int(i));
    conferido_ = false;
}

bool Importacao::linhaVazia(const QStringList& campos) const
{
    return std::all_of(campos.cbegin(), campos.cend(),
                       [](const QString& c) { return c.trimmed().isEmpty(); });
}

void Importacao::lerLinha(const QStringList& campos, int numero, Linha& linha,
                          std::vector<Recusa>* recusas) const
{
    linha.valores.clear();
    linha.valida = true;
    if (campos.size() != qsizetype(colunas_.size())) {
        linha.valida = false;
        if (recusas)
            recusas->push_back({numero,
                                {},
                                {},
                                tr("a linha tem %1 colunas e o cabeçalho tem %2.")
                                    .arg(campos.size())
                                    .arg(colunas_.size())});
        return;
    }
    for (const int i : incluidas_) {
        const Campo& campo = campos_[size_t(colunas_[size_t(i)].campo)];
        ValorLido lido = planilha::lerValorDoArquivo(campo, campos[i], numeros_);
        if (!lido.recusa.isEmpty()) {
            linha.valida = false;
            if (recusas)
                recusas->push_back({numero, campo.nome, campos[i], lido.recusa});
        }
        linha.valores.push_back(std::move(lido.valor));
    }
}

void Importacao::conferir(std::atomic<qint64>& lido, const std::atomic<bool>& cancelado)
{
    // What one piece of the file gives; the pieces are read on several threads, then joined in
    // order.
    struct Parte {
        std::vector<Recusa> recusas;
        QByteArray guardados;
        std::vector<int32_t> tamanhos;
        int linhas = 0;
        int recusadas = 0;
    };
    const QStringView texto = QStringView(texto_).mid(inicio_);
    const int fios = texto.size() < kCaracteresPorFio
                         ? 1
                         : int(std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    const std::vector<planilha::Corte> pedacos = planilha::cortes(texto, separador_, fios);
    std::vector<Parte> partes(pedacos.size());
    lido = inicio_;
    const auto lerParte = [&](size_t p) {
        const qsizetype fim = p + 1 < pedacos.size() ? pedacos[p + 1].posicao : texto.size();
        planilha::Leitor leitor(texto.mid(pedacos[p].posicao, fim - pedacos[p].posicao), separador_,
                                pedacos[p].linha);
        Parte& parte = partes[p];
        QStringList campos;
        Linha linha;
        int numero = 0;
        qsizetype contado = 0;
        while (!cancelado && leitor.proxima(campos, numero)) {
            if (linhaVazia(campos))
                continue;
            ++parte.linhas;
            // Line numbers of the file: the header is line 1.
            lerLinha(campos, numero + 1, linha, &parte.recusas);
            parte.recusadas += linha.valida ? 0 : 1;
            if (linha.valida)
                for (const auto& valor : linha.valores) {
                    parte.tamanhos.push_back(valor ? int32_t(valor->size()) : -1);
                    if (valor)
                        parte.guardados += *valor;
                }
            if (parte.linhas % 1024 == 0) {
                lido += leitor.posicao() - contado;
                contado = leitor.posicao();
            }
        }
        lido += leitor.posicao() - contado;
    };
    std::vector<std::thread> outros;
    for (size_t p = 1; p < partes.size(); ++p)
        outros.emplace_back(lerParte, p);
    lerParte(0);
    for (std::thread& fio : outros)
        fio.join();

    recusas_.clear();
    guardados_.clear();
    tamanhos_.clear();
    linhas_ = 0;
    linhasRecusadas_ = 0;
    for (Parte& parte : partes) {
        recusas_.insert(recusas_.end(), parte.recusas.begin(), parte.recusas.end());
        guardados_ += parte.guardados;
        tamanhos_.insert(tamanhos_.end(), parte.tamanhos.begin(), parte.tamanhos.end());
        linhas_ += parte.linhas;
        linhasRecusadas_ += parte.recusadas;
    }
    conferido_ = !cancelado;
}

std::vector<Importacao::LinhaDaPrevia> Importacao::primeirasLinhas(int quantas) const
{
    std::vector<LinhaDaPrevia> primeiras;
    planilha::Leitor leitor(QStringView(texto_).mid(inicio_), separador_);
    QStringList campos;
    int numero = 0;
    const std::vector<int>& indices = incluidas_;
    while (int(primeiras.size()) < quantas && leitor.proxima(campos, numero)) {
        if (linhaVazia(campos))
            continue;
        LinhaDaPrevia linha;
        QStringList& textos = linha.textos;
        // A line of another number of columns is refused whole.
        const bool forma = campos.size() == qsizetype(colunas_.size());
        for (const int i : indices) {
            const Campo& campo = campos_[size_t(colunas_[size_t(i)].campo)];
            const QString escrito = campos.value(i);
            const ValorLido lido = planilha::lerValorDoArquivo(campo, escrito, numeros_);
            linha.recusados.push_back(!forma || !lido.recusa.isEmpty());
            if (!forma)
                textos.append(escrito);
            else if (!lido.recusa.isEmpty() || !lido.valor)
                textos.append(lido.recusa.isEmpty() ? QString() : escrito);
            else if (campo.tipo == TipoDeCampo::Data)
                textos.append(valores::textoDaData(*valores::dataIso(*lido.valor)));
            else if (campo.tipo == TipoDeCampo::Decimal)
                textos.append(
                    textoExibido(campo, decimalComCasas(*lido.valor, campo.casasDecimais)));
            else
                textos.append(textoExibido(campo, QString::fromUtf8(*lido.valor)));
        }
        primeiras.push_back(std::move(linha));
    }
    return primeiras;
}

int Importacao::gravar(Connection& conexao, const QString& tabela, std::atomic<qint64>& lido,
                       const std::atomic<bool>& cancelado)
{
    const std::vector<int>& indices = incluidas_;
    if (indices.empty())
        throw DbError(tr("Nenhuma coluna do arquivo corresponde a um campo do cadastro."));
    if (!conferido_) {
        std::atomic<qint64> relido = 0;
        conferir(relido, cancelado);
        if (cancelado)
            throw DbError(tr("A importação foi cancelada. Nada foi importado."));
    }
    QString colunas;
    for (const int i : indices)
        colunas += (colunas.isEmpty() ? QString() : QStringLiteral(", ")) +
                   quoteIdentifier(campos_[size_t(colunas_[size_t(i)].campo)].nome);
    const int porLinha = int(indices.size());
    const int porComando = std::max(1, std::min(kLinhasPorComando, kValoresPorComando / porLinha));
    const auto comandoDe = [&](int linhas) {
        const QString umaLinha = QLatin1Char('(') +
                                 QStringList(porLinha, QStringLiteral("?")).join(u',') +
                                 QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabela, colunas) +
               QStringList(linhas, umaLinha).join(u',');
    };
    const QString comandoCheio = comandoDe(porComando);

    const unsigned long fio = conexao.serverThreadId();
    const QString inicioServidor = inicioDoServidor(conexao);
    conexao.execute(QStringLiteral("START TRANSACTION"));
    // Every statement on this link, or none: a link the server closed is not replaced, since a
    // new one would commit each statement on its own.
    conexao.pinLink(true);
    const auto solta = qScopeGuard([&] { conexao.pinLink(false); });
    std::optional<quint64> primeiraChave;
    const int total = int(tamanhos_.size()) / porLinha;
    int gravadas = 0;
    const auto desfazer = [&] {
        try {
            conexao.execute(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
            // A link that broke ends its transaction on the server, which rolls it back.
        }
    };
    try {
        // The text of a full statement is read by the server once.
        const std::unique_ptr<Connection::Preparado> cheio =
            total >= porComando ? conexao.prepare(comandoCheio) : nullptr;
        std::vector<BoundValue> valores;
        qsizetype posicao = 0;
        size_t proximo = 0;
        while (gravadas < total) {
            if (cancelado)
                throw DbError(tr("A importação foi cancelada. Nada foi importado."));
            valores.clear();
            int linhas = 0;
            qsizetype bytes = 0;
            while (gravadas + linhas < total && linhas < porComando && bytes < kBytesPorComando) {
                for (int v = 0; v < porLinha; ++v) {
                    const int32_t tamanho = tamanhos_[proximo++];
                    if (tamanho < 0) {
                        valores.emplace_back();
                        continue;
                    }
                    valores.emplace_back(
                        QByteArray::fromRawData(guardados_.constData() + posicao, tamanho));
                    posicao += tamanho;
                    bytes += tamanho;
                }
                ++linhas;
            }
            if (linhas == porComando)
                cheio->execute(valores);
            else
                conexao.execute(comandoDe(linhas), valores);
            if (!primeiraChave)
                primeiraChave = conexao.lastInsertId();
            gravadas += linhas;
            lido = qint64(double(tamanho()) * gravadas / total);
        }
    } catch (const DbError& erro) {
        desfazer();
        if (cancelado)
            throw DbError(tr("A importação foi cancelada. Nada foi importado."));
        throw DbError(tr("A importação falhou. Nada foi importado."), erro.serverMessage(),
                      erro.serverCode(), erro.statement());
    }
    try {
        conexao.execute(QStringLiteral("COMMIT"));
    } catch (const DbError& erro) {
        if (!erro.connectionLost() || !primeiraChave)
            throw DbError(tr("A importação falhou. Nada foi importado."), erro.serverMessage(),
                          erro.serverCode(), erro.statement());
        // The server may have committed before the link broke: it is asked, never sent again.
        if (!foiGravado(conexao, tabela, fio, inicioServidor.toLatin1(), *primeiraChave))
            throw DbError(tr("A ligação com o banco de dados caiu. Nada foi importado."),
                          erro.serverMessage(), erro.serverCode());
    }
    return gravadas;
}

bool Importacao::foiGravado(Connection& conexao, const QString& tabela, unsigned long fio,
                            const QByteArray& inicioDoServidorAntes, quint64 chave)
{
    const QString incerto =
        tr("A ligação com o banco de dados caiu enquanto a importação era confirmada, e não foi "
           "possível saber se ela foi gravada. Confira o cadastro antes de importar o arquivo de "
           "novo.");
    try {
        conexao.pinLink(false);  // asking needs a link of its own
        conexao.close();
        const bool mesmaExecucao = qAbs(inicioDoServidor(conexao).toLongLong() -
                                        inicioDoServidorAntes.toLongLong()) <= kFolgaDoRelogio;
        // The thread that ran COMMIT ends once the server has committed or rolled back; after
        // a restart it is gone, and its number may be another user's.
        for (int esperado = 0; mesmaExecucao; esperado += 100) {
            const auto fios = conexao.select(
                QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = ?"),
                {QByteArray::number(qulonglong(fio))});
            if (fios.empty())
                break;
            if (esperado >= kEsperaPeloFioMs)
                throw DbError(incerto);
            QThread::msleep(100);
        }
        return !conexao
                    .select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                .arg(tabela, quoteIdentifier(colunaChave_)),
                            {QByteArray::number(chave)})
                    .empty();
    } catch (const DbError& erro) {
        throw DbError(incerto, erro.serverMessage(), erro.serverCode());
    }
}
