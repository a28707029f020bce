// Measures a copy of the database and its restore on a large cadastro against the server's own
// tools in the same run: the dump tool piped through gzip, and its dump loaded by the client.
// Prints name seconds baseline_seconds ratio for each, then how long the progress went without
// a word at most and the sizes of the two files.

#include "configuracao.h"
#include "connection.h"
#include "copiadobanco.h"
#include "medicao.h"
#include "pastadecopias.h"
#include "restauracao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each round times the server's tool and then the program's own work, so a passing load on the
// server tends to fall on both.
constexpr int kRodadas = 3;

// A shell pipeline of the server's tools; the settings go in arguments, the password being
// empty.
void rodar(const QString& comando)
{
    QProcess shell;
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without pipefail the exit code would be that of the last command alone: a failed
    // mariadb-dump whose gzip still ended well would pass as a very fast baseline.
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), comando});
    // The wait has no time limit, as a large register may take minutes. It also returns false when
    // bash can't be started.
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        std::fprintf(stderr, "falhou: %s\n", qPrintable(comando));
        std::exit(1);
    }
}

// The longest time between two words of progress.
class Silencio {
public:
    // Only the clock and the last mark start again; maior_ is kept, so the result is the longest
    // gap over all the rounds.
    void comecar()
    {
        relogio_.start();
        ultimo_ = 0;
    }
    void avancou()
    {
        // With words at 0.2 s and 0.9 s and the end at 1.0 s, the gaps are 0.2, 0.7 and 0.1, and
        // maior_ holds 0.7 s.
        const qint64 agora = relogio_.nsecsElapsed();
        maior_ = std::max(maior_, agora - ultimo_);
        ultimo_ = agora;
    }
    // The end counts as a word, so that silence after the last progress, or a run that reported
    // none, is measured too.
    void terminar() { avancou(); }
    double maiorEmSegundos() const { return maior_ / 1e9; }

private:
    QElapsedTimer relogio_;
    qint64 ultimo_ = 0;
    qint64 maior_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const ConnectionSettings servidor = Configuracao::carregar().banco;
    // The client tools accept --no-defaults only as their first option, so this text must come
    // right after the program's name.
    const QString cliente =
        QStringLiteral("--no-defaults --socket='%1' -u'%2'").arg(servidor.socket, servidor.user);
    Connection conexao(servidor);
    std::fprintf(stderr, "Criando %d registros para as cópias...\n", linhas);
    // Every table listed goes, not only Bench: the configured database must be one whose data can
    // be lost.
    for (const QString& tabela : conexao.tableNames())
        conexao.execute(QStringLiteral("DROP TABLE `%1`").arg(tabela));
    conexao.execute(QStringLiteral(
        "CREATE TABLE Bench (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(255), Idade "
        "INT, Valor DECIMAL(18,2), Nascimento DATE, Entrada TIME) ENGINE=InnoDB"));
    // The values come from seq alone, so each run gets the same rows: seq 12 gives 'Beatriz
    // Guimarães 12', 12, 950.28, 1940-01-13 and 00:00:12. The space after each % keeps arg() from
    // taking the modulo for a place marker.
    conexao.execute(
        QStringLiteral("INSERT INTO Bench (Nome, Idade, Valor, Nascimento, Entrada) SELECT "
                       "CONCAT(ELT(1 + seq % 10, 'João', 'Maria', 'Beatriz', 'Conceição', "
                       "'Sebastião', 'Márcia', 'Antônio', 'Luís', 'Inês', 'Gonçalo'), ' ', "
                       "ELT(1 + (seq * 7) % 15, 'Araújo', 'Simões', 'Gonçalves', 'Magalhães', "
                       "'Brandão', 'Falcão', 'Estêvão', 'Sá', 'Lacerda', 'Guimarães', 'Pereira', "
                       "'Ribeiro', 'Assunção', 'Carvalho', 'Damião'), ' ', seq), seq % 100, "
                       "(seq * 7919 % 100000000) / 100, DATE '1940-01-01' + INTERVAL seq % "
                       "30000 DAY, SEC_TO_TIME(seq % 86400) FROM seq_1_to_%1")
            .arg(linhas));

    QTemporaryDir pasta;
    const PastaDeCopias copias(pasta.path());
    const QString despejo = pasta.filePath(QStringLiteral("despejo.sql.gz"));
    std::vector<double> nossas, bases;
    Silencio silencioDaCopia;
    CopiaFeita copia;
    for (int r = 0; r < kRodadas; ++r) {
        bases.push_back(cronometrar([&] {
            rodar(
                QStringLiteral("mariadb-dump %1 --single-transaction tabelora Bench | gzip > '%2'")
                    .arg(cliente, despejo));
        }));
        // Opened outside the timed block, so that connecting isn't counted.
        Connection ligacao(servidor);
        // The last round's copy stays, for the restore rounds and the sizes below.
        if (!copia.arquivo.isEmpty())
            QFile::remove(copia.arquivo);
        silencioDaCopia.comecar();
        nossas.push_back(cronometrar([&] {
            copia =
                copiarBanco(ligacao, copias, TipoDeCopia::Automatica, QDateTime::currentDateTime(),
                            [&](const AvancoDaCopia&) { silencioDaCopia.avancou(); });
        }));
        silencioDaCopia.terminar();
    }
    linha("backup", mediana(nossas), mediana(bases));

    nossas.clear();
    bases.clear();
    Silencio silencioDaRestauracao;
    for (int r = 0; r < kRodadas; ++r) {
        bases.push_back(cronometrar([&] {
            // The dump drops and recreates Bench itself, so each round can load it over the last.
            rodar(QStringLiteral("gzip -dc '%1' | mariadb %2 tabelora").arg(despejo, cliente));
        }));
        Connection principal(servidor);
        silencioDaRestauracao.comecar();
        nossas.push_back(cronometrar([&] {
            const RestauracaoFeita feita = restaurar(
                principal, copia.arquivo, {{QStringLiteral("Bench"), QStringLiteral("Bench")}},
                copias, nullptr, [&](qint64) { silencioDaRestauracao.avancou(); });
            // Inside the timed block, so this removal counts in the restore's time.
            if (feita.copiaAntes)
                QFile::remove(feita.copiaAntes->arquivo);
        }));
        silencioDaRestauracao.terminar();
    }
    linha("restore", mediana(nossas), mediana(bases));
    // Two gaps in seconds, the copy's and the restore's, with no baseline or ratio.
    std::printf("backup_restore_progress_gap_max %.3f %.3f\n", silencioDaCopia.maiorEmSegundos(),
                silencioDaRestauracao.maiorEmSegundos());
    std::printf("backup_bytes %lld %lld %.2f\n", copia.tamanho, QFileInfo(despejo).size(),
                double(copia.tamanho) / double(QFileInfo(despejo).size()));
    return 0;
}
