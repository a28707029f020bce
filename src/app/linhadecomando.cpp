#include "linhadecomando.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

bool responderLinhaDeComando(int argc, char** argv, int& codigo)
{
    if (argc <= 1)
        return false;
    QCoreApplication nucleo(argc, argv);  // no display is needed to answer
    QCoreApplication::setApplicationName(QStringLiteral("Tabelora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TABELORA_VERSAO));
    QTranslator traducao;
    if (traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducao);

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
    if (!opcoes.parse(QCoreApplication::arguments())) {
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
    return false;
}
