/*
 * Checks a restore from a backup copy against live databases, by comparing snapshots of every
 * table taken before and after. One test restores over tables that were changed, then restores the
 * copy made just before that, so both directions are covered. The other test interrupts a restore
 * partway, by cancelling or by taking the server down, and expects the tables unchanged. The tests
 * share a folder for copies, emptied before each run, and a second server that only the
 * interruption test uses.
 */
#include "arquivodecopia.h"
#include "bancodeteste.h"
#include "copiadobanco.h"
#include "espera.h"
#include "mensagensroteirizadas.h"
#include "pastadecopias.h"
#include "restauracao.h"
#include "servidordescartavel.h"
#include "tabelasdetodotipo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>

namespace {

const QDateTime kQuando(QDate(2025, 3, 14), QTime(9, 26, 53));

// Runs the work on a thread of its own, as the waiting window does, and lets the test press
// Cancelar from where the work stands.
class EsperaComCancelar : public Espera {
public:
    // Set only while aguardar runs and empty otherwise; calling an empty std::function throws, so
    // it must be called from within the work.
    std::function<void()> cancelar;
    void aguardar(const std::function<void()>& trabalho,
                  const std::function<void()>& cancelarTrabalho) override
    {
        cancelar = cancelarTrabalho;
        std::exception_ptr falha;
        // An exception that leaves a thread's function ends the process, so it is kept here and
        // thrown again on the caller's thread after the join.
        std::thread([&] {
            try {
                trabalho();
            } catch (...) {
                falha = std::current_exception();
            }
        }).join();
        // Cleared before the rethrow, so that a failed run leaves no stale callback behind either.
        cancelar = nullptr;
        if (falha)
            std::rethrow_exception(falha);
    }
};

// Pairs each table's name in the copy with the name to restore it under, here the same one.
QList<Restaurada> todasComoEram(const ResumoDaCopia& resumo)
{
    QList<Restaurada> todas;
    for (const TabelaNaCopia& t : resumo.tabelas)
        todas.append({t.nome, t.nome});
    return todas;
}

// The cadastros of the database, without what a restore keeps beside them.
QMap<QString, QStringList> cadastros(Connection& conexao)
{
    QMap<QString, QStringList> tabelas = banco(conexao);
    // keys() gives a list of its own, so removing from the map inside the loop is fine.
    for (const QString& tabela : tabelas.keys())
        if (ehDaRestauracao(tabela))
            tabelas.remove(tabela);
    return tabelas;
}

}  // namespace

