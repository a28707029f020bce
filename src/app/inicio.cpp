#include "inicio.h"

#include "bancoparticular.h"
#include "codigosdoservidor.h"
#include "cofredesenhas.h"
#include "copiasautomaticas.h"
#include "dberror.h"
#include "dialogodeconflito.h"
#include "espera.h"
#include "esperadobanco.h"
#include "guarda.h"
#include "instanceguard.h"
#include "mensagens.h"
#include "pastadecopias.h"
#include "relatoriodeerros.h"
#include "restauracao.h"
#include "tabeloraapplication.h"
#include "tdmdados.h"
#include "tfrmimpressao.h"
#include "tfrmprincipal.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <cerrno>
#include <memory>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Inicio)
};

QString comPontoSeFaltar(const QString& texto)
{
    return texto.endsWith(QLatin1Char('.')) ? texto : texto + QLatin1Char('.');
}

// The objects that live for the whole run, destroyed in the reverse order of their creation.
struct ObjetosDaExecucao {
    std::unique_ptr<TFrmPrincipal> principal;
    std::unique_ptr<BancoParticular> banco;  // ends after the connection to it
    EsperaDoBanco espera;                    // where the server is waited for
    std::unique_ptr<TDmDados> dados;
    std::unique_ptr<CopiasAutomaticas> copias;
    std::unique_ptr<TFrmImpressao> impressao;

    ~ObjetosDaExecucao()
    {
        FrmImpressao = nullptr;
        DmDados = nullptr;
        FrmPrincipal = nullptr;
    }
};

// The small window of a first start, while the private database's folder is made.
void mostrarPreparacao(std::unique_ptr<QProgressDialog>& janela, bool preparando)
{
    if (!preparando) {
        janela.reset();
        return;
    }
    janela = std::make_unique<QProgressDialog>(Textos::tr("Preparando o banco de dados…"),
                                               QString(), 0, 0);
    janela->setWindowTitle(QStringLiteral("Tabelora"));
    janela->setMinimumDuration(0);
    janela->setCancelButton(nullptr);
    janela->setMinimumWidth(360);
    janela->show();
}

// Nothing listens where the client library looked: no socket file, or one that nobody answers
// on (over TCP, a refused connection). Any other failure means that a server is there.
bool servidorAusente(const DbError& erro)
{
    if (!semServidor(erro))
        return false;
    // The library ends these messages with the system's error number in parentheses.
    static const QRegularExpression numero(QStringLiteral("\\((\\d+)\\)$"));
    const QRegularExpressionMatch achado = numero.match(erro.serverMessage().trimmed());
    const int sistema = achado.hasMatch() ? achado.captured(1).toInt() : 0;
    return sistema == ENOENT || sistema == ECONNREFUSED;
}

// The default server is there and said no: switching to an empty private database would hide
// the user's cadastros, so the user is told why and where to say which server to use.
DbError recusaDoServidorPadrao(const DbError& erro)
{
    const QString motivo =
        comPontoSeFaltar(erro.serverMessage().isEmpty() ? erro.userText() : erro.serverMessage());
    const QString oQueFazer =
        erro.serverCode() == codigo::kBancoDesconhecido
            ? Textos::tr(
                  "Crie nele o banco de dados tabelora, ou indique outro servidor no arquivo de "
                  "configurações %1 (seção [banco]).")
            : Textos::tr(
                  "Indique o usuário, a senha ou outro servidor no arquivo de configurações %1 "
                  "(seção [banco]).");
    return DbError(
        Textos::tr("O servidor de banco de dados local respondeu, mas recusou a conexão: "
                   "%1")
                .arg(motivo) +
            QLatin1Char('\n') + oQueFazer.arg(Configuracao::arquivo()),
        {}, erro.serverCode());
}

// What a restore cut short left beside the cadastros goes before the list shows them. A
// failure here is no reason not to start.
void limparRestauracao(ObjetosDaExecucao& objetos)
{
    try {
        aguardarNoBanco(
            &objetos.espera, objetos.dados->Conexao,
            [&] { limparRestauracaoInterrompida(objetos.dados->Conexao); },
            Textos::tr("Cancelado."));
    } catch (const DbError& erro) {
        qWarning("%s", qPrintable(textoParaOUsuario(erro)));
    }
}

