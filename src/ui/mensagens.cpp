/*
 * Puts messages, questions and file choices to the user. MensagensNaTela answers the virtual calls
 * with Qt's dialogs, while mensagem(), lerArquivo() and destinoParaGravar() belong to the base
 * class and speak through caixa() and dialogo(), so another implementation of those two serves
 * them as well. Giving up or failing comes back as an empty value.
 */
#include "mensagens.h"

#include "destinodearquivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Mensagens)
};

QMessageBox::Icon paraQt(Mensagens::Icone icone)
{
    switch (icone) {
        case Mensagens::Icone::Informacao:
            return QMessageBox::Information;
        case Mensagens::Icone::Aviso:
            return QMessageBox::Warning;
        case Mensagens::Icone::Pare:
            return QMessageBox::Critical;
        case Mensagens::Icone::Pergunta:
            return QMessageBox::Question;
        case Mensagens::Icone::Nenhum:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::Icon iconeDoTipo(Mensagens::Tipo tipo)
{
    switch (tipo) {
        case Mensagens::Tipo::Aviso:
            return QMessageBox::Warning;
        case Mensagens::Tipo::Erro:
            return QMessageBox::Critical;
        case Mensagens::Tipo::Informacao:
            return QMessageBox::Information;
        case Mensagens::Tipo::Confirmacao:
            break;
    }
    return QMessageBox::Question;
}

}  // namespace

QString tituloDaAplicacao(const QString& caminhoDoExecutavel)
{
    // Cuts at the first full stop, not the last: "MEUAPP.v2.exe" gives "MEUAPP", and the next line
    // makes it "Meuapp". A name that begins with a full stop gives an empty title.
    const QString nome = QFileInfo(caminhoDoExecutavel).fileName().section(QLatin1Char('.'), 0, 0);
    return nome.left(1) + nome.mid(1).toLower();
}

void Mensagens::mensagem(QWidget* dono, const QString& texto)
{
    caixa(dono, texto, tituloDaAplicacao(QCoreApplication::applicationFilePath()), Icone::Nenhum);
}

QString Mensagens::tituloDoDialogo(Tipo tipo)
{
    switch (tipo) {
        case Tipo::Aviso:
            return Textos::tr("Atenção");
        case Tipo::Erro:
            return Textos::tr("Erro");
        case Tipo::Informacao:
            return Textos::tr("Informação");
        case Tipo::Confirmacao:
            break;
    }
    return Textos::tr("Confirmação");
}

void MensagensNaTela::caixa(QWidget* dono, const QString& texto, const QString& titulo, Icone icone)
{
    QMessageBox box(paraQt(icone), titulo, texto, QMessageBox::Ok, dono);
    box.exec();
}

Mensagens::Botao MensagensNaTela::dialogo(QWidget* dono, const QString& texto, Tipo tipo,
                                          Botoes botoes)
{
    // Created without buttons, since those added below have their own captions and roles.
    QMessageBox box(iconeDoTipo(tipo), tituloDoDialogo(tipo), texto, QMessageBox::NoButton, dono);
    const std::pair<Botao, QMessageBox::ButtonRole> ordem[] = {{Sim, QMessageBox::YesRole},
                                                               {Nao, QMessageBox::NoRole},
                                                               {Ok, QMessageBox::AcceptRole},
                                                               {Cancelar, QMessageBox::RejectRole}};
    // Runs parallel to `ordem`: the same index must mean the same button in both, and the loop
    // below counts on four entries in each.
    const QString legendas[] = {Textos::tr("&Sim"), Textos::tr("&Não"), Textos::tr("OK"),
                                Textos::tr("Cancelar")};
    QHash<QAbstractButton*, Botao> botaoDe;
    for (int i = 0; i < 4; ++i) {
        const auto [botao, papel] = ordem[i];
        // The buttons are bits: Sim | Nao is 0x3, so indexes 0 and 1 pass and Ok and Cancelar are
        // skipped.
        if (!(botoes & botao))
            continue;
        QPushButton* b = box.addButton(legendas[i], papel);
        // Qt reports the clicked button by pointer; this map leads back to the Botao.
        botaoDe.insert(b, botao);
        if (botao == botaoPadrao(botoes))
            box.setDefaultButton(b);
        // With Sim | Nao, Enter answers Sim and Escape Nao. With Ok alone the Escape answer is not
        // among the buttons, so none is set here and Qt takes the only one there is.
        if (botao == botaoDeEscape(botoes))
            box.setEscapeButton(b);
    }
    box.exec();
    // When Qt names no button of the map, the answer is the one Escape stands for.
    return botaoDe.value(box.clickedButton(), botaoDeEscape(botoes));
}

std::optional<QByteArray> Mensagens::lerArquivo(QWidget* dono, const QString& arquivo)
{
    QFile entrada(arquivo);
    if (entrada.open(QIODevice::ReadOnly))
        return entrada.readAll();
    // Both values go in one arg() call, which replaces them in a single pass: a "%2" inside the
    // path is not taken for a placeholder.
    dialogo(dono,
            Textos::tr("Não foi possível abrir o arquivo %1.\n%2")
                .arg(QDir::toNativeSeparators(arquivo), entrada.errorString()),
            Tipo::Erro, Ok);
    // Keeps a failure apart from an empty file, which gives an empty QByteArray.
    return std::nullopt;
}

// Writes nothing itself: it only settles which path the caller gets, or none.
std::optional<QString> Mensagens::destinoParaGravar(QWidget* dono, const QString& arquivo)
{
    const DestinoDoArquivo destino = DestinoDoArquivo::examinar(arquivo);
    const QString nome = QDir::toNativeSeparators(arquivo);
    const QString alvo = QDir::toNativeSeparators(destino.alvo);
    switch (destino.tipo) {
        case DestinoDoArquivo::Tipo::Arquivo:
            return arquivo;
        // The user is told and has no way to agree, unlike with the ordinary link below.
        case DestinoDoArquivo::Tipo::AtalhoAlheio:
            dialogo(dono,
                    Textos::tr("%1 é um atalho para %2, criado por outro usuário numa pasta "
                               "compartilhada. Nada foi gravado: escolha outro nome ou outra "
                               "pasta.")
                        .arg(nome, alvo),
                    Tipo::Erro, Ok);
            return std::nullopt;
        // Only this kind goes on to the question after the switch.
        case DestinoDoArquivo::Tipo::Atalho:
            break;
    }
    // Anything but Sim counts as a refusal, Escape included, since it answers Nao.
    if (dialogo(dono,
                Textos::tr("%1 é um atalho para %2. Gravar em %2, substituindo o que houver "
                           "nele?")
                    .arg(nome, alvo),
                Tipo::Confirmacao, Sim | Nao) != Sim)
        return std::nullopt;
    // Returns the target rather than the link, so the caller gets the very path the user agreed
    // to.
    return destino.alvo;
}

QString MensagensNaTela::arquivoParaGravar(QWidget* dono, const QString& titulo,
                                           const QString& sugerido, const QString& filtro,
                                           const QString& sufixo)
{
    QFileDialog dialogo(dono, titulo, sugerido, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // Added before the dialog checks the name, so that replacing "x.csv" is asked about even
    // when the user typed "x".
    dialogo.setDefaultSuffix(sufixo);
    // A name typed without its ending gets the one of the type chosen in the list.
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&](const QString& tipo) {
        // Takes the first ending in the filter's text: "Planilhas (*.csv *.txt)" gives "csv". A
        // filter such as "(*)" does not match and leaves the suffix as it was.
        static const QRegularExpression padrao(QStringLiteral(R"(\*\.(\w+))"));
        if (const QRegularExpressionMatch achado = padrao.match(tipo); achado.hasMatch())
            dialogo.setDefaultSuffix(achado.captured(1));
    });
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

QString MensagensNaTela::arquivoParaLer(QWidget* dono, const QString& titulo, const QString& filtro)
{
    return QFileDialog::getOpenFileName(dono, titulo, {}, filtro);
}

QString MensagensNaTela::pastaParaEscolher(QWidget* dono, const QString& titulo,
                                           const QString& inicial)
{
    return QFileDialog::getExistingDirectory(dono, titulo, inicial);
}

std::optional<int> MensagensNaTela::escolha(QWidget* dono, const QString& titulo,
                                            const QString& texto, const QStringList& opcoes)
{
    bool ok = false;
    // Starts on the first option, and `false` keeps the list from being edited, so the text
    // returned is one of `opcoes`.
    const QString escolhida = QInputDialog::getItem(dono, titulo, texto, opcoes, 0, false, &ok);
    if (!ok)
        return std::nullopt;
    // The position is found again by text, so the options must differ from one another.
    return int(opcoes.indexOf(escolhida));
}
