#include "tabeloraapplication.h"

#include "configuracao.h"

#include <QIcon>
#include <QLibraryInfo>
#include <exception>

namespace {

const QString kChaveDoIdioma = QStringLiteral("idioma");
const QString kIngles = QStringLiteral("en");

}  // namespace

void TabeloraApplication::prepararAmbiente()
{
    // The advertising panel's web view shares OpenGL contexts with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvalen"));
    QCoreApplication::setApplicationName(QStringLiteral("Tabelora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TABELORA_VERSAO));
}

// The icon lives in this static library; nothing else would pull it in.
static void carregarIcone()
{
    Q_INIT_RESOURCE(icones);
}

TabeloraApplication::TabeloraApplication(int& argc, char** argv)
    : QApplication(argc, argv), relatorio_(naTela_, tituloDaAplicacao(applicationFilePath()))
{
    carregarIcone();
    // Every window carries the program's icon, and task bars group them under its desktop entry.
    setWindowIcon(QIcon(QStringLiteral(":/icones/tabelora.svg")));
    setDesktopFileName(QStringLiteral("example.orvalen.Tabelora"));
    // Numbers, dates and times follow the Brazilian conventions the program speaks in.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setIdioma(idiomaSalvo());
}

void TabeloraApplication::setMensagens(Mensagens& mensagens)
{
    mensagens_ = &mensagens;
    relatorio_.setMensagens(mensagens);
}

bool TabeloraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ++excecoesSemGuarda_;
        const QString texto = textoParaOUsuario(error);
        qWarning("Erro fora da guarda de um manipulador: %s", qPrintable(texto));
        relatorio_.relatar(texto);
    } catch (...) {
        ++excecoesSemGuarda_;
        qWarning("Erro fora da guarda de um manipulador");
        relatorio_.relatar(tr("Ocorreu um erro inesperado"));
    }
    return false;
}

QString instalarIdioma(const QString& idioma, QTranslator& doPrograma, QTranslator& doQt)
{
    QCoreApplication::removeTranslator(&doPrograma);
    QCoreApplication::removeTranslator(&doQt);
    const bool ingles = idioma == kIngles;
    if (ingles && doPrograma.load(QStringLiteral(":/traducoes/tabelora_en.qm")))
        QCoreApplication::installTranslator(&doPrograma);
    // Qt's own dialogs and buttons in the same language.
    const QLocale local = ingles ? QLocale(QLocale::English, QLocale::UnitedStates)
                                 : QLocale(QLocale::Portuguese, QLocale::Brazil);
    if (doQt.load(local, QStringLiteral("qt"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&doQt);
    return ingles ? kIngles : QStringLiteral("pt_BR");
}

QString idiomaSalvo()
{
    return Configuracao::preferencia(kChaveDoIdioma);
}

void TabeloraApplication::setIdioma(const QString& idioma)
{
    idioma_ = instalarIdioma(idioma, traducao_, traducaoDoQt_);
}

void TabeloraApplication::salvarIdioma(const QString& idioma)
{
    setIdioma(idioma);
    Configuracao::salvarPreferencia(kChaveDoIdioma, idioma_);
}
