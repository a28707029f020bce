#include "bancodeteste.h"
#include "cadastroatual.h"
#include "configuracao.h"
#include "datasetdobanco.h"
#include "mensagensroteirizadas.h"
#include "tamanhodajanela.h"
#include "tfrmcadastros.h"

#include <QLabel>
#include <QScrollArea>
#include <QTableView>
#include <memory>

namespace {

const QString kPedidos = QStringLiteral(
    "CREATE TABLE Pedidos (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Cliente VARCHAR(255), Valor DECIMAL(18,2), Entrega DATE, Nota TEXT) ENGINE=InnoDB");

}  // namespace

// The record editor in a window the user sizes: its boxes follow the width, its size comes back.
class TesteJanelaDoEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { app()->setMensagens(mensagens); }
    void init()
    {
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(kPedidos));
        Configuracao::salvarPreferencia(QStringLiteral("registros/tamanho"), {});
        Configuracao::salvarPreferencia(QStringLiteral("registros/vista"), {});
    }
    void cleanup()
    {
        janela.reset();
        QCOMPARE(app()->excecoesSemGuarda(), 0);
    }

    // The size kept as the preference holds it; anything else is no size.
    void tamanhoLido_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<bool>("maximizada");
        QTest::newRow("normal") << "1000x700" << QSize(1000, 700) << false;
        QTest::newRow("maximizada") << "900x600 maximizada" << QSize(900, 600) << true;
        QTest::newRow("nada") << "" << QSize() << false;
        QTest::newRow("ilegível") << "grande" << QSize() << false;
        QTest::newRow("negativo") << "-5x700" << QSize() << false;
    }
    void tamanhoLido()
    {
        QFETCH(QString, texto);
        QFETCH(QSize, tamanho);
        QFETCH(bool, maximizada);
        const TamanhoDaJanela::Lembrado lido = TamanhoDaJanela::ler(texto);
        QCOMPARE(lido.tamanho, tamanho);
        QCOMPARE(lido.maximizada, maximizada);
        if (lido.tamanho.isValid())
            QCOMPARE(TamanhoDaJanela::escrever(lido), texto);
    }

    // Never smaller than designed; wider, the boxes end as far from the right as they were
    // designed to and the captions stay; the size and the maximised state come back.
    void aumentadaEMaximizada()
    {
        abrir();
        QVERIFY(janela->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(janela->minimumSize(), QSize(784, 562));
        QCOMPARE(janela->windowTitle(), QStringLiteral("Cadastro — Pedidos de Vendas"));
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        auto* cliente = janela->findChild<QWidget*>(QStringLiteral("dbedit_Cliente"));
        auto* rotulo = janela->findChild<QLabel*>(QStringLiteral("label_Cliente"));
        const QRect rotuloAntes = rotulo->geometry();
        const int margem = janela->conteudo->width() - cliente->geometry().right();
        janela->resize(1200, 800);
        QTRY_COMPARE(janela->conteudo->width() - cliente->geometry().right(), margem);
        QVERIFY(cliente->geometry().right() > 1000);
        QCOMPARE(rotulo->geometry(), rotuloAntes);
        for (const char* campo : {"dbedit_Valor", "dbedit_Entrega", "dbedit_Nota"})
            QCOMPARE(janela->findChild<QWidget*>(QLatin1String(campo))->geometry().right(),
                     cliente->geometry().right());
        janela->close();

        abrir();
        QCOMPARE(janela->size(), QSize(1200, 800));
        janela->resize(300, 200);
        QCOMPARE(janela->size(), QSize(784, 562));
        janela->showMaximized();
        QTRY_VERIFY(janela->isMaximized());
        janela->close();
        abrir();
        QVERIFY(janela->windowState() & Qt::WindowMaximized);
    }

private:
    void abrir()
    {
        janela.reset();
        CadastroAtual = QStringLiteral("Pedidos");
        janela = std::make_unique<TFrmCadastros>(dados, console, mensagens, [] {});
        janela->mostrarNome(QStringLiteral("Pedidos de Vendas"));
    }

    MensagensRoteirizadas mensagens;
    Connection console{configuracaoDeTeste()};
    Connection conexao{configuracaoDeTeste()};
    DatasetDoBanco dados{conexao};
    std::unique_ptr<TFrmCadastros> janela;
};

TABELORA_TEST_MAIN(TesteJanelaDoEditor)
#include "tst_janeladoeditor.moc"
