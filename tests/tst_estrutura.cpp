#include "alteracaodetabela.h"
#include "bancodeteste.h"
#include "cadastroatual.h"
#include "dberror.h"
#include "duplicacao.h"
#include "esperacomacao.h"
#include "estrutura.h"
#include "mensagensroteirizadas.h"
#include "servidordescartavel.h"
#include "tabelalonga.h"
#include "tdmdados.h"
#include "tfrmnovo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>

namespace {

const QString kTexto = QStringLiteral("Texto/Text");
const QString kInteiro = QStringLiteral("Número Inteiro/Integer");
const QString kDecimal = QStringLiteral("Número Decimal/Decimal");

// "name type" of every column, in table order.
QStringList colunas(Connection& console, const QString& tabela)
{
    QStringList descricao;
    for (const BoundRow& linha : console.select(
             QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.COLUMNS "
                            "WHERE TABLE_SCHEMA = 'tabelora' AND TABLE_NAME = ? ORDER BY "
                            "ORDINAL_POSITION"),
             {tabela.toUtf8()}))
        descricao.append(QString::fromUtf8(*linha[0] + ' ' + *linha[1]));
    return descricao;
}

// Every record, its values joined by "|", NULL as "-", in key order.
QStringList registros(Connection& console, const QString& tabela)
{
    QStringList linhas;
    for (const BoundRow& linha :
         console.select(QStringLiteral("SELECT * FROM `%1` ORDER BY 1").arg(tabela), {})) {
        QStringList valores;
        for (const BoundValue& valor : linha)
            valores.append(valor ? QString::fromUtf8(*valor) : QStringLiteral("-"));
        linhas.append(valores.join(u'|'));
    }
    return linhas;
}

// A structure change as the user makes it in the designer, what the user answers, and what
// the table then holds.
struct Caso {
    const char* nome;
    std::function<void(TFrmNovo&)> editar;
    QList<Mensagens::Botao> respostas;
    QString tabela;       // the table afterwards
    QStringList colunas;  // empty: unchanged
    QStringList registros;
    QString primeiraMensagem;  // what the user was told or asked first, if anything
};

const QStringList kColunasAntes = {
    "index bigint(20)",    "Nome varchar(255)", "Valor decimal(18,2)",
    "Codigo varchar(255)", "Obs text",          "Dia date"};
const QStringList kRegistrosAntes = {"1|Ana|1234.50|10|nota livre|-", "2|Bia|2.00|20.50|-|-",
                                     "3|12|-|-|-|-"};

// The cadastro every test starts from, holding kRegistrosAntes.
void criarFichas(Connection& conexao)
{
    conexao.execute(QStringLiteral(
        "CREATE TABLE Fichas (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, Nome "
        "VARCHAR(255), Valor DECIMAL(18,2), Codigo VARCHAR(255), Obs TEXT, Dia DATE) "
        "ENGINE=InnoDB AUTO_INCREMENT=50"));
    conexao.execute(QStringLiteral(
        "INSERT INTO Fichas (`index`, Nome, Valor, Codigo, Obs) VALUES (1, 'Ana', 1234.50, "
        "'10', 'nota livre'), (2, 'Bia', 2.00, '20.50', NULL), (3, '12', NULL, NULL, NULL)"));
}

// Another user's new record in a copy, not yet committed: the copy waits when it comes to the
// same key.
void segurarCopia(Connection& outro, int chave)
{
    outro.execute(QStringLiteral("START TRANSACTION"));
    outro.execute(QStringLiteral("INSERT INTO Metade (`index`) VALUES (%1)").arg(chave));
}

bool esperaPorTrava(Connection& conexao)
{
    return conexao.select(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                         "WHERE trx_state = 'LOCK WAIT'"),
                          {})[0][0] != QByteArray("0");
}

}  // namespace