// On a new computer, the program's private database starts empty: when the desktop's
// documents folder holds copies (brought from the old one), restoring one is offered.
void oferecerRestauracao(TFrmPrincipal& principal, TDmDados& dados, Mensagens& mensagens)
{
    const QList<CopiaNaPasta> copias = PastaDeCopias(PastaDeCopias::padrao()).listar();
    const auto legivel = std::find_if(copias.cbegin(), copias.cend(),
                                      [](const CopiaNaPasta& c) { return c.resumo.has_value(); });
    if (legivel == copias.cend() || !dados.Cadastros.nomes().isEmpty())
        return;
    const QLocale local;
    if (mensagens.dialogo(
            &principal,
            Textos::tr("Este computador ainda não tem cadastros, e há cópias de segurança do "
                       "Tabelora na pasta %1. A mais recente é de %2, com %3 cadastros e %4 "
                       "registros.\n\nRestaurar uma cópia de segurança?")
                .arg(QDir::toNativeSeparators(PastaDeCopias::padrao()),
                     local.toString(legivel->nome.quando, QLocale::ShortFormat),
                     local.toString(legivel->resumo->tabelas.size()),
                     local.toString(legivel->resumo->registros())),
            Mensagens::Tipo::Confirmacao, Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim)
        principal.mostrarCopias();
}

void criar(ObjetosDaExecucao& objetos, const Configuracao& configuracao, Mensagens& mensagens)
{
    objetos.principal = std::make_unique<TFrmPrincipal>(configuracao.editora, mensagens);
    FrmPrincipal = objetos.principal.get();
    objetos.dados = abrirDados(configuracao, objetos.banco, &objetos.espera);
    DmDados = objetos.dados.get();
    DmDados->Tabela.setResolvedorDeConflito(DialogoDeConflito::resolvedor());
    objetos.principal->setDados(DmDados);
    objetos.principal->setTrocaDeServidor([&objetos](const Configuracao& nova) {
        objetos.dados->trocarServidor(servidorDosDados(nova, objetos.banco, &objetos.espera));
    });
    // "Uso em Rede" may move the program off its private database, or back.
    const auto particular = [&objetos] {
        return objetos.banco &&
               objetos.dados->Conexao.settings().socket == objetos.banco->soquete() &&
               objetos.dados->Conexao.settings().host.isEmpty();
    };
    objetos.principal->setParticular(particular);
    objetos.copias = std::make_unique<CopiasAutomaticas>(DmDados->Conexao, particular, mensagens);
    limparRestauracao(objetos);
    objetos.impressao = std::make_unique<TFrmImpressao>(
        DmDados->TblDados, configuracao.editora.site, mensagens, objetos.principal.get());
    FrmImpressao = objetos.impressao.get();
    objetos.principal->mostrarLegendaCompleta();
}

// Runs `abrir` with the configured or default server's settings; when nothing is configured
// and the default server is absent, with the private server's, started into `banco` unless it
// already was in this run.
template <typename Abrir>
auto noServidorDosDados(const Configuracao& configuracao, std::unique_ptr<BancoParticular>& banco,
                        Abrir abrir)
{
    try {
        return abrir(configuracao.banco);
    } catch (const DbError& erro) {
        if (configuracao.bancoConfigurado)
            throw;  // the user's server is down: that is what they must be told
        if (!servidorAusente(erro))
            throw recusaDoServidorPadrao(erro);
    }
    if (!banco)
        banco = std::make_unique<BancoParticular>();
    std::unique_ptr<QProgressDialog> janela;
    return abrir(banco->iniciar([&](bool preparando) { mostrarPreparacao(janela, preparando); }));
}

}  // namespace

