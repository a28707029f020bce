/*
 * Runs the rules of the typed fields against a real database: how text is read, stored and shown,
 * how tables are created and altered, and how records are searched, exported and imported. One
 * connection is opened once, and the database is emptied before each test function and each data
 * row, so a test builds the tables it needs and may reuse their names. Most of them create a
 * table, drive it through a dataset or an import, then check the result through the same
 * connection. Positions in a dataset or an import count the `index` column as 0, while the field
 * lists of a structure leave it out, so the same field is one lower there.
 */
#include "alteracaodetabela.h"
#include "bancodeteste.h"
#include "campo.h"
#include "datasetdobanco.h"
#include "documentos.h"
#include "esquema.h"
#include "estrutura.h"
#include "exportacao.h"
#include "gestaodecadastros.h"
#include "importacao.h"
#include "importar.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using T = TipoDeCampo;

// Builds a field in memory, with no table behind it, for the tests that only read and show values.
// The mask comes from the type's description, and a list gets two options, whose order the refusal
// text "(Aberto, Pago)" relies on.
Campo campoDo(TipoDeCampo tipo)
{
    Campo campo = campoDoDesigner(tipo);
    campo.nome = QStringLiteral("Campo");
    campo.mascara = QLatin1String(descricaoDoTipo(tipo).mascara);
    if (tipo == T::Lista)
        campo.opcoes = {QStringLiteral("Aberto"), QStringLiteral("Pago")};
    return campo;
}

// Every field type, each with its rules, as the designer makes them.
QList<CampoNovo> umDeCadaTipo()
{
    // The order is relied on by number further down: with `index` at 0, Preco_Unitario is field 2,
    // CPF 7, CEP 9, Telefone 10 and Email 11. A definition's braces hold the name as typed, the
    // options, required and unique, so CPF is the unique field and Email the required one.
    // Inserting a type in the middle shifts those numbers and the lists of typed values.
    return {{QStringLiteral("Nome"), T::Texto},
            {QStringLiteral("Preco_Unitario"), T::Moeda, {QStringLiteral("Preço Unitário")}},
            {QStringLiteral("Desconto"), T::Percentual},
            {QStringLiteral("Pago"), T::SimNao},
            {QStringLiteral("Situacao"),
             T::Lista,
             {QStringLiteral("Situação"), {QStringLiteral("Aberto"), QStringLiteral("Pago")}}},
            {QStringLiteral("Observacoes"), T::TextoLongo, {QStringLiteral("Observações")}},
            {QStringLiteral("CPF"), T::Cpf, {{}, {}, false, true}},
            {QStringLiteral("CNPJ"), T::Cnpj},
            {QStringLiteral("CEP"), T::Cep},
            {QStringLiteral("Telefone"), T::Telefone},
            {QStringLiteral("Email"), T::Email, {{}, {}, true, false}}};
}

// A file that can't be opened gives empty bytes, which then fail the caller's check of the header.
QByteArray lerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// Keeps the dataset's positions, `index` included, so a field number in an import means the same
// as in the dataset it was built from.
std::vector<Campo> camposDe(const TableDataset& dados)
{
    std::vector<Campo> campos;
    for (int i = 0; i < dados.fieldCount(); ++i)
        campos.push_back(dados.field(i));
    return campos;
}

}  // namespace

