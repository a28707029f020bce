#include "copiadobanco.h"

#include "codigosdoservidor.h"
#include "comandosdacopia.h"
#include "compressao.h"
#include "connection.h"
#include "dberror.h"
#include "espera.h"
#include "identificador.h"
#include "ligacaopropria.h"
#include "membrosgzip.h"
#include "pastadecopias.h"
#include "restauracao.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <map>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(CopiaDoBanco)
};

// A statement of many rows stops growing here: as the dump tool does, so that any client can
// send it back within the server's default packet limit.
constexpr qsizetype kTamanhoDoComando = 1 << 20;

// A table as the copy reads it.
struct TabelaACopiar {
    QString nome;
    bool comHistorico = false;
    qint64 linhasPrevistas = 0;
    QString criacao;
    QStringList colunas;   // every column that holds a value of its own
    QStringList leituras;  // what is read of each
    QList<FormaDoValor> formas;
    QStringList periodo;  // with history: the columns of the period, in the table's names
};

// The file being written, where no other file was: it is made for this copy alone, readable
// by its owner only (it holds every record).
class ArquivoNovo {
public:
    ArquivoNovo(const QString& caminho, const PastaDeCopias& pasta)
        : caminho_(caminho), pasta_(pasta)
    {
        fd_ = ::open(QFile::encodeName(caminho).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw pasta_.erroAoGravar(errno);
    }
    ~ArquivoNovo()
    {
        fechar();
        if (!guardar_)
            QFile::remove(caminho_);
    }
    ArquivoNovo(const ArquivoNovo&) = delete;
    ArquivoNovo& operator=(const ArquivoNovo&) = delete;

    void gravar(QByteArrayView bytes)
    {
        for (qsizetype feito = 0; feito < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + feito, size_t(bytes.size() - feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw pasta_.erroAoGravar(n < 0 ? errno : ENOSPC);
            feito += n;
        }
        tamanho_ += bytes.size();
    }
    // On the disk, and no longer in the memory: what is read back then comes from the disk.
    void assentar()
    {
        if (::fsync(fd_) != 0)
            throw pasta_.erroAoGravar(errno);
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
        // A network folder may say only now that the data did not get there.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0)
            throw pasta_.erroAoGravar(errno);
    }
    void guardar() { guardar_ = true; }
    qint64 tamanho() const { return tamanho_; }

private:
    void fechar()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    QString caminho_;
    const PastaDeCopias& pasta_;
    int fd_ = -1;
    qint64 tamanho_ = 0;
    bool guardar_ = false;
};

QString texto(const BoundValue& valor)
{
    return valor ? QString::fromUtf8(*valor) : QString();
}

// The tables of the database, with what the copy needs of each, as they stand in the snapshot.
QList<TabelaACopiar> lerTabelas(Connection& ligacao)
{
    QList<TabelaACopiar> tabelas;
    for (const BoundRow& linha :
         ligacao.select(QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE, TABLE_ROWS FROM "
                                       "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_TYPE IN ('BASE TABLE', 'SYSTEM VERSIONED') "
                                       "ORDER BY TABLE_NAME"),
                        {})) {
        // A table a restore is building, or set aside, is no cadastro of the database.
        if (ehDaRestauracao(texto(linha[0])))
            continue;
        TabelaACopiar tabela;
        tabela.nome = texto(linha[0]);
        tabela.comHistorico = texto(linha[1]) == QLatin1String("SYSTEM VERSIONED");
        tabela.linhasPrevistas = texto(linha[2]).toLongLong();
        tabelas.append(tabela);
    }
    for (TabelaACopiar& tabela : tabelas) {
        for (const BoundRow& coluna : ligacao.select(
                 QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, IS_GENERATED, "
                                "GENERATION_EXPRESSION FROM information_schema.COLUMNS WHERE "
                                "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY "
                                "ORDINAL_POSITION"),
                 {tabela.nome.toUtf8()})) {
            const QString expressao = texto(coluna[3]);
            if (expressao == QLatin1String("ROW START") || expressao == QLatin1String("ROW END"))
                tabela.periodo.append(texto(coluna[0]));
            else if (texto(coluna[2]) != QLatin1String("ALWAYS")) {  // the server computes it
                tabela.colunas.append(texto(coluna[0]));
                tabela.leituras.append(expressaoDeLeitura(texto(coluna[0]), texto(coluna[1])));
                tabela.formas.append(formaDoValor(texto(coluna[1])));
            }
        }
        // A period of the server's own making has hidden columns of these names.
        if (tabela.comHistorico && tabela.periodo.isEmpty())
            tabela.periodo = {QStringLiteral("ROW_START"), QStringLiteral("ROW_END")};
        ResultSet criacao =
            ligacao.query(QStringLiteral("SHOW CREATE TABLE ") + quoteIdentifier(tabela.nome));
        if (criacao.next())
            tabela.criacao = criacao.text(1);
    }
    return tabelas;
}

