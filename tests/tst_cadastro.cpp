#include "bancodeteste.h"
#include "cadastroatual.h"
#include "esquema.h"
#include "listacadastros.h"
#include "mensagensroteirizadas.h"
#include "tdmdados.h"
#include "tfrmexcluircadastro.h"
#include "tfrmnovo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

namespace {

struct Linha {
    QString tipo;
    QString nome;
};

const QString kTexto = QStringLiteral("Texto/Text");
const QString kData = QStringLiteral("Data/Date");

QStringList colunas(Connection& console, const QString& tabela)
{
    QStringList descricao;
    ResultSet r = console.query(QStringLiteral("SHOW COLUMNS FROM ") + quoteIdentifier(tabela));
    while (r.next())
        descricao.append(
            QStringList{r.text(0), r.text(1), r.text(3), r.text(5)}.join(u' ').trimmed());
    return descricao;
}

}  // namespace

Q_DECLARE_METATYPE(QList<Linha>)

class TesteCadastro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { app()->setMensagens(mensagens); }
    void init()
    {
        mensagens = {};
        listaPrincipalAtualizada = 0;
        cadastroAberto = 0;
        CadastroAtual.clear();
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Sentinela (x INT)")));
        VERIFICA_BD(dados = std::make_unique<TDmDados>(configuracaoDeTeste()));
        novo = std::make_unique<TFrmNovo>(
            *dados, mensagens, [this] { ++listaPrincipalAtualizada; },
            [this] { ++cadastroAberto; });
    }
    void cleanup() { novo.reset(); }

    // The road through the program: Clientes with a text Nome and a date Nascimento.
    void criaClientes()
    {
        preencher(QStringLiteral("Clientes"), {{kTexto, "Nome"}, {kData, "Nascimento"}});
        mensagens.respostas = {Mensagens::Nao};
        novo->JvXPButton3->click();
        QCOMPARE(colunas(console, QStringLiteral("Clientes")),
                 QStringList({"index bigint(20) PRI auto_increment", "Nome varchar(255)",
                              "Nascimento date"}));
        ResultSet motor = console.query(QStringLiteral(
            "SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'tabelora' AND "
            "TABLE_NAME = 'Clientes'"));
        QVERIFY(motor.next());
        QCOMPARE(motor.text(0), QStringLiteral("InnoDB"));
        QCOMPARE(listaPrincipalAtualizada, 1);
        QCOMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(mensagens.caixas[0].texto, QStringLiteral("Cadastro criado com sucesso!"));
        QCOMPARE(mensagens.dialogos.size(), 1);
        QCOMPARE(mensagens.dialogos[0].texto,
                 QStringLiteral("Deseja acessar o cadastro que acabou de criar?"));
        QCOMPARE(mensagens.dialogos[0].botoes, Mensagens::Sim | Mensagens::Nao);
        QCOMPARE(novo->result(), int(QDialog::Rejected));
        QCOMPARE(cadastroAberto, 0);
    }

    void simAbreOCadastroCriado()
    {
        preencher(QStringLiteral("Ação Social"), {{kTexto, "Nome"}});
        mensagens.respostas = {Mensagens::Sim};
        novo->JvXPButton3->click();
        QCOMPARE(cadastroAberto, 1);
        QCOMPARE(CadastroAtual, QStringLiteral("Acao_Social"));
    }

    // Input that cannot become a table is refused before any statement, with the designer
    // left as it was.
    void recusas_data()
    {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QList<Linha>>("linhas");
        QTest::addColumn<QString>("mensagem");
        const QList<Linha> umCampo = {{kTexto, "Nome"}};
        QTest::newRow("nome vazio") << "" << umCampo << "Informe o nome do cadastro.";
        QTest::newRow("nome em branco") << "   " << umCampo << "Informe o nome do cadastro.";
        QTest::newRow("nome longo") << QString(65, u'x') << umCampo << "no máximo 64";
        QTest::newRow("cadastro existente") << "sentinela" << umCampo << "Já existe";
        QTest::newRow("Index") << "C" << QList<Linha>{{kTexto, "Index"}} << "palavra reservada";
        QTest::newRow("INDEX") << "C" << QList<Linha>{{kTexto, "INDEX"}} << "palavra reservada";
        QTest::newRow("índex dobrado")
            << "C" << QList<Linha>{{kTexto, "índex"}} << "palavra reservada";
        QTest::newRow("Nome e NOME")
            << "C" << QList<Linha>{{kTexto, "Nome"}, {kData, "NOME"}} << "mesmo nome";
        QTest::newRow("Preço e Preco")
            << "C" << QList<Linha>{{kTexto, "Preço"}, {kData, "Preco"}} << "mesmo nome";
        QTest::newRow("Ação e AÇÃO")
            << "C" << QList<Linha>{{kTexto, "Ação"}, {kData, "AÇÃO"}} << "mesmo nome";
        QTest::newRow("dois sem nome")
            << "C"
            << QList<Linha>{{kTexto, "Insira o nome do campo"}, {kTexto, "Insira o nome do campo"}}
            << "mesmo nome";
        QTest::newRow("sem tipo") << "C" << QList<Linha>{{"", "Nome"}} << "sem tipo";
        QTest::newRow("sem nome") << "C" << QList<Linha>{{kTexto, ""}} << "sem nome";
        QTest::newRow("campo longo")
            << "C" << QList<Linha>{{kTexto, QString(65, u'y')}} << "no máximo 64";
    }
    void recusas()
    {
        QFETCH(QString, cadastro);
        QFETCH(QList<Linha>, linhas);
        QFETCH(QString, mensagem);
        preencher(cadastro, linhas);
        novo->JvXPButton3->click();
        QStringList mostradas;
        for (const auto& c : mensagens.caixas)
            mostradas.append(c.texto);
        for (const auto& d : mensagens.dialogos)
            mostradas.append(d.texto);
        QCOMPARE(mostradas.size(), 1);
        QVERIFY2(mostradas[0].contains(mensagem), qPrintable(mostradas[0]));
        QCOMPARE(console.tableNames(), QStringList{QStringLiteral("Sentinela")});
        QCOMPARE(novo->ValueListEditor1->rowCount(), linhas.size());
        QCOMPARE(novo->Edit1->text(), cadastro);
        QCOMPARE(listaPrincipalAtualizada, 0);
    }

    // A statement that still fails takes the new table with it and keeps the designer open.
    void desfazQuandoUmComandoFalha()
    {
        QList<Linha> muitos;
        for (int i = 0; i < 80; ++i)  // more VARCHAR(255) columns than a row can hold
            muitos.append({kTexto, QStringLiteral("campo%1").arg(i)});
        preencher(QStringLiteral("Grande"), muitos);
        novo->JvXPButton3->click();
        QCOMPARE(mensagens.dialogos.size(), 1);
        QCOMPARE(mensagens.dialogos[0].tipo, Mensagens::Tipo::Erro);
        QVERIFY2(mensagens.dialogos[0].texto.contains(QStringLiteral("Nada foi criado")),
                 qPrintable(mensagens.dialogos[0].texto));
        QVERIFY(mensagens.caixas.isEmpty());
        QCOMPARE(console.tableNames(), QStringList{QStringLiteral("Sentinela")});
        QCOMPARE(novo->ValueListEditor1->rowCount(), 80);
        QCOMPARE(novo->result(), 0);
    }

    void botoesDaLista()
    {
        QTableWidget* lista = novo->ValueListEditor1;
        QCOMPARE(lista->rowCount(), 1);
        novo->JvXPButton1->click();  // fills the opening empty line
        QCOMPARE(lista->rowCount(), 1);
        QCOMPARE(lista->item(0, 0)->text(), kTexto);
        QCOMPARE(lista->item(0, 1)->text(), QStringLiteral("Insira o nome do campo"));
        QVERIFY(novo->findChildren<QRadioButton*>().last()->isChecked());
        lista->item(0, 1)->setText(QStringLiteral("primeiro"));

        novo->JvXPButton1->click();
        lista->item(1, 1)->setText(QStringLiteral("último"));
        novo->findChildren<QRadioButton*>()[0]->click();  // Data/Date on the current line
        QCOMPARE(lista->item(1, 0)->text(), kData);
        QCOMPARE(lista->item(0, 0)->text(), kTexto);

        lista->setCurrentCell(1, 1);
        novo->JvXPButton4->click();  // before the current line
        QCOMPARE(lista->rowCount(), 3);
        QCOMPARE(lista->currentRow(), 1);
        QCOMPARE(lista->item(2, 1)->text(), QStringLiteral("último"));

        lista->setCurrentCell(2, 1);
        novo->JvXPButton2->click();  // the last line: the one above becomes current
        QCOMPARE(lista->rowCount(), 2);
        QCOMPARE(lista->currentRow(), 1);
        lista->setCurrentCell(0, 1);
        novo->JvXPButton2->click();
        QCOMPARE(lista->item(0, 1)->text(), QStringLiteral("Insira o nome do campo"));
        novo->JvXPButton2->click();
        QCOMPARE(lista->rowCount(), 0);

        novo->show();
        QVERIFY(QTest::qWaitForWindowExposed(novo.get()));
        // Nothing left: the list's index error reaches the error report.
        QTest::mouseClick(novo->JvXPButton2, Qt::LeftButton);
        QTRY_COMPARE(mensagens.caixas.size(), 1);
        QVERIFY(mensagens.caixas[0].texto.contains(QStringLiteral("(0)")));
        QCOMPARE(mensagens.caixas[0].icone, Mensagens::Icone::Pare);

        novo->findChildren<QRadioButton*>()[1]->click();  // a type on an empty list adds a line
        QCOMPARE(lista->rowCount(), 1);
        QCOMPARE(lista->item(0, 0)->text(), QStringLiteral("Hora/Time"));
    }

    // Hostile names are either refused with a message or created exactly as folded, and no
    // other table is touched.
    void nomesHostis_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("criado");
        QTest::newRow("crase") << "a`b" << true;
        QTest::newRow("aspas") << "o'neil \"x\"" << true;
        QTest::newRow("ponto e vírgula") << "a; DROP TABLE Sentinela; --" << true;
        QTest::newRow("curingas") << "50% _x_" << true;
        QTest::newRow("pontos") << "a.b" << true;
        QTest::newRow("64 caracteres") << QString(64, u'n') << true;
        QTest::newRow("65 caracteres") << QString(65, u'n') << false;
        QTest::newRow("espaços no fim") << "fim  " << true;
    }
    void nomesHostis()
    {
        QFETCH(QString, nome);
        QFETCH(bool, criado);
        preencher(nome, {{kTexto, nome.left(60)}});
        mensagens.respostas = {Mensagens::Nao};
        novo->JvXPButton3->click();
        const QString dobrado = NormalizarNome(nome);
        QStringList esperadas = {QStringLiteral("Sentinela")};
        if (criado)
            esperadas.append(dobrado);
        QStringList tabelas = console.tableNames();
        tabelas.sort();
        esperadas.sort();
        QCOMPARE(tabelas, esperadas);
        if (criado)
            QCOMPARE(colunas(console, dobrado).value(1),
                     NormalizarNome(nome.left(60)) + QStringLiteral(" varchar(255)"));
        else
            QVERIFY(!mensagens.caixas.isEmpty());
    }

    void exclusaoSemSelecao()
    {
        TFrmExcluirCadastro exclusao(*dados, mensagens, [this] { ++listaPrincipalAtualizada; });
        exclusao.show();
        QCOMPARE(exclusao.ListBox1->count(), 1);
        exclusao.JvXPButton1->click();
        QCOMPARE(mensagens.caixas.size(), 1);
        QVERIFY(mensagens.caixas[0].texto.startsWith(QStringLiteral("Para excluir um cadastro")));
        QVERIFY(mensagens.dialogos.isEmpty());
        QCOMPARE(listaPrincipalAtualizada, 1);
    }

    void exclusaoDesistida_data()
    {
        QTest::addColumn<QList<Mensagens::Botao>>("respostas");
        QTest::newRow("Cancelar") << QList<Mensagens::Botao>{Mensagens::Cancelar};
        QTest::newRow("Não") << QList<Mensagens::Botao>{Mensagens::Ok, Mensagens::Nao};
    }
    void exclusaoDesistida()
    {
        QFETCH(QList<Mensagens::Botao>, respostas);
        TFrmExcluirCadastro exclusao(*dados, mensagens, [this] { ++listaPrincipalAtualizada; });
        exclusao.show();
        exclusao.ListBox1->setCurrentRow(0);
        mensagens.respostas = respostas;
        exclusao.JvXPButton1->click();
        QCOMPARE(mensagens.dialogos.size(), respostas.size());
        QCOMPARE(console.tableNames(), QStringList{QStringLiteral("Sentinela")});
        QCOMPARE(exclusao.ListBox1->selectedItems().size(), 0);
        QCOMPARE(listaPrincipalAtualizada, 1);
    }

    void exclusaoConcluida_data()
    {
        QTest::addColumn<bool>("jaExcluidoPorOutro");
        QTest::newRow("excluído aqui") << false;
        QTest::newRow("já excluído por outra conexão") << true;
    }
    void exclusaoConcluida()
    {
        QFETCH(bool, jaExcluidoPorOutro);
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE `Ação Social` (x INT)")));
        TFrmExcluirCadastro exclusao(*dados, mensagens, [this] { ++listaPrincipalAtualizada; });
        exclusao.show();
        QCOMPARE(exclusao.ListBox1->count(), 2);
        exclusao.ListBox1->setCurrentRow(0);
        QCOMPARE(exclusao.ListBox1->currentItem()->text(), QStringLiteral("Ação Social"));
        if (jaExcluidoPorOutro)
            VERIFICA_BD(console.execute(QStringLiteral("DROP TABLE `Ação Social`")));
        exclusao.JvXPButton1->click();
        QCOMPARE(mensagens.dialogos.size(), 2);
        QCOMPARE(mensagens.dialogos[0].tipo, Mensagens::Tipo::Erro);
        QCOMPARE(mensagens.dialogos[0].botoes, Mensagens::Ok | Mensagens::Cancelar);
        QCOMPARE(mensagens.dialogos[1].tipo, Mensagens::Tipo::Confirmacao);
        QCOMPARE(console.tableNames(), QStringList{QStringLiteral("Sentinela")});
        QCOMPARE(exclusao.ListBox1->count(), 1);
        QCOMPARE(listaPrincipalAtualizada, 1);
        QVERIFY(mensagens.caixas.isEmpty());
        QVERIFY(exclusao.isVisible());
    }

private:
    void preencher(const QString& cadastro, const QList<Linha>& linhas)
    {
        novo->Edit1->setText(cadastro);
        QTableWidget* lista = novo->ValueListEditor1;
        for (int i = 0; i < linhas.size(); ++i) {
            if (i > 0)
                novo->JvXPButton1->click();
            lista->item(i, 0)->setText(linhas[i].tipo);
            lista->item(i, 1)->setText(linhas[i].nome);
        }
    }

    Connection console{configuracaoDeTeste()};
    MensagensRoteirizadas mensagens;
    std::unique_ptr<TDmDados> dados;
    std::unique_ptr<TFrmNovo> novo;
    int listaPrincipalAtualizada = 0;
    int cadastroAberto = 0;
};

TABELORA_TEST_MAIN(TesteCadastro)
#include "tst_cadastro.moc"