std::unique_ptr<TDmDados> abrirDados(const Configuracao& configuracao,
                                     std::unique_ptr<BancoParticular>& banco, Espera* espera)
{
    return noServidorDosDados(configuracao, banco, [espera](const ConnectionSettings& servidor) {
        return std::make_unique<TDmDados>(servidor, espera);
    });
}

ConnectionSettings servidorDosDados(const Configuracao& configuracao,
                                    std::unique_ptr<BancoParticular>& banco, Espera* espera)
{
    return noServidorDosDados(configuracao, banco, [espera](const ConnectionSettings& servidor) {
        Connection teste(servidor);
        std::atomic<bool> cancelado = false;
        aguardarNoBanco(
            espera, teste, [&] { teste.open(); }, cancelado);
        return servidor;
    });
}

QString textoDoErroFatal(const std::exception& erro, const QString& executavel)
{
    const QString programa = QFileInfo(executavel).fileName();
    if (const auto* doBanco = dynamic_cast<const DbError*>(&erro)) {
        registrarComando(*doBanco);
        // A link refused for its safety says what to change, beside the library's words.
        const QString mensagem =
            doBanco->serverMessage().isEmpty() ? doBanco->userText()
            : recusaPorSeguranca(*doBanco)
                ? doBanco->userText() + QLatin1Char('\n') + doBanco->serverMessage()
                : doBanco->serverMessage();
        QString texto = Textos::tr("Erro de banco de dados no programa %1.").arg(programa) +
                        QLatin1Char('\n') + comPontoSeFaltar(mensagem);
        if (const auto* particular = dynamic_cast<const ErroDoBancoParticular*>(&erro);
            particular && !particular->registroRecente().isEmpty())
            texto += QLatin1String("\n\n") + Textos::tr("Últimas linhas do registro do servidor:") +
                     QLatin1Char('\n') + particular->registroRecente();
        return texto;
    }
    return Textos::tr("Erro no programa %1.").arg(programa) + QLatin1Char('\n') +
           comPontoSeFaltar(QString::fromUtf8(erro.what()));
}

int executarTabelora(TabeloraApplication& app, const Configuracao& configuracao,
                     const QString& arquivoDeTrava)
{
    const auto recusar = [&app] {
        app.mensagens().caixa(nullptr, Textos::tr("Atenção! O software já está em execução!"),
                              Textos::tr("Atenção"), Mensagens::Icone::Informacao);
        return 0;
    };
    const InstanceGuard trava(arquivoDeTrava);
    if (trava.anotherCopyRuns())
        return recusar();

    if (configuracao.senhaExposta) {
        Configuracao::reservarArquivo();
        app.mensagens().dialogo(
            nullptr,
            Textos::tr("O arquivo de configurações %1 guarda a senha do banco de dados e podia ser "
                       "lido por outros usuários deste computador. Agora só o seu usuário pode "
                       "lê-lo; se alguém mais usa este computador, troque a senha.")
                .arg(Configuracao::arquivo()),
            Mensagens::Tipo::Aviso, Mensagens::Ok);
    }
    Configuracao comSenha = configuracao;
    if (comSenha.senhaNoCofre) {
        CofreDoDesktop cofre;
        if (const std::optional<QString> senha = cofre.ler())
            comSenha.banco.password = *senha;
    }
    ObjetosDaExecucao objetos;
    try {
        criar(objetos, comSenha, app.mensagens());
    } catch (const PastaEmUso&) {
        return recusar();  // a copy on another display works on the same private data
    } catch (const std::exception& erro) {
        app.mensagens().caixa(nullptr, textoDoErroFatal(erro, app.applicationFilePath()),
                              QStringLiteral("Application Error"), Mensagens::Icone::Pare);
        return 1;
    }
    objetos.principal->show();
    if (objetos.banco && objetos.banco->preparadoAgora())
        QTimer::singleShot(0, objetos.principal.get(), [&objetos, &app] {
            executarGuardado(
                [&] { oferecerRestauracao(*objetos.principal, *objetos.dados, app.mensagens()); });
        });
    const int codigo = app.exec();
    objetos.copias->aoEncerrar();
    return codigo;
}