CopiaCancelada cancelada()
{
    return CopiaCancelada(Textos::tr("Cancelado. A cópia de segurança não foi feita."));
}

// What the server's answer means for a copy.
DbError erroDaCopia(const DbError& erro)
{
    if (erro.serverCode() == codigo::kDefinicaoMudou)
        return DbError(Textos::tr("A cópia de segurança não foi feita: um cadastro foi alterado "
                                  "enquanto ela era feita. Tente de novo."),
                       erro.serverMessage(), erro.serverCode(), erro.statement());
    if (erro.serverCode() == codigo::kSemPermissao)
        return DbError(Textos::tr("A cópia de segurança não foi feita: seu usuário no servidor não "
                                  "pode ler todos os cadastros."),
                       erro.serverMessage(), erro.serverCode(), erro.statement());
    return DbError(
        Textos::tr("A cópia de segurança não foi feita.") + QLatin1Char('\n') + erro.userText(),
        erro.serverMessage(), erro.serverCode(), erro.statement());
}

// Writes the copy's members, in order, counting the bytes and summing them.
class Escrita {
public:
    explicit Escrita(ArquivoNovo& arquivo) : arquivo_(arquivo) {}

    void gravar(const QByteArray& membro, bool somar = true)
    {
        arquivo_.gravar(membro);
        if (somar)
            soma_.addData(membro);
    }
    qint64 posicao() const { return arquivo_.tamanho(); }
    QByteArray soma() const { return soma_.result(); }

private:
    ArquivoNovo& arquivo_;
    QCryptographicHash soma_{QCryptographicHash::Sha256};
};

// Reads every table in the snapshot and hands its text on, block by block; the blocks that
// start a table are noted, so that the table's part of the file is known once written.
class LeituraDasTabelas {
public:
    LeituraDasTabelas(Connection& ligacao, CompressaoEmParalelo& compressao,
                      const std::function<void(const AvancoDaCopia&)>& aoAvancar,
                      const std::atomic<bool>* cancelado)
        : ligacao_(ligacao), compressao_(compressao), aoAvancar_(aoAvancar), cancelado_(cancelado)
    {
    }

    void ler(const QList<TabelaACopiar>& tabelas, QList<TabelaNaCopia>& copiadas,
             std::map<quint64, int>& blocoQueInicia)
    {
        avanco_.tabelas = int(tabelas.size());
        for (const TabelaACopiar& tabela : tabelas)
            avanco_.linhasPrevistas += tabela.linhasPrevistas;
        bloco_ = inicioDoArquivo();
        for (int i = 0; i < tabelas.size(); ++i) {
            entregar();  // each table starts a member
            blocoQueInicia[blocos_] = i;
            avanco_.tabela = i;
            copiadas.append(lerTabela(tabelas[i]));
        }
        entregar();
    }

private:
    TabelaNaCopia lerTabela(const TabelaACopiar& tabela)
    {
        if (aoAvancar_)
            aoAvancar_(avanco_);
        bloco_ += comandoExcluirSeExistir(tabela.nome).toUtf8() + ";\n";
        bloco_ += tabela.criacao.toUtf8() + ";\n";
        QStringList colunas = tabela.colunas;
        QList<FormaDoValor> formas = tabela.formas;
        if (tabela.comHistorico) {
            colunas += tabela.periodo;
            for (qsizetype i = 0; i < tabela.periodo.size(); ++i)
                formas.append(FormaDoValor::Texto);
        }
        const QByteArray insercao = inicioDaInsercao(tabela.nome, colunas);
        TabelaNaCopia copiada{tabela.nome, 0, tabela.comHistorico, 0, 0, 0};
        qint64 linhas = 0;
        {
            ResultSet leitura = ligacao_.query(comandoLerTabela(
                tabela.nome, tabela.leituras, tabela.comHistorico, tabela.periodo));
            bool noComando = false;
            while (leitura.next()) {
                bloco_.append(noComando ? "," : insercao);
                noComando = true;
                bloco_.append('(');
                for (int c = 0; c < leitura.columnCount(); ++c) {
                    if (c > 0)
                        bloco_.append(',');
                    if (leitura.isNull(c))
                        bloco_.append("NULL");
                    else
                        acrescentarValor(bloco_, formas[c], leitura.bytes(c));
                }
                bloco_.append(')');
                ++linhas;
                if (bloco_.size() >= kTamanhoDoComando) {
                    bloco_.append(";\n");
                    noComando = false;
                    avanco_.linhas += linhas - contadas_;
                    contadas_ = linhas;
                    entregar();
                    if (cancelado_ && *cancelado_)
                        throw cancelada();
                    if (aoAvancar_)
                        aoAvancar_(avanco_);
                }
            }
            if (noComando)
                bloco_.append(";\n");
        }
        avanco_.linhas += linhas - contadas_;
        contadas_ = 0;
        copiada.registros = linhas;
        if (tabela.comHistorico) {
            ResultSet atuais = ligacao_.query(QStringLiteral("SELECT COUNT(*) FROM ") +
                                              quoteIdentifier(tabela.nome));
            copiada.registros = atuais.next() ? atuais.text(0).toLongLong() : 0;
            copiada.historico = linhas - copiada.registros;
        }
        return copiada;
    }

