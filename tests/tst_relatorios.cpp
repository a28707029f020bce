#include "bancodeteste.h"
#include "datasetdobanco.h"
#include "formatosdeetiquetas.h"
#include "marcador.h"
#include "mensagensroteirizadas.h"
#include "pdfdeteste.h"
#include "relatoriodeetiquetas.h"
#include "relatorioemlista.h"
#include "tabledataset.h"
#include "tfrmetiquetas.h"
#include "tfrmimpressao.h"
#include "tfrmopcoesdalista.h"
#include "tfrmvisualizacao.h"
#include "valores.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <map>

namespace {

const QString kSite = QStringLiteral("http://www.orvalen.example");

// The value a line of the list report prints for a sum, from the server's text of it.
QString brasileiro(const QByteArray& servidor)
{
    return valores::decimalBrasileiro(QString::fromLatin1(servidor));
}

}  // namespace

class TesteRelatorios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { app()->setMensagens(mensagens); }
    void init()
    {
        mensagens = {};
        VERIFICA_BD(esvaziarBanco(console));
        // The amounts reach thousands, some negative, so that sums show their grouping; the
        // cities of a group are far apart in the sort order, so that grouping gathers them.
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Pedidos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(60), "
            "Cidade VARCHAR(40), Quantidade INT, Valor DECIMAL(12,2), Obs VARCHAR(255), "
            "Fim VARCHAR(20), Descricao VARCHAR(255))")));
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Pedidos (Nome, Cidade, Quantidade, Valor, Obs, Fim, Descricao) SELECT "
            "CONCAT('Pessoa ', seq), ELT(1 + seq % 4, 'São Paulo', 'Recife', 'São Luís', "
            "'Curitiba'), CAST(seq % 50 AS SIGNED) - 10, CAST(seq * 7919 % 500000 AS SIGNED) / 100 "
            "- 700, "
            "REPEAT(CONCAT('linha ', seq, '\\n'), seq % 11), CONCAT('fim ', seq), "
            "CONCAT('Descrição longa ', REPEAT('de um pedido ', seq % 12)) "
            "FROM seq_1_to_400")));
        dados = std::make_unique<DatasetDoBanco>(conexao);
        dados->setTableName(QStringLiteral("Pedidos"));
        VERIFICA_BD(dados->open());
        dialogo = std::make_unique<TFrmImpressao>(*dados, kSite, mensagens);
    }
    void cleanup() { QCOMPARE(app()->excecoesSemGuarda(), 0); }

    // Grouped by city over the records a search passes, in the order of the amounts: each
    // group's count and sums, and the grand total, are the server's COUNT and SUM of the same
    // records; each group heads its own records; the header says the filter in words and the
    // footer "Página k de n" on every page.
    void listaAgrupadaComTotais()
    {
        const int cidade = dados->fieldIndex(QStringLiteral("Cidade"));
        VERIFICA_BD(dados->setSortedFields(QStringLiteral("Valor")));
        VERIFICA_BD(dados->setPesquisa({cidade}, QStringLiteral("São")));
        VERIFICA_BD(dados->setFiltered(true));
        OpcoesDaLista opcoes;
        opcoes.cadastro = QStringLiteral("Pedidos");
        opcoes.filtro = dados->filtroEmPalavras();
        opcoes.data = QDate(2026, 12, 20);
        opcoes.colunas = {dados->fieldIndex(QStringLiteral("Nome")), cidade,
                          dados->fieldIndex(QStringLiteral("Quantidade")),
                          dados->fieldIndex(QStringLiteral("Valor"))};
        opcoes.agrupar = cidade;
        QCOMPARE(opcoes.filtro, QStringLiteral("Cidade contém 'São'"));
        const QStringList paginas = imprimir([&] { dialogo->imprimirLista(opcoes, false); });
        QVERIFY(paginas.size() > 3);

        const BoundRows servidor = console.select(
            QStringLiteral("SELECT Cidade, COUNT(*), SUM(Quantidade), SUM(Valor) FROM Pedidos "
                           "WHERE Cidade LIKE '%São%' GROUP BY Cidade UNION ALL SELECT '', "
                           "COUNT(*), SUM(Quantidade), SUM(Valor) FROM Pedidos WHERE Cidade "
                           "LIKE '%São%'"),
            {});
        std::map<QString, QStringList> esperados;
        for (const BoundRow& linha : servidor) {
            const QString nome = QString::fromUtf8(linha.valor(0));
            const QString rotulo = nome.isEmpty() ? QStringLiteral("Total geral:")
                                                  : QStringLiteral("Total de %1:").arg(nome);
            esperados[rotulo] = {
                QStringLiteral("%1 registros").arg(QString::fromLatin1(linha.valor(1))),
                brasileiro(linha.valor(2)), brasileiro(linha.valor(3))};
        }
        QCOMPARE(esperados.size(), size_t(3));

        // Each line of the text, with where the groups start and end.
        QStringList linhas;
        for (int p = 0; p < paginas.size(); ++p) {
            const QStringList daPagina = paginas[p].split(QLatin1Char('\n'));
            QVERIFY2(daPagina.value(0).contains(QStringLiteral("Pedidos")) &&
                         daPagina.value(0).contains(QStringLiteral("20/12/2026")),
                     qPrintable(daPagina.value(0)));
            QVERIFY(paginas[p].contains(QStringLiteral("Cidade contém 'São'")));
            QVERIFY2(paginas[p].contains(
                         QStringLiteral("Página %1 de %2").arg(p + 1).arg(paginas.size())),
                     qPrintable(QString::number(p + 1)));
            linhas += daPagina;
        }
        std::map<QString, QStringList> achados;
        QString grupo;
        int registrosDoGrupo = 0;
        QStringList ordemDosGrupos;
        for (int i = 0; i < linhas.size(); ++i) {
            const QString linha = linhas[i].simplified();
            if (linha.startsWith(QStringLiteral("Cidade: "))) {
                grupo = linha.mid(8);
                ordemDosGrupos.append(grupo);
                registrosDoGrupo = 0;
            } else if (linha.startsWith(QStringLiteral("Pessoa "))) {
                QVERIFY2(linha.contains(grupo), qPrintable(linha));  // under its own heading
                ++registrosDoGrupo;
            } else if (linha.startsWith(QStringLiteral("Total "))) {
                const QRegularExpressionMatch m =
                    QRegularExpression(
                        QStringLiteral("^(Total (?:de .+|geral):) (\\d+ registros)(.*)$"))
                        .match(linha);
                QVERIFY2(m.hasMatch(), qPrintable(linha));
                QString somas = m.captured(3).trimmed();
                if (somas.isEmpty())  // the sums on the line below the words
                    somas = linhas.value(i + 1).simplified();
                achados[m.captured(1)] = QStringList{m.captured(2)} + somas.split(QLatin1Char(' '));
                if (m.captured(1) != QStringLiteral("Total geral:"))
                    QCOMPARE(QStringLiteral("%1 registros").arg(registrosDoGrupo), m.captured(2));
            }
        }
        QCOMPARE(achados, esperados);
        // The groups in the order their first record comes.
        QStringList primeiros;
        for (int r = 0; r < dados->recordCount(); ++r)
            if (!primeiros.contains(dados->textAt(r, cidade)))
                primeiros.append(dados->textAt(r, cidade));
        QCOMPARE(ordemDosGrupos, primeiros);
    }

    // The dialog: every field a column by default, in field order, the key left out; a wide
    // set of columns asks for landscape, a narrow one for portrait.
    void opcoesDaLista()
    {
        TFrmOpcoesDaLista opcoes(*dados);
        QCOMPARE(opcoes.LstColunas->count(), 7);
        QCOMPARE(opcoes.LstColunas->item(0)->text(), QStringLiteral("Nome"));
        QCOMPARE(opcoes.opcoes().colunas, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(opcoes.opcoes().agrupar, -1);
        QVERIFY(opcoes.paisagem());  // Descricao holds long texts
        for (int i : {0, 1, 2, 4, 6})
            opcoes.LstColunas->item(i)->setCheckState(Qt::Unchecked);
        QCOMPARE(opcoes.opcoes().colunas, (std::vector<int>{4, 6}));
        QVERIFY(!opcoes.paisagem());
        opcoes.CmbOrientacao->setCurrentIndex(2);
        QVERIFY(opcoes.paisagem());
    }

    // Forms of every height, as many to a page as fit, and none starts on one page and ends
    // on another; the long texts are whole, their line breaks kept.
    void fichasNuncaDivididas()
    {
        const QStringList paginas = imprimir([&] { dialogo->imprimirFichas(); });
        QVERIFY(paginas.size() > 5);
        int vistas = 0;
        for (int r = 1; r <= 400; ++r) {
            const QString nome = QStringLiteral("Pessoa %1\n").arg(r);
            const QString fim = QStringLiteral("fim %1\n").arg(r);
            const auto pagina = std::find_if(paginas.begin(), paginas.end(), [&](const QString& p) {
                return p.contains(
                    QRegularExpression(QStringLiteral("Nome:\\s+Pessoa %1\\n").arg(r)));
            });
            QVERIFY2(pagina != paginas.end(), qPrintable(nome));
            QVERIFY2(
                pagina->contains(QRegularExpression(QStringLiteral("Fim:\\s+fim %1\\n").arg(r))),
                qPrintable(nome));
            QCOMPARE(pagina->count(QRegularExpression(QStringLiteral("\\blinha %1\\n").arg(r))),
                     r % 11);
            ++vistas;
        }
        QCOMPARE(vistas, 400);
    }

    // Each sheet format puts each label's text where the sheet has the label: the text's box
    // starts inside the label's corner, the first record on the label the user starts at, the
    // rest across and down, over as many sheets as needed.
    void etiquetasNasPosicoes_data()
    {
        QTest::addColumn<int>("formato");
        for (size_t i = 0; i < formatosDeEtiquetas().size(); ++i)
            QTest::newRow(qPrintable(formatosDeEtiquetas()[i].codigo)) << int(i);
        QTest::newRow("Personalizada") << -1;
    }
    void etiquetasNasPosicoes()
    {
        QFETCH(int, formato);
        FormatoDeEtiqueta f;
        if (formato >= 0) {
            f = formatosDeEtiquetas()[size_t(formato)];
        } else {
            f.colunas = 3;
            f.linhas = 8;
            f.largura = 63.5;
            f.altura = 33.9;
            f.margemSuperior = 13.1;
            f.margemEsquerda = 7.2;
            f.espacoHorizontal = 2.5;
            f.espacoVertical = 0.4;
        }
        VERIFICA_BD(
            console.execute(QStringLiteral("CREATE TABLE Etiquetas (`index` BIGINT "
                                           "AUTO_INCREMENT PRIMARY KEY, Texto VARCHAR(9))")));
        const int registros = f.porFolha() + 3;
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Etiquetas (Texto) SELECT CONCAT('E', seq) FROM seq_1_to_%1")
                .arg(registros)));
        DatasetDoBanco etiquetas(conexao);
        etiquetas.setTableName(QStringLiteral("Etiquetas"));
        VERIFICA_BD(etiquetas.open());
        TFrmImpressao impressao(etiquetas, kSite, mensagens);
        constexpr int kInicio = 3;
        const QString arquivo = pasta.filePath(QStringLiteral("etiquetas.pdf"));
        imprimirEm(impressao, arquivo,
                   [&] { impressao.imprimirEtiquetas(f, {1}, kInicio, false); });

        const QString info = pdf::executar(QStringLiteral("pdfinfo"), {arquivo});
        const int folhas = (kInicio - 1 + registros + f.porFolha() - 1) / f.porFolha();
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(folhas))),
                 qPrintable(info));
        const QSizeF papel = QPageSize(f.papel).size(QPageSize::Millimeter);
        int vistas = 0;
        for (const pdf::Palavra& p : pdf::palavras(arquivo)) {
            if (!p.texto.startsWith(QLatin1Char('E')))
                continue;
            const int registro = p.texto.mid(1).toInt();
            const int posicao = kInicio - 1 + registro - 1;
            QCOMPARE(p.pagina, posicao / f.porFolha());
            const QRectF etiqueta = RelatorioDeEtiquetas::retangulo(f, posicao % f.porFolha());
            const QString onde = QStringLiteral("%1 em %2,%3 mm; etiqueta em %4,%5 mm")
                                     .arg(p.texto)
                                     .arg(p.caixa.left())
                                     .arg(p.caixa.top())
                                     .arg(etiqueta.left())
                                     .arg(etiqueta.top());
            const double dentro = RelatorioDeEtiquetas::kFolgaInterna;
            QVERIFY2(qAbs(p.caixa.left() - (etiqueta.left() + dentro)) < 0.8, qPrintable(onde));
            QVERIFY2(p.caixa.top() >= etiqueta.top() + dentro - 0.5 &&
                         p.caixa.bottom() <= etiqueta.bottom() + 0.1,
                     qPrintable(onde));
            QVERIFY2(etiqueta.right() <= papel.width() && etiqueta.bottom() <= papel.height(),
                     qPrintable(onde));
            ++vistas;
        }
        QCOMPARE(vistas, registros);
    }

    // The test page: one sheet with every label's outline and number, whatever the records.
    void paginaDeTesteDasEtiquetas()
    {
        const FormatoDeEtiqueta& f = formatosDeEtiquetas()[0];
        const QString arquivo = pasta.filePath(QStringLiteral("teste.pdf"));
        imprimirEm(*dialogo, arquivo, [&] { dialogo->imprimirEtiquetas(f, {1}, 1, true); });
        const std::vector<pdf::Palavra> palavras = pdf::palavras(arquivo);
        QCOMPARE(int(palavras.size()), f.porFolha());
        for (const pdf::Palavra& p : palavras) {
            const QRectF etiqueta = RelatorioDeEtiquetas::retangulo(f, p.texto.toInt() - 1);
            QVERIFY2(etiqueta.contains(p.caixa.center()), qPrintable(p.texto));
        }
        executar(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("150"),
                  QStringLiteral("-singlefile"), arquivo, pasta.filePath(QStringLiteral("teste"))});
        const QImage folha(pasta.filePath(QStringLiteral("teste.pgm")));
        QVERIFY(!folha.isNull());
        // The outline of the first label crosses its top edge's middle.
        const QRectF primeira = RelatorioDeEtiquetas::retangulo(f, 0);
        const QPoint borda(int(primeira.center().x() / 25.4 * 150),
                           int(primeira.top() / 25.4 * 150));
        int escuro = 255;
        for (int dy = -3; dy <= 3; ++dy)
            escuro = std::min(escuro, qGray(folha.pixel(borda + QPoint(0, dy))));
        QVERIFY2(escuro < 128, qPrintable(QString::number(escuro)));
    }

    // One letter a record, each on a page of its own, its marks filled in whatever their case;
    // a mark of no field stays as written; in HTML a value goes in as text, not markup.
    void malaDireta()
    {
        VERIFICA_BD(dados->setFilter(QStringLiteral("Quantidade = 7")));
        VERIFICA_BD(dados->setFiltered(true));
        const int cartas = dados->recordCount();
        QVERIFY(cartas >= 5);
        QStringList paginas = imprimir([&] {
            dialogo->imprimirCartas(
                QStringLiteral("Prezado(a) «Nome»,\n\nSua cidade: «cidade»\n«Desconhecido»"),
                false);
        });
        QCOMPARE(paginas.size(), cartas);
        for (int r = 0; r < cartas; ++r) {
            QVERIFY2(paginas[r].contains(QStringLiteral("Prezado(a) %1,").arg(dados->textAt(r, 1))),
                     qPrintable(paginas[r]));
            QVERIFY(paginas[r].contains(QStringLiteral("Sua cidade: %1").arg(dados->textAt(r, 2))));
            QVERIFY(paginas[r].contains(QStringLiteral("«Desconhecido»")));
        }
        VERIFICA_BD(console.execute(QStringLiteral(
            "UPDATE Pedidos SET Nome = '<i>marcado</i> & cia' WHERE Quantidade = 7")));
        VERIFICA_BD(dados->refresh());
        paginas = imprimir(
            [&] { dialogo->imprimirCartas(QStringLiteral("<p>Olá, <b>«Nome»</b>!</p>"), true); });
        QCOMPARE(paginas.size(), cartas);
        QVERIFY2(paginas[0].contains(QStringLiteral("Olá, <i>marcado</i> & cia!")),
                 qPrintable(paginas[0]));
    }

    // Every button of the dialog is reached by the keyboard, shows it has the focus and prints
    // on Enter; the texts follow a change of language at once.
    void teclado()
    {
        dialogo->show();
        QVERIFY(QTest::qWaitForWindowActive(dialogo.get()));
        // The frame the focus draws: a button looks other than when another has the focus.
        dialogo->BtnFicha->setFocus();
        const QImage comFoco = dialogo->BtnFicha->grab().toImage();
        dialogo->BtnLista->setFocus();
        QCOMPARE_NE(dialogo->BtnFicha->grab().toImage(), comFoco);
        dialogo->SpeedButton1->setFocus();
        QList<QWidget*> vistos;
        for (int i = 0; i < 6; ++i) {
            vistos.append(dialogo->focusWidget());
            QTest::keyClick(dialogo->focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* b : std::initializer_list<QWidget*>{
                 dialogo->SpeedButton1, dialogo->SpeedButton2, dialogo->BtnLista, dialogo->BtnFicha,
                 dialogo->BtnEtiquetas, dialogo->BtnMalaDireta})
            QVERIFY2(vistos.contains(b), qPrintable(b->objectName()));
        int previas = 0;
        connect(dialogo.get(), &TFrmImpressao::visualizacaoAberta, [&](QDialog* previa) {
            ++previas;
            QTimer::singleShot(0, previa, &QDialog::reject);
        });
        for (QToolButton* b : {dialogo->SpeedButton1, dialogo->BtnFicha}) {
            dialogo->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialogo.get()));
            b->setFocus();
            QTest::keyClick(dialogo.get(), b == dialogo->BtnFicha ? Qt::Key_Enter : Qt::Key_Return);
        }
        QCOMPARE(previas, 2);
    }

    // The dialog made at start-up, and each new window, speak the language chosen since: a
    // translator that marks every text it is asked for stands for the English one.
    void idioma()
    {
        struct Marcador : QTranslator {
            QString translate(const char*, const char* texto, const char*, int) const override
            {
                return QStringLiteral("EN:") + QString::fromUtf8(texto);
            }
            bool isEmpty() const override { return false; }
        } marcador;
        QCoreApplication::installTranslator(&marcador);
        const auto removido = qScopeGuard([&] { QCoreApplication::removeTranslator(&marcador); });
        // The dialog hears of the change from the event loop.
        QTRY_COMPARE(dialogo->windowTitle(), QStringLiteral("EN:Impressão"));
        QCOMPARE(dialogo->SpeedButton2->text(),
                 QStringLiteral("EN:Imprimir todos os registros filtrados"));
        QCOMPARE(dialogo->BtnMalaDireta->text(), QStringLiteral("EN:Mala direta"));
        QCOMPARE(TFrmEtiquetas(*dados).BtnTeste->text(), QStringLiteral("EN:&Página de teste"));
        QCOMPARE(TFrmOpcoesDaLista(*dados).LblAgrupar->text(), QStringLiteral("EN:&Agrupar por:"));
        QCoreApplication::removeTranslator(&marcador);
        QTRY_COMPARE(dialogo->BtnLista->text(), QStringLiteral("Relatório em lista"));
    }