class TesteTipos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the tests; if it fails, none of them run.
    void initTestCase() { VERIFICA_BD(console.open()); }
    // Qt Test calls this before each test function, and again before each row of a data-driven
    // one. That is why Clientes and Fichas can be created in several tests without clashing.
    void init() { VERIFICA_BD(esvaziarBanco(console)); }

    // What each type takes as typed, what it keeps and how it shows it again; and what it
    // refuses, with why.
    void valoresDigitados_data()
    {
        QTest::addColumn<TipoDeCampo>("tipo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");  // empty: refused
        QTest::addColumn<QString>("exibido");   // or the refusal's words
        // An empty `guardado` turns the row into a refusal, and `exibido` is then a fragment to
        // look for in the message, not the whole of it. The texts are UTF-8 because symbols and
        // accents are part of what is tested.
        const auto caso = [](const char* nome, T tipo, const char* digitado, const char* guardado,
                             const char* exibido) {
            QTest::newRow(nome) << tipo << QString::fromUtf8(digitado)
                                << QString::fromUtf8(guardado) << QString::fromUtf8(exibido);
        };
        // Symbol and grouping are dropped on reading and put back on showing, with two decimals:
        // "1.234.567,8" is kept as 1234567.8 and shown as R$ 1.234.567,80. A minus sign and
        // parentheses both mean negative, but only the minus is written back.
        caso("moeda com R$", T::Moeda, "R$ 59,80", "59.8", "R$ 59,80");
        caso("moeda agrupada", T::Moeda, "1.234.567,8", "1234567.8", "R$ 1.234.567,80");
        caso("moeda negativa", T::Moeda, "-R$ 10,00", "-10", "-R$ 10,00");
        caso("moeda entre parênteses", T::Moeda, "(R$ 10,00)", "-10", "-R$ 10,00");
        caso("moeda sem espaço", T::Moeda, "R$1234", "1234", "R$ 1.234,00");
        // The dot only groups thousands, so "1.5" is refused instead of being taken as 1,5 or 15.
        caso("moeda com ponto errado", T::Moeda, "R$ 1.5", "", "vírgula antes dos centavos");
        // Here the comma is the decimal mark, which makes three decimals; the value is refused,
        // not rounded.
        caso("moeda com centavos demais", T::Moeda, "1,234", "", "2 casa");
        // A percentage is kept as a fraction, with or without the sign typed: 12,5 becomes 0.125
        // and 100 becomes 1. Two typed decimals therefore need four stored ones, as 0,25% is
        // 0.0025.
        caso("percentual", T::Percentual, "12,5 %", "0.125", "12,5 %");
        caso("percentual sem sinal", T::Percentual, "100", "1", "100 %");
        caso("percentual pequeno", T::Percentual, "0,25%", "0.0025", "0,25 %");
        caso("percentual com casas demais", T::Percentual, "1,255 %", "", "2 casa");
        caso("decimal agrupado", T::Decimal, "1234567,89", "1234567.89", "1.234.567,89");
        // Several words lead to the same two stored values, and showing always gives Sim or Não,
        // whatever was typed.
        caso("sim", T::SimNao, "Sim", "1", "Sim");
        caso("x", T::SimNao, "X", "1", "Sim");
        caso("verdadeiro", T::SimNao, "verdadeiro", "1", "Sim");
        caso("não sem acento", T::SimNao, "nao", "0", "Não");
        caso("zero", T::SimNao, "0", "0", "Não");
        caso("false", T::SimNao, "false", "0", "Não");
        caso("talvez", T::SimNao, "talvez", "", "nem Não");
        // Options match without regard to case, but the list's own spelling is what is stored.
        caso("opção em outra caixa", T::Lista, "pago", "Pago", "Pago");
        caso("fora das opções", T::Lista, "Atrasado", "", "não é uma das opções (Aberto, Pago)");
        // Only the digits are kept, so both ways of typing a CPF give one stored value. This is
        // what lets the unique rule and the search ignore punctuation.
        caso("cpf pontuado", T::Cpf, "529.982.247-25", "52998224725", "529.982.247-25");
        caso("cpf sem pontos", T::Cpf, "52998224725", "52998224725", "529.982.247-25");
        // The value is text, not a number, so the leading zero survives.
        caso("cpf com zero à esquerda", T::Cpf, "012.345.678-90", "01234567890", "012.345.678-90");
        caso("cpf de dígito errado", T::Cpf, "529.982.247-24", "", "dígitos verificadores");
        // Eleven equal digits satisfy the arithmetic: the first sum is 54, which leaves 10 when
        // divided by 11, and 11 - 10 = 1. They need a refusal of their own beyond the calculation.
        caso("cpf repetido", T::Cpf, "111.111.111-11", "", "dígitos verificadores");
        caso("cpf curto", T::Cpf, "5299822472", "", "11 algarismos");
        caso("cnpj numérico", T::Cnpj, "11.222.333/0001-81", "11222333000181",
             "11.222.333/0001-81");
        // Letters are accepted in lower case and stored in upper case.
        caso("cnpj alfanumérico", T::Cnpj, "12.abc.345/01de-35", "12ABC34501DE35",
             "12.ABC.345/01DE-35");
        caso("cnpj de dígito errado", T::Cnpj, "11.222.333/0001-82", "", "dígitos verificadores");
        // The last two places take digits only, so a letter there is refused for its shape, before
        // the check digits matter.
        caso("cnpj com letra no dígito", T::Cnpj, "12ABC34501DE3A", "", "14 caracteres");
        caso("cep", T::Cep, "01310-100", "01310100", "01310-100");
        caso("cep curto", T::Cep, "1310-100", "", "8 algarismos");
        caso("celular", T::Telefone, "(11) 98765-4321", "11987654321", "(11) 98765-4321");
        // The country code is dropped: the twelve digits typed become the ten that are kept.
        caso("fixo com +55", T::Telefone, "+55 11 3456-7890", "1134567890", "(11) 3456-7890");
        caso("telefone sem DDD", T::Telefone, "98765-4321", "", "DDD");
        caso("celular sem o 9", T::Telefone, "(11) 88765-43210", "", "DDD");
        caso("e-mail", T::Email, "ana@exemplo.com.br", "ana@exemplo.com.br", "ana@exemplo.com.br");
        caso("e-mail sem domínio", T::Email, "ana@exemplo", "", "endereço de e-mail");
        // Hours are stored with seconds and shown without them. With no separator the last two
        // digits are the minutes, so 830 is 08:30.
        caso("hora com h", T::Hora, "8h30", "08:30:00", "08:30");
        caso("hora sem separador", T::Hora, "830", "08:30:00", "08:30");
        caso("hora com dois pontos", T::Hora, "8:30", "08:30:00", "08:30");
        caso("hora só", T::Hora, "8h", "08:00:00", "08:00");
        caso("hora impossível", T::Hora, "25h", "", "hora válida");
    }
    void valoresDigitados()
    {
        QFETCH(TipoDeCampo, tipo);
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        QFETCH(QString, exibido);
        const Campo campo = campoDo(tipo);
        // The result carries either a refusal or a value; an empty refusal means the text was
        // accepted.
        const ValorLido lido = lerValorDigitado(campo, digitado);
        if (guardado.isEmpty()) {
            QVERIFY2(lido.recusa.contains(exibido), qPrintable(lido.recusa));
            // A message may leave the typed text out, but one that has a double quote must contain
            // that text exactly as typed.
            QVERIFY(lido.recusa.contains(digitado) || !lido.recusa.contains(u'"'));
            return;
        }
        QCOMPARE(lido.recusa, QString());
        QVERIFY(lido.valor);
        // Decimals are compared in canonical form, so trailing zeros don't matter and 59,80
        // matches 59.8. Other values must match as they are.
        QCOMPARE(QString::fromUtf8(formaDo(tipo) == Forma::Decimal
                                       ? valores::decimalCanonico(*lido.valor)
                                       : *lido.valor),
                 guardado);
        QCOMPARE(textoDoValor(campo, lido.valor), exibido);
        // What is shown is read back as the same value.
        QCOMPARE(lerValorDigitado(campo, exibido).valor, lido.valor);
    }

    // The check digits against published documents: CPFs and CNPJs valid as issued, and the
    // alphanumeric CNPJ, whose letters count as their code less 48.
    void digitosVerificadores()
    {
        // The digits are computed from the first nine and compared with the last two. The number
        // made mostly of zeros shows that leading zeros must stay in the text, since each position
        // has its own weight.
        for (const char* cpf : {"52998224725", "11144477735", "00000000191"})
            QCOMPARE(documentos::digitosDoCpf(QByteArray(cpf).first(9)), QByteArray(cpf).last(2));
        // Twelve characters go in and two digits come out. For 12ABC34501DE, A counts as 17 and E
        // as 21; the weighted sum is 459, which leaves 8 when divided by 11, so the first digit is
        // 11 - 8 = 3.
        for (const char* cnpj :
             {"11222333000181", "11444777000161", "12ABC34501DE35", "00000000000191"})
            QCOMPARE(documentos::digitosDoCnpj(QByteArray(cnpj).first(12)),
                     QByteArray(cnpj).last(2));
    }

    // A required field refuses an empty value, naming it as the user typed it.
    void obrigatorioVazio()
    {
        // Blanks alone count as empty. The message must use the typed name, E-mail, and not the
        // column name "Campo" that the helper gives.
        Campo campo = campoDo(T::Email);
        campo.nomeDigitado = QStringLiteral("E-mail");
        campo.obrigatorio = true;
        QCOMPARE(lerValorDigitado(campo, QStringLiteral("  ")).recusa,
                 QStringLiteral("O campo E-mail é obrigatório: preencha-o."));
    }

    // A cadastro of every type: each field read back with its type, rules and name as typed, a
    // record of each typed value saved and shown, and the export read back into a copy byte for
    // byte.
    void cadastroDeTodosOsTipos()
    {
        // The table's SQL name has underscores; the name with spaces is passed apart and must come
        // back from the structure.
        VERIFICA_BD(CriarTabela(console, QStringLiteral("Pedidos_de_Vendas"), umDeCadaTipo(),
                                QStringLiteral("Pedidos de Vendas")));
        Estrutura estrutura;
        VERIFICA_BD(estrutura = LerEstrutura(console, QStringLiteral("Pedidos_de_Vendas")));
        QCOMPARE(estrutura.nomeDigitado, QStringLiteral("Pedidos de Vendas"));
        const QList<CampoNovo> feitos = umDeCadaTipo();
        QCOMPARE(estrutura.campos.size(), feitos.size());
        // The structure leaves out `index`, so both lists line up without an offset. Comparing the
        // definitions covers the typed name, options, required and unique at once.
        for (qsizetype i = 0; i < feitos.size(); ++i) {
            QCOMPARE(estrutura.campos[i].tipo, feitos[i].tipo);
            QCOMPARE(estrutura.campos[i].definicao, feitos[i].definicao);
        }

        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pedidos_de_Vendas"));
        VERIFICA_BD(dados.open());
        QCOMPARE(dados.field(2).nomeVisto(), QStringLiteral("Preço Unitário"));
        QVERIFY(dados.field(11).obrigatorio);
        QVERIFY(dados.field(7).unico);
        // One text per field, in the order of umDeCadaTipo. The long text has a line break and a
        // character outside the basic Unicode plane, which storage and the CSV must both carry
        // unchanged.
        const QStringList digitados = {
            QStringLiteral("Ana Souza"),      QStringLiteral("R$ 1.234,56"),
            QStringLiteral("12,5 %"),         QStringLiteral("Sim"),
            QStringLiteral("pago"),           QStringLiteral("linha 1\nlinha 2 😀"),
            QStringLiteral("529.982.247-25"), QStringLiteral("12.ABC.345/01DE-35"),
            QStringLiteral("01310-100"),      QStringLiteral("(11) 98765-4321"),
            QStringLiteral("ana@exemplo.com")};
        VERIFICA_BD(dados.insert());
        // Text i goes to field i + 1, because field 0 is `index`.
        for (int i = 0; i < digitados.size(); ++i)
            dados.setFieldText(i + 1, digitados[i]);
        VERIFICA_BD(dados.post());
        // As typed, but the option as the list writes it.
        QStringList exibidos = digitados;
        // Position 4 is Situacao, typed as "pago" but stored with the capital of its option.
        exibidos[4] = QStringLiteral("Pago");
        for (int i = 0; i < exibidos.size(); ++i)
            QCOMPARE(dados.displayText(i + 1), exibidos[i]);
        // Plain SQL goes round the checks on typed values, so this row can hold a Situacao that is
        // not an option. It also brings NULLs, a negative amount and the smallest percentage the
        // two decimals can show.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Pedidos_de_Vendas (Nome, Preco_Unitario, Desconto, Pago, Situacao, "
            "Observacoes, CPF, Email) VALUES ('Bia', -0.5, 0.0001, 0, 'Outro valor', NULL, "
            "'11144477735', 'b@c.d')")));

        // The export is read back into a copy exactly.
        dados.close();
        // The dataset was open before the SQL insert; opening it again makes it read the second
        // record too.
        VERIFICA_BD(dados.open());
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("pedidos.csv"));
        // Both are shared with the export and the imports by reference. `cancelado` stays false
        // throughout, so these runs go to their end.
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        // Fields 1 to 11 leave out `index`, so the file has no key column.
        QCOMPARE(Exportacao::exportar(dados, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, arquivo, lido,
                                      cancelado)
                     .como,
                 Exportacao::Desfecho::Gravado);
        const QByteArray bytes = lerArquivo(arquivo);
        // The file starts with the UTF-8 byte order mark, and its header has the names as typed,
        // not the column names. The literal is split before "es" because a hex escape would
        // otherwise take the "e" as one more digit.
        QVERIFY2(bytes.startsWith("\xEF\xBB\xBFNome;Pre\xC3\xA7o Unit\xC3\xA1rio;Desconto;Pago;"
                                  "Situa\xC3\xA7\xC3\xA3o;Observa\xC3\xA7\xC3\xB5"
                                  "es;CPF;CNPJ;CEP;"
                                  "Telefone;Email\r\n"),
                 bytes.constData());
        // In the file, money has no R$ and a percentage no space before its sign, unlike on
        // screen. NULL becomes an empty cell, hence the run of semicolons between the CPF and the
        // e-mail.
        QVERIFY2(
            bytes.contains("\r\nBia;-0,50;0,01%;N\xC3\xA3o;Outro valor;;111.444.777-35;;;;b@c.d"),
            bytes.constData());
        // LIKE copies the columns with their comments and indexes but no rows, so the copy has the
        // same field types and rules and starts empty.
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Copia LIKE Pedidos_de_Vendas")));
        dados.setTableName(QStringLiteral("Copia"));
        VERIFICA_BD(dados.open());
        Importacao importacao(bytes, camposDe(dados), QStringLiteral("index"));
        importacao.conferir(lido, cancelado);
        // A value another tool put outside the options is kept by the list, but not typed.
        QCOMPARE(importacao.recusas().size(), size_t(1));
        // The source record is changed in the same way as the file below; otherwise the final
        // comparison would differ in this field.
        VERIFICA_BD(console.execute(QStringLiteral(
            "UPDATE Pedidos_de_Vendas SET Situacao = 'Aberto' WHERE Situacao = 'Outro valor'")));
        // `replace` works in place, so it is given a copy and the exported bytes stay as they
        // were.
        const QByteArray corrigido = QByteArray(bytes).replace("Outro valor", "Aberto");
        Importacao corrigida(corrigido, camposDe(dados), QStringLiteral("index"));
        corrigida.conferir(lido, cancelado);
        QCOMPARE(corrigida.recusas().size(), size_t(0));
        int gravadas = 0;
        VERIFICA_BD(gravadas =
                        importar(corrigida, console, QStringLiteral("Copia"), nullptr, lido));
        // The count is of records written, one for each line below the header.
        QCOMPARE(gravadas, 2);
        // HEX compares the texts by their bytes, so a changed character or line break can't hide
        // behind a collation. Ordering by `index` pairs each record with its copy.
        const QString colunas = QStringLiteral(
            "SELECT HEX(Nome), Preco_Unitario, Desconto, Pago, Situacao, HEX(Observacoes), CPF, "
            "CNPJ, CEP, Telefone, Email FROM %1 ORDER BY `index`");
        std::vector<BoundRow> original, copia;
        VERIFICA_BD(original =
                        console.select(colunas.arg(QStringLiteral("Pedidos_de_Vendas")), {}));
        VERIFICA_BD(copia = console.select(colunas.arg(QStringLiteral("Copia")), {}));
        // Rows hold NULL and an empty text as different values, so the empty cells of the second
        // record must have come back as NULL.
        QVERIFY(original == copia);
    }

    // A unique field refuses a value another record holds, naming that record; a required one
    // refuses a record without it. Turning either rule on where records break it is refused
    // with them, nothing changed.
    void obrigatorioEUnico()
    {
        VERIFICA_BD(CriarTabela(console, QStringLiteral("Clientes"), umDeCadaTipo()));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(dados.open());
        // Tries to add a record and returns the error's text, empty when it was saved. A refused
        // record is still pending afterwards, so the caller cancels before going on.
        const auto novo = [&](const QString& nome, const QString& cpf, const QString& email) {
            return textoDoErro([&] {
                dados.insert();
                dados.setFieldText(1, nome);
                dados.setFieldText(7, cpf);
                dados.setFieldText(11, email);
                dados.post();
            });
        };
        QCOMPARE(novo(QStringLiteral("Ana Souza"), QStringLiteral("529.982.247-25"),
                      QStringLiteral("a@b.co")),
                 QString());
        // The CPF is typed without punctuation this time, yet it clashes because the stored digits
        // are equal. The message shows it punctuated and names the record that holds it.
        QCOMPARE(
            novo(QStringLiteral("Bia"), QStringLiteral("52998224725"), QStringLiteral("b@b.co")),
            QStringLiteral("Já existe um registro com CPF 529.982.247-25 (Ana Souza). O campo "
                           "CPF não aceita valores repetidos."));
        dados.cancel();
        // The CPF is a new one, so the missing e-mail is the only rule broken.
        QCOMPARE(novo(QStringLiteral("Bia"), QStringLiteral("111.444.777-35"), QString()),
                 QStringLiteral("O campo Email é obrigatório: preencha-o."));
        dados.cancel();
        QCOMPARE(dados.recordCount(), 1);

        // Editing the record itself keeps its own value.
        VERIFICA_BD(dados.first());
        // Writing to the current record without insert() edits it. The unique check has to leave
        // this record out, or its own CPF would block the save.
        dados.setFieldText(1, QStringLiteral("Ana S."));
        VERIFICA_BD(dados.post());

        // SQL puts in what the coming checks must find: two records without a CNPJ and two that
        // share one.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Clientes (Nome, CNPJ, Email) VALUES ('X', NULL, 'x@x.x'), "
            "('Y', NULL, 'y@y.y'), ('Z', '11222333000181', 'z@z.z'), ('W', '11222333000181', "
            "'w@w.w')")));
        std::optional<ValoresSemConversao> sem;
        VERIFICA_BD(
            sem = conferirObrigatorio(console, QStringLiteral("Clientes"), QStringLiteral("CNPJ")));
        QVERIFY(sem);
        // The two NULLs just inserted and the first record, which was saved without a CNPJ, make
        // three.
        QCOMPARE(sem->quantos, 3);
        VERIFICA_BD(sem =
                        conferirUnico(console, QStringLiteral("Clientes"), QStringLiteral("CNPJ")));
        QVERIFY(sem);
        // A repeated value is listed once, however many records share it, and the NULLs are not
        // repeats of each other.
        QCOMPARE(sem->primeiros, QStringList{QStringLiteral("11222333000181")});
        VERIFICA_BD(sem =
                        conferirUnico(console, QStringLiteral("Clientes"), QStringLiteral("Nome")));
        // No result means the rule can be turned on: the five names all differ.
        QVERIFY(!sem);
    }

    // Editar: a text that holds valid documents only becomes a CPF; one invalid is refused with
    // it; a list is offered the values a text holds; a rule and a new name as typed change the
    // column's declaration only; a unique rule comes and goes.
    void retiposEmEditar()
    {
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Fichas (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Doc VARCHAR(255), "
            "Cor VARCHAR(255))")));
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Fichas (Doc, Cor) VALUES ('52998224725', 'azul'), ('11144477735', "
            "'verde'), (NULL, 'azul')")));
        Estrutura antes;
        VERIFICA_BD(antes = LerEstrutura(console, QStringLiteral("Fichas")));
        std::optional<ValoresSemConversao> sem;
        // This only checks and alters nothing. The NULL in Doc is no obstacle, as an empty value
        // has nothing to convert.
        VERIFICA_BD(
            sem = conferirConversao(console, QStringLiteral("Fichas"), antes.campos[0], T::Cpf));
        QVERIFY(!sem);
        // Changing the last digit from 5 to 4 breaks the check digits and leaves the length right,
        // so only the calculation can refuse it.
        VERIFICA_BD(console.execute(
            QStringLiteral("UPDATE Fichas SET Doc = '52998224724' WHERE Doc = '52998224725'")));
        VERIFICA_BD(
            sem = conferirConversao(console, QStringLiteral("Fichas"), antes.campos[0], T::Cpf));
        QVERIFY(sem);
        QCOMPARE(sem->primeiros, QStringList{QStringLiteral("52998224724")});
        // Three records hold two colours; each comes back once.
        QCOMPARE(valoresDistintos(console, QStringLiteral("Fichas"), QStringLiteral("Cor"), 50),
                 (QStringList{QStringLiteral("azul"), QStringLiteral("verde")}));

        // Each entry has the name in the table now, the new name, the type and the definition. Doc
        // stays a text, since it now holds an invalid CPF, but its values differ, so it can become
        // unique. Cor has a value in all three records, so it can become required.
        const QList<CampoEditado> depois = {
            {QStringLiteral("Doc"), QStringLiteral("Doc"), T::Texto, {{}, {}, false, true}},
            {QStringLiteral("Cor"),
             QStringLiteral("Cor_Preferida"),
             T::Lista,
             {QStringLiteral("Cor Preferida"),
              {QStringLiteral("azul"), QStringLiteral("verde")},
              true,
              false}}};
        QString comando;
        // The statement is only built here from the difference between the two states; nothing
        // changes until it is executed.
        VERIFICA_BD(comando = comandoAlterarTabela(QStringLiteral("Fichas"),
                                                   QStringLiteral("Fichas"), antes, depois));
        VERIFICA_BD(console.execute(comando));
        Estrutura agora;
        VERIFICA_BD(agora = LerEstrutura(console, QStringLiteral("Fichas")));
        QCOMPARE(agora.campos[0].definicao.unico, true);
        QCOMPARE(agora.campos[1].tipo, T::Lista);
        QCOMPARE(agora.campos[1].definicao, depois[1].definicao);
        QList<CampoEditado> semUnico = depois;
        // After the rename the original name must be the new one, as it is matched against the
        // structure just read. With that, nothing differs and the statement is empty.
        semUnico[1].original = QStringLiteral("Cor_Preferida");
        QVERIFY(comandoAlterarTabela(QStringLiteral("Fichas"), QStringLiteral("Fichas"), agora,
                                     semUnico)
                    .isEmpty());
        semUnico[0].definicao.unico = false;
        VERIFICA_BD(console.execute(comandoAlterarTabela(
            QStringLiteral("Fichas"), QStringLiteral("Fichas"), agora, semUnico)));
        VERIFICA_BD(agora = LerEstrutura(console, QStringLiteral("Fichas")));
        QCOMPARE(agora.campos[0].definicao.unico, false);
        // Removing the unique rule from one field must leave the other field's rules alone.
        QCOMPARE(agora.campos[1].definicao.obrigatorio, true);
    }

    // A document is found typed with or without its punctuation, in its field or in all.
    void pesquisaDeDocumentos_data()
    {
        QTest::addColumn<QList<int>>("campos");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("achados");
        // Punctuation is taken out of the text before it is compared with the stored digits, so
        // 529.982 looks for 529982. Part of the number is enough, and it may lie anywhere in it,
        // as the next row shows.
        QTest::newRow("cpf pontuado") << QList<int>{7} << "529.982" << 1;
        QTest::newRow("cpf sem pontos") << QList<int>{7} << "98224725" << 1;
        QTest::newRow("telefone em todos") << QList<int>{1, 7, 10} << "(11) 98765" << 1;
        QTest::newRow("cep") << QList<int>{9} << "01310-1" << 1;
        // Once the punctuation is removed nothing is left to look for; that must find no record
        // instead of matching them all.
        QTest::newRow("só pontuação") << QList<int>{7} << "-" << 0;
        QTest::newRow("outro cpf") << QList<int>{7} << "111.444" << 0;
    }
    void pesquisaDeDocumentos()
    {
        QFETCH(QList<int>, campos);
        QFETCH(QString, texto);
        QFETCH(int, achados);
        VERIFICA_BD(CriarTabela(console, QStringLiteral("Clientes"), umDeCadaTipo()));
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Clientes (Nome, CPF, CEP, Telefone, Email) VALUES ('Ana', "
            "'52998224725', '01310100', '11987654321', 'a@b.co'), ('Bia', NULL, NULL, NULL, "
            "'b@b.co')")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(dados.open());
        dados.setFilterCaseInsensitive(true);
        // The first argument says which fields to look in and `texto` what to look for;
        // setFiltered then applies it, and recordCount counts only what passes.
        dados.setPesquisa(std::vector<int>(campos.begin(), campos.end()), texto);
        dados.setFiltered(true);
        QCOMPARE(dados.recordCount(), achados);
    }

    // A column whose name matches no field (the field was renamed since the export) goes where
    // the user sends it; a required field that no column goes to stops the import before
    // anything is written.
    void importacaoComColunaEscolhida()
    {
        VERIFICA_BD(CriarTabela(console, QStringLiteral("Clientes"),
                                {{QStringLiteral("Localidade"), T::Texto},
                                 {QStringLiteral("Preco_Unitario"),
                                  T::Moeda,
                                  {QStringLiteral("Preço Unitário"), {}, true, false}}}));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(dados.open());
        // No byte order mark and plain line feeds: the import also takes files that differ from
        // the program's own export.
        const QByteArray arquivo = "Cidade;Pre\xC3\xA7o Unit\xC3\xA1rio\nRecife;R$ 10,50\n";
        Importacao importacao(arquivo, camposDe(dados), QStringLiteral("index"));
        // -1 means the column goes to no field. Columns are counted from 0 in the file, fields by
        // their position in the dataset.
        QCOMPARE(importacao.colunas()[0].campo, -1);
        QCOMPARE(importacao.colunas()[1].campo, 2);  // by the name as typed
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        importacao.ligar(0, 1);
        // Passing -1 detaches the column, which leaves the required field without a source.
        importacao.ligar(1, -1);
        QCOMPARE(importacao.obrigatoriosSemColuna(), QStringList{QStringLiteral("Preço Unitário")});
        QVERIFY(textoDoErro([&] {
                    importar(importacao, console, QStringLiteral("Clientes"), nullptr, lido);
                }).contains(QStringLiteral("campo obrigatório Preço Unitário")));
        importacao.ligar(1, 2);
        // The links have changed, so the values are checked again against the fields they now go
        // to.
        importacao.conferir(lido, cancelado);
        QCOMPARE(importacao.recusas().size(), size_t(0));
        VERIFICA_BD(importar(importacao, console, QStringLiteral("Clientes"), nullptr, lido));
        // Exactly one row also proves that the refused attempt above wrote nothing.
        QVERIFY(
            console.select(QStringLiteral("SELECT Localidade, Preco_Unitario FROM Clientes"), {}) ==
            (std::vector<BoundRow>{{QByteArray("Recife"), QByteArray("10.50")}}));
        // A field goes from one column alone.
        importacao.ligar(0, 2);
        // Column 0 has taken field 2, so column 1, which held it, is left with none.
        QCOMPARE(importacao.colunas()[1].campo, -1);
    }

    // A file that repeats a unique field's value held by a record is refused with its line,
    // and nothing of it is written.
    void importacaoDeValorRepetido()
    {
        VERIFICA_BD(CriarTabela(console, QStringLiteral("Clientes"), umDeCadaTipo()));
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Clientes (Nome, CPF, Email) VALUES ('Ana', '52998224725', 'a@b.co')")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(dados.open());
        const QByteArray arquivo =
            "Nome;CPF;Email\nBia;111.444.777-35;b@b.co\nCaio;529.982.247-25;c@b.co\n";
        Importacao importacao(arquivo, camposDe(dados), QStringLiteral("index"));
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        importacao.conferir(lido, cancelado);
        // The check judges each value by its field's rules and doesn't report a CPF already in the
        // table. That clash only appears when the database refuses the write.
        QCOMPARE(importacao.recusas().size(), size_t(0));
        QCOMPARE(textoDoErro([&] {
                     importar(importacao, console, QStringLiteral("Clientes"), nullptr, lido);
                 }),
                 QStringLiteral("O banco de dados recusou a linha 3 do arquivo. Nada foi "
                                "importado."));
        // The good line before the refused one was undone too; only the record from before the
        // import remains.
        QCOMPARE(*console.select(QStringLiteral("SELECT COUNT(*) FROM Clientes"), {})[0][0],
                 QByteArray("1"));
    }

    // A retype that writes the values anew: punctuated documents kept as their digits, yes/no
    // words as 1 and 0, all in the one change.
    void retipoQueReescreve()
    {
        // InnoDB is named so that the table supports transactions whatever the server's default
        // engine is.
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Fichas (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Doc VARCHAR(255), "
            "Fone VARCHAR(255), Ativo VARCHAR(255)) ENGINE=InnoDB")));
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Fichas (Doc, Fone, Ativo) VALUES ('529.982.247-25', '+55 (11) "
            "98765-4321', 'Sim'), ('11144477735', '011 3456-7890', 'não'), (NULL, '', 'X')")));
        Estrutura antes;
        VERIFICA_BD(antes = LerEstrutura(console, QStringLiteral("Fichas")));
        // The check must accept values that are not yet in their stored form, such as a punctuated
        // CPF or "não", as long as they can be converted. The number is the field's position in
        // the structure, without `index`.
        for (const auto& [campo, para] : {std::pair{0, T::Cpf}, {1, T::Telefone}, {2, T::SimNao}}) {
            std::optional<ValoresSemConversao> sem;
            VERIFICA_BD(sem = conferirConversao(console, QStringLiteral("Fichas"),
                                                antes.campos[campo], para));
            QVERIFY2(!sem, qPrintable(antes.campos[campo].nome));
        }
        AlteracaoPedida pedida{QStringLiteral("Fichas"),
                               QStringLiteral("Fichas"),
                               antes,
                               {{QStringLiteral("Doc"), QStringLiteral("Doc"), T::Cpf},
                                {QStringLiteral("Fone"), QStringLiteral("Fone"), T::Telefone},
                                {QStringLiteral("Ativo"), QStringLiteral("Ativo"), T::SimNao}},
                               {}};
        VERIFICA_BD(AlterarTabela(console, pedida, nullptr));
        // Both the +55 and the leading 0 of 011 are dropped from the phones. NULL stays NULL and
        // an empty text stays empty, so the rewrite doesn't turn one into the other.
        QVERIFY(console.select(
                    QStringLiteral("SELECT Doc, Fone, Ativo FROM Fichas ORDER BY `index`"), {}) ==
                (std::vector<BoundRow>{
                    {QByteArray("52998224725"), QByteArray("11987654321"), QByteArray("1")},
                    {QByteArray("11144477735"), QByteArray("1134567890"), QByteArray("0")},
                    {std::nullopt, QByteArray(""), QByteArray("1")}}));
        Estrutura depois;
        VERIFICA_BD(depois = LerEstrutura(console, QStringLiteral("Fichas")));
        QCOMPARE(depois.campos[0].tipo, T::Cpf);
        QCOMPARE(depois.campos[2].tipo, T::SimNao);
    }

    // A table another tool made, with columns of the types the program marks, opens exactly as
    // before: read by their column types alone.
    void cadastroDeOutraFerramenta()
    {
        // Doc, Ativo and Nota have column types the program also uses, but carry no marker. Valor
        // has an ordinary comment, and Nome a marker that doesn't suit its column.
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Alheia (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Doc CHAR(11), "
            "Ativo TINYINT(1), Nota TEXT, Valor DECIMAL(15,2) COMMENT 'valor do pedido', "
            "Nome VARCHAR(255) NOT NULL COMMENT "
            "'tabelora:{\"tipo\":\"cpf\",\"nome\":\"Outro\"}')")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Alheia"));
        VERIFICA_BD(dados.open());
        // Without a marker these three are not guessed to be a CPF, a yes/no or a long text.
        QCOMPARE(dados.field(1).tipo, T::Outro);
        QCOMPARE(dados.field(2).tipo, T::Outro);
        QCOMPARE(dados.field(3).tipo, T::Outro);
        // A comment that is not a marker is ignored, so this is a plain decimal and not money.
        QCOMPARE(dados.field(4).tipo, T::Decimal);
        // A marker of another type, or a name that no longer folds into the column's, is not
        // taken.
        QCOMPARE(dados.field(5).tipo, T::Texto);
        // The name inside the rejected marker is dropped along with its type.
        QCOMPARE(dados.field(5).nomeVisto(), QStringLiteral("Nome"));
        // Required comes from NOT NULL on the column, so it holds even when the marker is
        // rejected.
        QVERIFY(dados.field(5).obrigatorio);
    }

private:
    // Built with the test object but opened only in initTestCase. The datasets, the imports and
    // the direct SQL share it.
    Connection console{configuracaoDeTeste()};
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TesteTipos)
#include "tst_tipos.moc"