class TesteRestauracao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        QString erro;
        QVERIFY2(outro.iniciar(erro), qPrintable(erro));
    }
    void init()
    {
        // This removes the folder itself too, hence the mkpath that follows.
        QDir(pasta.path()).removeRecursively();
        QVERIFY(QDir().mkpath(pasta.path()));
    }

    // The program's own restore brings every table back byte for byte, over the tables that
    // replaced them, and under another name; a copy of what was replaced is made first.
    void voltaCompletaPeloPrograma()
    {
        Connection console(configuracaoDeTeste());
        VERIFICA_BD(criarTabelas(console));
        QMap<QString, QStringList> antes;
        VERIFICA_BD(antes = banco(console));
        Connection principal(configuracaoDeTeste());
        CopiaFeita copia;
        VERIFICA_BD(copia = copiarBanco(principal, PastaDeCopias(pasta.path()), TipoDeCopia::Manual,
                                        kQuando));
        // Four kinds of change for the restore to undo: rows deleted, a value changed, a table
        // dropped and a column dropped.
        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Tipos WHERE `index` > 2")));
        VERIFICA_BD(console.execute(QStringLiteral("UPDATE Historico SET Nome = 'outro'")));
        VERIFICA_BD(console.execute(QStringLiteral("DROP TABLE `Preços ``2024```")));
        VERIFICA_BD(console.execute(QStringLiteral("ALTER TABLE Tipos DROP COLUMN Texto")));
        QMap<QString, QStringList> mudado;
        VERIFICA_BD(mudado = banco(console));

        PrevisaoDaRestauracao previsao;
        VERIFICA_BD(previsao = preverRestauracao(principal, copia.arquivo, nullptr));
        // Each line is the name, the records in the copy and the records now, with "-" where there
        // is no count for now. Tipos gives "4 2" after the DELETE above, and the dropped table
        // gives "0 -".
        QStringList vista;
        for (const TabelaParaRestaurar& t : previsao.tabelas)
            vista.append(QStringLiteral("%1 %2 %3")
                             .arg(t.naCopia.nome)
                             .arg(t.naCopia.registros)
                             .arg(t.registrosAgora ? QString::number(*t.registrosAgora)
                                                   : QStringLiteral("-")));
        QCOMPARE(vista, (QStringList{"Historico 1 1", "Preços `2024` 0 -", "Tipos 4 2"}));

        QList<Restaurada> pedidas = todasComoEram(copia.resumo);
        // Tipos is asked for twice, once over itself and once under a new name.
        pedidas.append({QStringLiteral("Tipos"), QStringLiteral("Tipos_da_copia")});
        const PastaDeCopias copias(pasta.path());
        RestauracaoFeita feita;
        VERIFICA_BD(feita = restaurar(principal, copia.arquivo, pedidas, copias, nullptr));
        // Historico 1, Preços 0 and Tipos 4, plus 4 again for Tipos_da_copia.
        QCOMPARE(feita.registros, 9);
        QMap<QString, QStringList> depois;
        VERIFICA_BD(depois = banco(console));
        // take() also removes the extra table from the map, so that the remaining names can be
        // compared with the earlier ones.
        QStringList comoOutra = depois.take(QStringLiteral("Tipos_da_copia"));
        QCOMPARE(depois.keys(), antes.keys());
        for (const QString& tabela : antes.keys())
            QCOMPARE(depois[tabela], antes[tabela]);
        QVERIFY(comoOutra.first().startsWith(QStringLiteral("CREATE TABLE `Tipos_da_copia`")));
        // The first entry is the CREATE TABLE text, which differs in the table's name; the rest
        // must match.
        QCOMPARE(comoOutra.mid(1), antes[QStringLiteral("Tipos")].mid(1));

        // The copy made first holds what was replaced.
        QVERIFY(feita.copiaAntes);
        QCOMPARE(lerNomeDoArquivo(QFileInfo(feita.copiaAntes->arquivo).fileName())->tipo,
                 TipoDeCopia::AntesDeRestaurar);
        // With the database emptied, whatever is found afterwards can only have come from the
        // copy.
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(restaurar(principal, feita.copiaAntes->arquivo,
                              todasComoEram(feita.copiaAntes->resumo), copias, nullptr));
        VERIFICA_BD(depois = banco(console));
        QCOMPARE(depois.keys(), mudado.keys());
        for (const QString& tabela : mudado.keys())
            QCOMPARE(depois[tabela], mudado[tabela]);
    }

    // A restore stopped while it builds its tables, by the user or by a server killed, leaves
    // every cadastro as it was; what it built is gone at the next start.
    void restauracaoInterrompida_data()
    {
        QTest::addColumn<bool>("derrubar");
        QTest::newRow("Cancelar") << false;
        QTest::newRow("servidor derrubado") << true;
    }
    void restauracaoInterrompida()
    {
        QFETCH(bool, derrubar);
        Connection console(outro.configuracao());
        // Both data rows use the same server, so the tables of the previous row have to go first.
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TABLE Grande (`index` BIGINT PRIMARY KEY, Nome VARCHAR(100))")));
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Grande SELECT seq, REPEAT('x', 90) FROM seq_1_to_200000")));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Pequena (x INT)")));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Pequena VALUES (1), (2)")));
        Connection principal(outro.configuracao());
        CopiaFeita copia;
        VERIFICA_BD(copia = copiarBanco(principal, PastaDeCopias(pasta.path()), TipoDeCopia::Manual,
                                        kQuando));
        // Makes the database differ from the copy, so a table replaced by the restore would show
        // in the comparison with antes.
        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Grande WHERE `index` % 3 = 0")));
        VERIFICA_BD(console.execute(QStringLiteral("UPDATE Pequena SET x = x + 10")));
        QMap<QString, QStringList> antes;
        VERIFICA_BD(antes = banco(console));

        EsperaComCancelar espera;
        bool parado = false;
        const QString erro = textoDoErro([&] {
            restaurar(principal, copia.arquivo, todasComoEram(copia.resumo),
                      PastaDeCopias(pasta.path()), &espera, [&](qint64 porMil) {
                          // Grande is half built.
                          if (porMil < 600 || std::exchange(parado, true))
                              return;
                          if (derrubar)
                              outro.derrubar();
                          else
                              espera.cancelar();
                      });
        });
        // Without this, a restore that never reached the interruption could not be told from one
        // that was stopped.
        QVERIFY(parado);
        if (derrubar) {
            QVERIFY2(erro.startsWith(QStringLiteral("A restauração não foi feita, e nenhum "
                                                    "cadastro mudou.")),
                     qPrintable(erro));
            QString subiu;
            QVERIFY2(outro.subir(subiu), qPrintable(subiu));
            // This connection dates from before the server went down; closing it makes the next
            // query start a new one.
            console.close();
            QMap<QString, QStringList> depois;
            // Tables the restore left behind may still be here, so they are filtered out before
            // comparing.
            VERIFICA_BD(depois = cadastros(console));
            QCOMPARE(depois, antes);
        } else {
            QCOMPARE(erro, QStringLiteral("Cancelado. Nenhum cadastro foi alterado."));
        }
        VERIFICA_BD(limparRestauracaoInterrompida(console));
        QMap<QString, QStringList> depois;
        // Unfiltered this time: after the cleanup nothing of the restore may remain, whichever way
        // it was stopped.
        VERIFICA_BD(depois = banco(console));
        QCOMPARE(depois, antes);
    }

private:
    QTemporaryDir pasta;
    // Started once in initTestCase, so a test that takes it down has to bring it up again.
    ServidorDescartavel outro;
};

TABELORA_TEST_MAIN(TesteRestauracao)
#include "tst_restauracao.moc"