private:
    // Runs a printout whose preview saves its PDF (as the user's "Salvar PDF…" does) and gives
    // the text of each page.
    QStringList imprimir(const std::function<void()>& impressao)
    {
        const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
        QFile::remove(arquivo);
        imprimirEm(*dialogo, arquivo, impressao);
        return pdf::paginas(arquivo);
    }
    void imprimirEm(TFrmImpressao& janela, const QString& arquivo,
                    const std::function<void()>& impressao)
    {
        mensagens.arquivos = {arquivo};
        const auto ligacao =
            connect(&janela, &TFrmImpressao::visualizacaoAberta, [](QDialog* previa) {
                static_cast<TFrmVisualizacao*>(previa)->BtnPdf->click();
                QTimer::singleShot(0, previa, &QDialog::reject);
            });
        impressao();
        disconnect(ligacao);
    }
    static QString executar(const QString& programa, const QStringList& argumentos)
    {
        return pdf::executar(programa, argumentos);
    }

    MensagensRoteirizadas mensagens;
    Connection console{configuracaoDeTeste()};
    Connection conexao{configuracaoDeTeste()};
    std::unique_ptr<DatasetDoBanco> dados;
    std::unique_ptr<TFrmImpressao> dialogo;
    QTemporaryDir pasta;
};

TABELORA_TEST_MAIN(TesteRelatorios)
#include "tst_relatorios.moc"