    void entregar()
    {
        if (bloco_.isEmpty())
            return;
        compressao_.acrescentar(std::exchange(bloco_, {}));
        bloco_.reserve(kTamanhoDoComando + (kTamanhoDoComando >> 2));
        ++blocos_;
    }

    Connection& ligacao_;
    CompressaoEmParalelo& compressao_;
    const std::function<void(const AvancoDaCopia&)>& aoAvancar_;
    const std::atomic<bool>* cancelado_;
    AvancoDaCopia avanco_;
    QByteArray bloco_;
    quint64 blocos_ = 0;   // the blocks handed on
    qint64 contadas_ = 0;  // the rows of the table already told
};

// The file's name for `quando`, numbered after every copy of that second the folder has (or
// is writing): a later copy always comes after, even once an earlier one of the second is gone.
QString nomeLivre(const QDir& pasta, QDateTime quando, TipoDeCopia tipo)
{
    quando.setTime(QTime(quando.time().hour(), quando.time().minute(), quando.time().second()));
    int numero = 1;
    for (const QString& arquivo : pasta.entryList(QDir::Files | QDir::Hidden)) {
        const QString final = nomeAoTerminar(arquivo);
        const QString nome = final.isEmpty() ? arquivo : final;
        if (const std::optional<NomeDeCopia> outra = lerNomeDoArquivo(nome);
            outra && outra->quando == quando)
            numero = std::max(numero, outra->numero + 1);
    }
    return nomeDoArquivo({quando, tipo, numero});
}

}  // namespace