class TesteEstrutura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { app()->setMensagens(mensagens); }
    void init()
    {
        mensagens = {};
        CadastroAtual.clear();
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(criarFichas(console));
        VERIFICA_BD(dados = std::make_unique<TDmDados>(configuracaoDeTeste()));
    }

    // Every column but the key, in table order, with its type; another tool's type is shown as
    // such and cannot be changed.
    void abreOCadastro()
    {
        TFrmNovo designer(
            dados->Cadastros, mensagens, [] {}, [](const QString&) {});
        VERIFICA_BD(designer.editar(QStringLiteral("Fichas")));
        QCOMPARE(designer.windowTitle(), QStringLiteral("Editar Cadastro"));
        QCOMPARE(designer.JvXPButton3->text(), QStringLiteral("Pronto! Alterar Cadastro"));
        QCOMPARE(designer.Edit1->text(), QStringLiteral("Fichas"));
        QStringList linhas;
        for (int i = 0; i < designer.ValueListEditor1->rowCount(); ++i)
            linhas.append(designer.ValueListEditor1->item(i, 0)->text() + u' ' +
                          designer.ValueListEditor1->item(i, 1)->text());
        QCOMPARE(linhas, QStringList({"Texto/Text Nome", "Número Decimal/Decimal Valor",
                                      "Texto/Text Codigo", "Outro/Other Obs", "Data/Date Dia"}));
        // The choices follow the line the user is on.
        const auto marcado = [&] {
            for (QAbstractButton* b : designer.tipodocampo->findChildren<QAbstractButton*>())
                if (b->isChecked())
                    return b->text();
            return QString();
        };
        designer.ValueListEditor1->setCurrentCell(3, 1);
        QVERIFY(!designer.tipodocampo->isEnabled());
        QCOMPARE(marcado(), QString());
        designer.ValueListEditor1->setCurrentCell(1, 1);
        QVERIFY(designer.tipodocampo->isEnabled());
        QCOMPARE(marcado(), kDecimal);
        designer.ValueListEditor1->setCurrentCell(4, 1);
        QCOMPARE(marcado(), QStringLiteral("Data/Date"));
    }

    void alteracoes()
    {
        const auto linha = [](TFrmNovo& d, const QString& nome) {
            for (int i = 0; i < d.ValueListEditor1->rowCount(); ++i)
                if (d.ValueListEditor1->item(i, 1)->text() == nome)
                    return i;
            return -1;
        };
        const auto tipo = [&](TFrmNovo& d, const QString& campo, const QString& legenda) {
            d.ValueListEditor1->setCurrentCell(linha(d, campo), 1);
            for (QAbstractButton* b : d.tipodocampo->findChildren<QAbstractButton*>())
                if (b->text() == legenda)
                    b->click();
        };
        const auto novo = [&](TFrmNovo& d, QPushButton* botao, const QString& nome) {
            botao->click();
            d.ValueListEditor1->item(d.ValueListEditor1->currentRow(), 1)->setText(nome);
        };
        const auto excluir = [&](TFrmNovo& d, const QString& campo) {
            d.ValueListEditor1->setCurrentCell(linha(d, campo), 1);
            d.JvXPButton2->click();
        };
        const QList<Caso> casos = {
            {"acrescenta no fim e antes; o tipo de outra ferramenta fica",
             [&](TFrmNovo& d) {
                 novo(d, d.JvXPButton1, QStringLiteral("Cidade"));
                 d.ValueListEditor1->setCurrentCell(linha(d, QStringLiteral("Valor")), 1);
                 novo(d, d.JvXPButton4, QStringLiteral("Apelido"));
             },
             {},
             "Fichas",
             {"index bigint(20)", "Nome varchar(255)", "Apelido varchar(255)",
              "Valor decimal(18,2)", "Codigo varchar(255)", "Obs text", "Dia date",
              "Cidade varchar(255)"},
             {"1|Ana|-|1234.50|10|nota livre|-|-", "2|Bia|-|2.00|20.50|-|-|-", "3|12|-|-|-|-|-|-"},
             {}},
            {"renomeia um campo e o tipo de outra ferramenta",
             [&](TFrmNovo& d) {
                 d.ValueListEditor1->item(linha(d, QStringLiteral("Codigo")), 1)
                     ->setText(QStringLiteral("Código Postal"));
                 d.ValueListEditor1->item(linha(d, QStringLiteral("Obs")), 1)
                     ->setText(QStringLiteral("Observações"));
             },
             {},
             "Fichas",
             {"index bigint(20)", "Nome varchar(255)", "Valor decimal(18,2)",
              "Codigo_Postal varchar(255)", "Observacoes text", "Dia date"},
             kRegistrosAntes,
             {}},
            {"tipo que converte",
             [&](TFrmNovo& d) { tipo(d, QStringLiteral("Codigo"), kDecimal); },
             {},
             "Fichas",
             {"index bigint(20)", "Nome varchar(255)", "Valor decimal(18,2)",
              "Codigo decimal(18,2)", "Obs text", "Dia date"},
             {"1|Ana|1234.50|10.00|nota livre|-", "2|Bia|2.00|20.50|-|-", "3|12|-|-|-|-"},
             {}},
            {"texto que não é número",
             [&](TFrmNovo& d) { tipo(d, QStringLiteral("Nome"), kInteiro); },
             {},
             "Fichas",
             {},
             kRegistrosAntes,
             "O campo Nome não pode passar a ser do tipo Número Inteiro: 2 valores não se "
             "convertem sem perda (\"Ana\", \"Bia\"). Corrija esses valores ou escolha outro "
             "tipo. Nada foi alterado."},
            {"decimal com centavos para inteiro",
             [&](TFrmNovo& d) { tipo(d, QStringLiteral("Valor"), kInteiro); },
             {},
             "Fichas",
             {},
             kRegistrosAntes,
             "O campo Valor não pode passar a ser do tipo Número Inteiro: 1 valor não se "
             "converte sem perda (\"1234.50\"). Corrija esses valores ou escolha outro tipo. "
             "Nada foi alterado."},
            {"exclui campo com valores: Não",
             [&](TFrmNovo& d) { excluir(d, QStringLiteral("Nome")); },
             {Mensagens::Nao},
             "Fichas",
             {},
             kRegistrosAntes,
             "O campo Nome tem 3 valores preenchidos, que serão perdidos. Confirma?"},
            {"exclui campo com valores: Sim; campo vazio sem pergunta",
             [&](TFrmNovo& d) {
                 excluir(d, QStringLiteral("Obs"));
                 excluir(d, QStringLiteral("Dia"));
             },
             {Mensagens::Sim, Mensagens::Nao},
             "Fichas",
             {"index bigint(20)", "Nome varchar(255)", "Valor decimal(18,2)",
              "Codigo varchar(255)"},
             {"1|Ana|1234.50|10", "2|Bia|2.00|20.50", "3|12|-|-"},
             "O campo Obs tem 1 valores preenchidos, que serão perdidos. Confirma?"},
            {"renomeia o cadastro",
             [&](TFrmNovo& d) { d.Edit1->setText(QStringLiteral("Fichas Antigas")); },
             {Mensagens::Sim, Mensagens::Nao},
             "Fichas_Antigas",
             kColunasAntes,
             kRegistrosAntes,
             "O cadastro Fichas passará a se chamar Fichas_Antigas. Confirma?"},
        };
        for (const Caso& caso : casos) {
            init();
            TFrmNovo designer(
                dados->Cadastros, mensagens, [] {}, [](const QString&) {});
            VERIFICA_BD(designer.editar(QStringLiteral("Fichas")));
            caso.editar(designer);
            mensagens.respostas = caso.respostas;
            designer.JvXPButton3->click();
            QCOMPARE(app()->excecoesSemGuarda(), 0);
            QCoreApplication::processEvents();  // a handler's error reaches the report
            const QString nome = QString::fromUtf8(caso.nome);
            const QString textos = nome + QStringLiteral(": ") +
                                   (mensagens.dialogos.isEmpty() ? mensagens.caixas.value(0).texto
                                                                 : mensagens.dialogos[0].texto);
            if (!caso.primeiraMensagem.isEmpty())
                QVERIFY2(!mensagens.dialogos.isEmpty() &&
                             mensagens.dialogos[0].texto == caso.primeiraMensagem,
                         qPrintable(textos));
            const QStringList esperadas = caso.colunas.isEmpty() ? kColunasAntes : caso.colunas;
            QStringList depois;
            VERIFICA_BD(depois = colunas(console, caso.tabela));
            QVERIFY2(depois == esperadas, qPrintable(textos + u' ' + depois.join(u',')));
            QStringList valores;
            VERIFICA_BD(valores = registros(console, caso.tabela));
            QVERIFY2(valores == caso.registros, qPrintable(textos + u' ' + valores.join(u',')));
            // Keys and the next key stay.
            QCOMPARE(console.select(QStringLiteral("SELECT AUTO_INCREMENT FROM "
                                                   "information_schema.TABLES WHERE TABLE_SCHEMA "
                                                   "= 'tabelora' AND TABLE_NAME = ?"),
                                    {caso.tabela.toUtf8()})[0][0],
                     QByteArray("50"));
        }
    }

    // What a stored text may become: only what converts exactly, as the type writes it.
    void conversoesDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<bool>("converte");
        const auto linha = [](const char* nome, const char* texto, const QString& legenda,
                              bool converte) {
            QTest::newRow(nome) << QString::fromUtf8(texto) << legenda << converte;
        };
        linha("inteiro", "-42", kInteiro, true);
        linha("inteiro com zeros à esquerda", "007", kInteiro, false);
        linha("inteiro com ponto", "5.0", kInteiro, false);
        linha("inteiro com quebra de linha", "12\n", kInteiro, false);
        linha("inteiro grande demais", "2147483648", kInteiro, false);
        linha("decimal", "1234.5", kDecimal, true);
        linha("decimal com zeros à direita", "2.500", kDecimal, true);
        linha("decimal com três casas", "1.005", kDecimal, false);
        linha("decimal com 31 casas", "0.0000000000000000000000000000004", kDecimal, false);
        linha("decimal com vírgula", "1,5", kDecimal, false);
        linha("decimal com espaço", " 12", kDecimal, false);
        linha("data", "2020-02-29", QStringLiteral("Data/Date"), true);
        linha("data impossível", "2021-02-30", QStringLiteral("Data/Date"), false);
        linha("data brasileira", "25/12/1990", QStringLiteral("Data/Date"), false);
        linha("hora", "08:30:00", QStringLiteral("Hora/Time"), true);
        linha("hora com quebra de linha", "12:30:00\n", QStringLiteral("Hora/Time"), false);
        linha("texto vazio", "", kInteiro, false);
    }
    void conversoesDeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, legenda);
        QFETCH(bool, converte);
        VERIFICA_BD(console.execute(
            QStringLiteral("UPDATE Fichas SET Codigo = ? WHERE `index` = 1"), {texto.toUtf8()}));
        VERIFICA_BD(
            console.execute(QStringLiteral("UPDATE Fichas SET Codigo = NULL WHERE `index` > 1")));
        std::optional<ValoresSemConversao> sem;
        VERIFICA_BD(sem = conferirConversao(console, QStringLiteral("Fichas"),
                                            {QStringLiteral("Codigo"),
                                             QStringLiteral("varchar(255)"), TipoDeCampo::Texto},
                                            *tipoDaLegenda(legenda)));
        QCOMPARE(!sem.has_value(), converte);
    }

    // A value saved by another user after the checks the user saw is found under the lock, and
    // nothing changes; a zero date left by another tool in an untouched column does not block a
    // change; names another tool gave with accents stay as they are.
    void outrosUsuariosEOutrasFerramentas()
    {
        Estrutura antes;
        VERIFICA_BD(antes = LerEstrutura(console, QStringLiteral("Fichas")));
        QList<CampoEditado> depois;
        for (const CampoExistente& campo : antes.campos)
            depois.append({campo.nome, campo.nome,
                           campo.nome == u"Codigo" ? TipoDeCampo::Decimal : campo.tipo});
        const CampoExistente codigo = antes.campos[2];
        QVERIFY(
            !conferirConversao(console, QStringLiteral("Fichas"), codigo, TipoDeCampo::Decimal));
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Fichas (Codigo) VALUES ('12.345')")));  // meanwhile
        QVERIFY(textoDoErro([&] {
                    AlterarTabela(
                        console,
                        {QStringLiteral("Fichas"), QStringLiteral("Fichas"), antes, depois, {}},
                        nullptr);
                })
                    .startsWith(QStringLiteral("Enquanto a alteração era confirmada, outro usuário "
                                               "gravou no campo Codigo")));
        QCOMPARE(colunas(console, QStringLiteral("Fichas")), kColunasAntes);

        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Fichas WHERE Codigo = '12.345'")));
        VERIFICA_BD(
            console.execute(QStringLiteral("SET STATEMENT sql_mode = '' FOR UPDATE Fichas SET Dia "
                                           "= '0000-00-00' WHERE `index` = 3")));
        VERIFICA_BD(console.execute(
            QStringLiteral("ALTER TABLE Fichas CHANGE Obs `Observação livre` TEXT")));
        TFrmNovo designer(
            dados->Cadastros, mensagens, [] {}, [](const QString&) {});
        VERIFICA_BD(designer.editar(QStringLiteral("Fichas")));
        designer.ValueListEditor1->setCurrentCell(2, 1);  // Codigo
        for (QRadioButton* opcao : designer.tipodocampo->findChildren<QRadioButton*>())
            if (opcao->text() == kDecimal)
                opcao->click();
        mensagens.respostas = {Mensagens::Nao};
        designer.JvXPButton3->click();
        QCOMPARE(colunas(console, QStringLiteral("Fichas")),
                 QStringList({"index bigint(20)", "Nome varchar(255)", "Valor decimal(18,2)",
                              "Codigo decimal(18,2)", "Observação livre text", "Dia date"}));
    }

    // Values saved by another user while the user answered a question are never dropped
    // unasked: a field dropped with values that grew in number since they were counted, or an
    // empty one dropped while the user confirmed a new name for the cadastro, leaves the table
    // as it was, and the user is told why.
    void exclusaoComValoresGravadosDuranteAPergunta_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("novoNome");
        QTest::addColumn<QString>("enquantoPergunta");
        QTest::newRow("campo com valores")
            << "Obs" << QString() << "UPDATE Fichas SET Obs = 'outra' WHERE `index` > 1";
        QTest::newRow("campo vazio, cadastro renomeado")
            << "Dia"
            << "Fichas2"
            << "UPDATE Fichas SET Dia = '2024-01-02' WHERE `index` = 2";
    }
    void exclusaoComValoresGravadosDuranteAPergunta()
    {
        QFETCH(QString, campo);
        QFETCH(QString, novoNome);
        QFETCH(QString, enquantoPergunta);
        TFrmNovo designer(
            dados->Cadastros, mensagens, [] {}, [](const QString&) {});
        VERIFICA_BD(designer.editar(QStringLiteral("Fichas")));
        for (int i = 0; i < designer.ValueListEditor1->rowCount(); ++i)
            if (designer.ValueListEditor1->item(i, 1)->text() == campo)
                designer.ValueListEditor1->setCurrentCell(i, 1);
        designer.JvXPButton2->click();
        if (!novoNome.isEmpty())
            designer.Edit1->setText(novoNome);
        mensagens.respostas = {Mensagens::Sim};
        mensagens.enquantoPergunta = [&] {
            VERIFICA_BD(console.execute(enquantoPergunta));
            mensagens.enquantoPergunta = nullptr;
        };
        const QStringList antes = registros(console, QStringLiteral("Fichas"));
        designer.JvXPButton3->click();
        QVERIFY2(mensagens.dialogos.last().texto.contains(
                     QStringLiteral("outro usuário preencheu o campo %1").arg(campo)),
                 qPrintable(mensagens.dialogos.last().texto));
        QCOMPARE(colunas(console, QStringLiteral("Fichas")), kColunasAntes);
        QVERIFY(registros(console, QStringLiteral("Fichas")) != antes);  // what was saved stays
        QVERIFY(!console.tableNames().contains(QStringLiteral("Fichas2")));
    }

    // A change that was cut off after its fields were taken out of reach (the program gone):
    // opening the designer gives them their names back, values and all.
    void alteracaoInterrompidaRestaurada()
    {
        VERIFICA_BD(
            console.execute(QStringLiteral("ALTER TABLE Fichas RENAME COLUMN Codigo TO `~Codigo~`, "
                                           "RENAME COLUMN Obs TO `~Obs~`")));
        TFrmNovo designer(
            dados->Cadastros, mensagens, [] {}, [](const QString&) {});
        VERIFICA_BD(designer.editar(QStringLiteral("Fichas")));
        QCOMPARE(colunas(console, QStringLiteral("Fichas")), kColunasAntes);
        QCOMPARE(registros(console, QStringLiteral("Fichas")), kRegistrosAntes);
    }

    // Another client changes the columns while the designer is open: nothing of the user's
    // change is made on columns it no longer knows.
    void estruturaMudadaEnquantoEditava()
    {
        TFrmNovo designer(
            dados->Cadastros, mensagens, [] {}, [](const QString&) {});
        VERIFICA_BD(designer.editar(QStringLiteral("Fichas")));
        designer.ValueListEditor1->setCurrentCell(4, 1);  // Dia, empty: deleted without a question
        designer.JvXPButton2->click();
        VERIFICA_BD(console.execute(
            QStringLiteral("ALTER TABLE Fichas CHANGE Dia Vencimento DATE, CHANGE Obs Dia TEXT")));
        designer.JvXPButton3->click();
        QVERIFY(!mensagens.dialogos.isEmpty());
        QVERIFY2(mensagens.dialogos.last().texto.startsWith(
                     QStringLiteral("A estrutura do cadastro Fichas foi alterada por outro "
                                    "usuário enquanto você o editava. Nada foi alterado")),
                 qPrintable(mensagens.dialogos.last().texto));
        QCOMPARE(colunas(console, QStringLiteral("Fichas")),
                 QStringList({"index bigint(20)", "Nome varchar(255)", "Valor decimal(18,2)",
                              "Codigo varchar(255)", "Dia text", "Vencimento date"}));
    }

    // The server killed while it rebuilds a large table: after the restart, and once the
    // designer has given back the names of fields an interrupted change took out of reach, the
    // table is wholly as it was or wholly changed, never in between, and no record is lost.
    void servidorDerrubadoDuranteAlteracao()
    {
        ServidorDescartavel servidor;
        QString erro;
        QVERIFY2(servidor.iniciar(erro), qPrintable(erro));
        Connection conexao(servidor.configuracao());
        AlteracaoPedida pedida;
        VERIFICA_BD(pedida = tabelaLonga(conexao, QStringLiteral("Grande")));
        pedida.depois.append({QString(), QStringLiteral("Nova"), TipoDeCampo::Texto});
        std::thread alteracao([&] {
            try {
                Connection propria(servidor.configuracao());
                AlterarTabela(propria, pedida, nullptr);
            } catch (const DbError&) {
                // the server went down under it
            }
        });
        QTest::qWait(700);
        servidor.derrubar();
        alteracao.join();
        QVERIFY2(servidor.subir(erro), qPrintable(erro));
        Connection depois(servidor.configuracao());
        VERIFICA_BD(RestaurarAlteracaoInterrompida(depois, QStringLiteral("Grande")));
        QStringList estrutura;
        VERIFICA_BD(estrutura = colunas(depois, QStringLiteral("Grande")));
        const QStringList velha = {"index bigint(20)", "Nome varchar(255)", "Codigo varchar(255)"};
        const QStringList nova = {"index bigint(20)", "Nome varchar(255)", "Codigo int(11)",
                                  "Nova varchar(255)"};
        QVERIFY2(estrutura == velha || estrutura == nova, qPrintable(estrutura.join(u',')));
        QCOMPARE(depois.select(QStringLiteral("SELECT COUNT(*), SUM(Codigo = `index`), "
                                              "SUM(Nome = CONCAT('nome ', `index`)) FROM "
                                              "tabelora.Grande"),
                               {})[0],
                 BoundRow({QByteArray("300000"), QByteArray("300000"), QByteArray("300000")}));
    }

    // The server stops answering (a hung machine) while it converts the table, and nobody is
    // there to press Cancelar: the change does not wait for ever, but ends saying that its
    // outcome is not known. Once the server answers again, the table is as it was or as asked,
    // with every value whole.
    void servidorParadoDuranteAlteracao()
    {
        ServidorDescartavel servidor;
        QString erro;
        QVERIFY2(servidor.iniciar(erro), qPrintable(erro));
        Connection olhando(servidor.configuracao());
        AlteracaoPedida pedida;
        VERIFICA_BD(pedida = tabelaLonga(olhando, QStringLiteral("Grande")));
        QString aviso;
        std::thread alteracao([&] {
            try {
                Connection propria(servidor.configuracao());
                AlterarTabela(propria, pedida, nullptr);
            } catch (const DbError& falha) {
                aviso = falha.userText();
            }
        });
        QVERIFY(aguardar([&] { return alteracaoEmCurso(olhando); }));
        servidor.suspender();
        alteracao.join();
        servidor.retomar();
        QVERIFY2(aviso.contains(QStringLiteral("não foi possível saber")), qPrintable(aviso));

        QVERIFY(aguardar([&] { return !alteracaoEmCurso(olhando); }));
        VERIFICA_BD(RestaurarAlteracaoInterrompida(olhando, QStringLiteral("Grande")));
        QStringList estrutura;
        VERIFICA_BD(estrutura = colunas(olhando, QStringLiteral("Grande")));
        const QStringList velha = {"index bigint(20)", "Nome varchar(255)", "Codigo varchar(255)"};
        const QStringList nova = {"index bigint(20)", "Nome varchar(255)", "Codigo int(11)"};
        QVERIFY2(estrutura == velha || estrutura == nova, qPrintable(estrutura.join(u',')));
        QCOMPARE(*olhando.select(QStringLiteral("SELECT SUM(Codigo = `index`) FROM "
                                                "tabelora.Grande"),
                                 {})[0][0],
                 QByteArray("300000"));
    }

    // A copy with its records, one without, and one cancelled halfway that leaves no table.
    void duplicar()
    {
        const auto responderNome = [](const QString& nome) {
            QTimer::singleShot(0, [nome] {
                auto* pergunta = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                QVERIFY(pergunta);
                pergunta->setTextValue(nome);
                pergunta->accept();
            });
        };
        mensagens.respostas = {Mensagens::Sim};
        responderNome(QStringLiteral("Fichas de 2026"));
        QCOMPARE(DuplicarCadastro(dados->Cadastros, mensagens, QStringLiteral("Fichas"), nullptr),
                 QStringLiteral("Fichas_de_2026"));
        QCOMPARE(colunas(console, QStringLiteral("Fichas_de_2026")), kColunasAntes);
        QCOMPARE(registros(console, QStringLiteral("Fichas_de_2026")), kRegistrosAntes);

        // A name in use is refused with the designer's message, and asked again.
        mensagens = {};
        mensagens.respostas = {Mensagens::Nao};
        responderNome(QStringLiteral("fichas"));
        bool recusado = false;
        mensagens.enquantoAberta = [&] {
            if (!std::exchange(recusado, true))
                responderNome(QStringLiteral("Vazia"));
        };
        QCOMPARE(DuplicarCadastro(dados->Cadastros, mensagens, QStringLiteral("Fichas"), nullptr),
                 QStringLiteral("Vazia"));
        QCOMPARE(mensagens.caixas.value(0).texto,
                 QStringLiteral("Já existe um cadastro chamado Fichas. Escolha outro nome."));
        QCOMPARE(colunas(console, QStringLiteral("Vazia")), kColunasAntes);
        QCOMPARE(registros(console, QStringLiteral("Vazia")), QStringList());

        // The copy waits behind another user's lock and is cancelled: no table is left.
        Connection outro(configuracaoDeTeste());
        // Cancelar once the copy waits on the server.
        EsperaComAcao cancelada;
        cancelada.quando = [&] { return console.tableNames().contains(QStringLiteral("Metade")); };
        cancelada.antes = [&] { segurarCopia(outro, 1); };
        bool cancelou = false;  // the removal of the half copy that follows is waited for alone
        cancelada.comandoEsperando = [&] {
            return cancelou ||
                   console.select(
                       QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                      "WHERE INFO LIKE 'INSERT INTO %Metade%'"),
                       {})[0][0] != QByteArray("0");
        };
        cancelada.acao = [&](const std::function<void()>& cancelar) {
            if (!std::exchange(cancelou, true))
                cancelar();
            else  // the removal waits for the other user's transaction on the copy
                outro.execute(QStringLiteral("ROLLBACK"));
        };
        bool falhou = false;
        try {
            Connection conexao(configuracaoDeTeste());
            conexao.execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 30"));
            DuplicarTabela(conexao, QStringLiteral("Fichas"), QStringLiteral("Metade"), true,
                           &cancelada);
        } catch (const DbError& erro) {
            falhou = true;
            QCOMPARE(erro.userText(),
                     QStringLiteral("A cópia do cadastro Fichas foi cancelada. Nada foi criado."));
        }
        QVERIFY(falhou);
        QVERIFY(!console.tableNames().contains(QStringLiteral("Metade")));
    }

    // A structure change cancelled while the server converts the table: the server ends it,
    // the table is as it was, its fields have their names back, and the user is told so.
    void alteracaoCancelada()
    {
        AlteracaoPedida pedida;
        VERIFICA_BD(pedida = tabelaLonga(console, QStringLiteral("Longa")));
        EsperaComAcao cancelada;
        cancelada.comandoEsperando = [&] { return alteracaoEmCurso(console); };
        bool cancelou = false;
        cancelada.acao = [&](const std::function<void()>& cancelar) {
            if (!std::exchange(cancelou, true))
                cancelar();  // the question of what it left is waited for alone
        };
        QString aviso;
        try {
            Connection conexao(configuracaoDeTeste());
            AlterarTabela(conexao, pedida, &cancelada);
        } catch (const DbError& erro) {
            aviso = erro.userText();
        }
        QVERIFY(cancelou);  // while it ran
        QCOMPARE(aviso,
                 QStringLiteral("A alteração do cadastro Longa foi cancelada. Nada foi alterado."));
        QCOMPARE(colunas(console, QStringLiteral("Longa")),
                 (QStringList{"index bigint(20)", "Nome varchar(255)", "Codigo varchar(255)"}));
        QCOMPARE(
            *console.select(QStringLiteral("SELECT SUM(Codigo = `index`) FROM Longa"), {})[0][0],
            QByteArray("300000"));
    }

    // A copy with its records reads them as committed when it starts, holding none: another
    // user's save of a record already copied goes through at once, and the copy holds every
    // record once, as it was. Where the binary log records statements, which cannot record
    // such a copy, it is made as before, holding what it read until its end.
    void duplicarSemPrenderOsRegistros_data()
    {
        QTest::addColumn<bool>("logDeComandos");
        QTest::newRow("sem log binário") << false;
        QTest::newRow("log binário de comandos") << true;
    }
    void duplicarSemPrenderOsRegistros()
    {
        QFETCH(bool, logDeComandos);
        ServidorDescartavel proprio;
        ConnectionSettings banco = configuracaoDeTeste();
        if (logDeComandos) {
            proprio.opcoes = {QStringLiteral("--log-bin"),
                              QStringLiteral("--binlog-format=STATEMENT"),
                              QStringLiteral("--server-id=1")};
            QString erro;
            QVERIFY2(proprio.iniciar(erro), qPrintable(erro));
            banco = proprio.configuracao();
            Connection preparo(banco);
            VERIFICA_BD(criarFichas(preparo));
        }
        Connection conexao(banco), outro(banco), quemSalva(banco);
        VERIFICA_BD(quemSalva.execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")));
        // The copy is held once it has copied the first record; meanwhile another user saves it.
        EsperaComAcao espera;
        espera.quando = [&] { return conexao.tableNames().contains(QStringLiteral("Metade")); };
        espera.antes = [&] { segurarCopia(outro, 2); };
        espera.comandoEsperando = [&] { return esperaPorTrava(conexao); };
        QString aoSalvar;
        espera.acao = [&](const std::function<void()>&) {
            if (!esperaPorTrava(conexao))
                return;  // the copy the binary log refused, ended before it wrote anything
            aoSalvar = textoDoErro([&] {
                quemSalva.execute(
                    QStringLiteral("UPDATE Fichas SET Nome = 'Ana Maria' WHERE `index` = 1"));
            });
            outro.execute(QStringLiteral("ROLLBACK"));
        };
        VERIFICA_BD(DuplicarTabela(conexao, QStringLiteral("Fichas"), QStringLiteral("Metade"),
                                   true, &espera));
        QVERIFY2(aoSalvar.isEmpty() != logDeComandos, qPrintable(aoSalvar));
        QCOMPARE(registros(conexao, QStringLiteral("Metade")), kRegistrosAntes);
    }

private:
    MensagensRoteirizadas mensagens;
    Connection console{configuracaoDeTeste()};
    std::unique_ptr<TDmDados> dados;
};

TABELORA_TEST_MAIN(TesteEstrutura)
#include "tst_estrutura.moc"
