/*
 * Decides from the command line whether the program prints an answer and ends or goes on to its
 * windows. responderLinhaDeComando drops Qt's own options through semOpcoesDoQt and parses the
 * rest; false means that nothing was answered and the start continues. A temporary core
 * application serves the lookup of texts and is gone by the return, so that main can build the
 * real one: Qt allows one at a time.
 */
#include "linhadecomando.h"

#include "tabeloraapplication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace {

// Options that QApplication takes for itself (the platform, the style, X11 session restore...),
// with a value after them or without.
const QStringList kOpcoesDoQtComValor = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("style"),
    QStringLiteral("stylesheet"),      QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("geometry"),
    QStringLiteral("title"),           QStringLiteral("name"),
    QStringLiteral("visual"),          QStringLiteral("ncols"),
    QStringLiteral("qmljsdebugger")};
const QStringList kOpcoesDoQtSemValor = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                         QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                         QStringLiteral("sync"),    QStringLiteral("cmap")};

// The arguments without Qt's own options, which are left for QApplication.
QStringList semOpcoesDoQt(const QStringList& argumentos)
{
    QStringList restantes;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        QString nome = argumento;
        while (nome.startsWith(QLatin1Char('-')))
            nome.remove(0, 1);
        const bool temIgual = nome.contains(QLatin1Char('='));
        nome = nome.section(QLatin1Char('='), 0, 0);
        // Argument 0 is the program's own name and is kept whatever it looks like, so a list of
        // size 1 means that no argument was left.
        const bool opcao = i > 0 && argumento.startsWith(QLatin1Char('-'));
        if (opcao && kOpcoesDoQtComValor.contains(nome)) {
            // For "-platform xcb --help" the extra step skips "xcb" and only "--help" stays.
            // "--platform=xcb" carries its value, so a step there would swallow the argument after
            // it.
            if (!temIgual)
                ++i;  // the value follows
            continue;
        }
        // A flag written with a value, such as "--sync=1", is not taken for Qt's: it stays in the
        // list and the parser reports it as unknown.
        if (opcao && !temIgual && kOpcoesDoQtSemValor.contains(nome))
            continue;
        restantes.append(argumento);
    }
    return restantes;
}

}  // namespace

bool responderLinhaDeComando(int argc, char** argv, int& codigo)
{
    if (argc <= 1)
        return false;
    QCoreApplication nucleo(argc, argv);  // no display is needed to answer
    QCoreApplication::setApplicationName(QStringLiteral("Tabelora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TABELORA_VERSAO));
    // Declared after `nucleo` so that they are destroyed before it. They must be installed before
    // the texts below are built, because translate looks each one up at the moment of the call.
    QTranslator doPrograma, doQt;
    instalarIdioma(idiomaSalvo(), doPrograma, doQt);

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QCoreApplication::translate(
        "LinhaDeComando", "Tabelora: cadastros simples num banco de dados MySQL/MariaDB."));
    const QCommandLineOption ajuda(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("LinhaDeComando", "Mostra esta ajuda e termina."));
    const QCommandLineOption versao(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("LinhaDeComando",
                                    "Mostra a versão e a data da compilação e termina."));
    opcoes.addOption(ajuda);
    opcoes.addOption(versao);
    const QStringList argumentos = semOpcoesDoQt(QCoreApplication::arguments());
    if (argumentos.size() <= 1)
        return false;
    // parse only reports a failure, where process would end the program by itself; the exit code
    // is thus left to main.
    if (!opcoes.parse(argumentos)) {
        std::fprintf(stderr, "%s\n", qPrintable(opcoes.errorText()));
        codigo = 1;
        return true;
    }
    codigo = 0;
    if (opcoes.isSet(ajuda)) {
        std::printf("%s", qPrintable(opcoes.helpText()));
        return true;
    }
    if (opcoes.isSet(versao)) {
        std::printf("%s\n",
                    qPrintable(QCoreApplication::translate("LinhaDeComando",
                                                           "Tabelora %1, compilação de %2")
                                   .arg(QStringLiteral(TABELORA_VERSAO), kDataDaCompilacao)));
        return true;
    }
    // Reached when only plain arguments remain, such as a file name: they parse without error and
    // do not stop the normal start.
    return false;
}