CopiaFeita copiarBanco(Connection& ligacao, const PastaDeCopias& pasta, TipoDeCopia tipo,
                       const QDateTime& quando,
                       const std::function<void(const AvancoDaCopia&)>& aoAvancar,
                       const std::atomic<bool>* cancelado)
{
    pasta.exigirGravavel(pasta.tamanhoDaUltima());
    const QDir diretorio(pasta.caminho());
    QString nome = nomeLivre(diretorio, quando, tipo);
    ArquivoNovo arquivo(diretorio.filePath(nomeEnquantoGrava(nome)), pasta);
    Escrita escrita(arquivo);
    ResumoDaCopia resumo;
    resumo.feita = QDateTime::currentDateTimeUtc();
    resumo.tipo = tipo;
    try {
        ligacao.open();
        // Every statement of the copy on the one snapshot: a link lost meanwhile is not
        // replaced by a new one, which would read another moment.
        ligacao.pinLink(true);
        const auto soltar = qScopeGuard([&] { ligacao.pinLink(false); });
        ligacao.execute(comandoDaSessao());
        ligacao.execute(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        ligacao.execute(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"));
        resumo.servidor = texto(ligacao.select(QStringLiteral("SELECT VERSION()"), {})[0][0]);
        const QList<TabelaACopiar> tabelas = lerTabelas(ligacao);

        std::map<quint64, int> blocoQueInicia;
        std::map<int, qint64> inicioDaTabela;
        quint64 entregues = 0;
        CompressaoEmParalelo compressao([&](const QByteArray& membro) {
            if (const auto inicia = blocoQueInicia.find(entregues); inicia != blocoQueInicia.end())
                inicioDaTabela[inicia->second] = escrita.posicao();
            ++entregues;
            escrita.gravar(membro);
        });
        LeituraDasTabelas leitura(ligacao, compressao, aoAvancar, cancelado);
        leitura.ler(tabelas, resumo.tabelas, blocoQueInicia);
        compressao.terminar();
        ligacao.execute(QStringLiteral("COMMIT"));  // nothing more is read: the tables go free
        for (auto [tabela, inicio] : inicioDaTabela)
            resumo.tabelas[tabela].inicio = inicio;
    } catch (const DbError& erro) {
        if (cancelado && *cancelado)
            throw cancelada();
        if (erro.serverCode() == 0)
            throw;  // the file's own failure, already in the user's words
        throw erroDaCopia(erro);
    }
    const qint64 inicioDoResumo = escrita.posicao();
    for (qsizetype i = 0; i < resumo.tabelas.size(); ++i)
        resumo.tabelas[i].fim =
            i + 1 < resumo.tabelas.size() ? resumo.tabelas[i + 1].inicio : inicioDoResumo;
    escrita.gravar(membroComprimido(resumoEmTexto(resumo)));
    escrita.gravar(membroFinal(escrita.soma(), inicioDoResumo), false);
    arquivo.assentar();

    const ResumoDaCopia lido =
        conferirCopia(diretorio.filePath(nomeEnquantoGrava(nome)), nullptr, cancelado);
    if (lido.tabelas.size() != resumo.tabelas.size())
        throw DbError(
            Textos::tr("A cópia de segurança não foi feita: o que foi gravado na pasta %1 "
                       "não confere com o que foi lido do banco de dados.")
                .arg(QDir::toNativeSeparators(pasta.caminho())));
    // Another copy may have taken the name meanwhile (another computer, the same folder): the
    // next free one then. An existing copy is never replaced.
    const QString parcial = diretorio.filePath(nomeEnquantoGrava(nome));
    while (!QFile::rename(parcial, diretorio.filePath(nome))) {
        if (!QFileInfo::exists(diretorio.filePath(nome)))
            throw pasta.erroAoGravar(EIO);
        nome = nomeLivre(diretorio, lerNomeDoArquivo(nome)->quando, tipo);
    }
    arquivo.guardar();
    // The new name on the disk as well as the file.
    if (const int fd = ::open(QFile::encodeName(pasta.caminho()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return {diretorio.filePath(nome), resumo, arquivo.tamanho()};
}

CopiaFeita fazerCopia(Connection& principal, const PastaDeCopias& pasta, TipoDeCopia tipo,
                      Espera* espera, std::atomic<qint64>* porMil)
{
    LigacaoPropria ligacao(principal);
    std::atomic<bool> cancelado = false;
    CopiaFeita feita;
    const QDateTime agora = QDateTime::currentDateTime();
    ligacao.aguardar(
        espera,
        [&] {
            feita = copiarBanco(
                ligacao.conexao(), pasta, tipo, agora,
                [&](const AvancoDaCopia& a) {
                    if (porMil && a.linhasPrevistas > 0)
                        *porMil = std::min<qint64>(950, a.linhas * 950 / a.linhasPrevistas);
                },
                &cancelado);
        },
        cancelado);
    if (porMil)
        *porMil = 1000;
    return feita;
}

QString motivoParaNaoCopiar(Connection& ligacao)
{
    // A user allowed to read some tables only sees no other: the copy would hold those alone.
    const std::vector<BoundRow> leitura = ligacao.select(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES "
                       "WHERE PRIVILEGE_TYPE = 'SELECT') + (SELECT COUNT(*) FROM "
                       "information_schema.SCHEMA_PRIVILEGES WHERE PRIVILEGE_TYPE = "
                       "'SELECT' AND TABLE_SCHEMA = DATABASE())"),
        {});
    if (texto(leitura[0][0]).toLongLong() > 0)
        return {};
    return Textos::tr(
        "Seu usuário no servidor não pode ler todos os cadastros, e por isso não "
        "pode fazer cópias de segurança deles. Peça ao administrador do servidor "
        "a permissão SELECT em todo o banco de dados tabelora.");
}
