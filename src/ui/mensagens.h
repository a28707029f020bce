#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The application's title: the executable's file name cut before its first full stop, every
// character after the first in lower case.
QString tituloDaAplicacao(const QString& caminhoDoExecutavel);

// Every message box and message dialog of the program goes through here, so that tests can
// answer them.
class Mensagens {
public:
    enum class Icone { Nenhum, Informacao, Aviso, Pare, Pergunta };
    enum class Tipo { Aviso, Erro, Informacao, Confirmacao };
    enum Botao { Sim = 0x1, Nao = 0x2, Ok = 0x4, Cancelar = 0x8 };
    using Botoes = int;

    virtual ~Mensagens() = default;

    // A message box with one OK button. With no owner it is modal to the whole application.
    virtual void caixa(QWidget* dono, const QString& texto, const QString& titulo, Icone icone) = 0;

    // A message dialog titled by its type ("Atenção", "Erro", "Informação", "Confirmação")
    // with the chosen buttons ("&Sim", "&Não", "OK", "Cancelar"). OK is the default button
    // when offered, otherwise Yes; Escape and the close box answer Cancel when offered,
    // otherwise No. Returns the button pressed.
    virtual Botao dialogo(QWidget* dono, const QString& texto, Tipo tipo, Botoes botoes) = 0;

    // The file dialogs, in the user's language: a file to write, Qt's dialog asking before an
    // existing file is replaced and adding `sufixo` to a name without one; and a file to read.
    // Empty when the user gave up.
    virtual QString arquivoParaGravar(QWidget* dono, const QString& titulo, const QString& sugerido,
                                      const QString& filtro, const QString& sufixo) = 0;
    virtual QString arquivoParaLer(QWidget* dono, const QString& titulo, const QString& filtro) = 0;
    // A folder, starting at `inicial`; empty when the user gave up.
    virtual QString pastaParaEscolher(QWidget* dono, const QString& titulo,
                                      const QString& inicial) = 0;

    // One of `opcoes`, picked from a list under `texto` (the first one offered first); nothing
    // when the user gave up.
    virtual std::optional<int> escolha(QWidget* dono, const QString& titulo, const QString& texto,
                                       const QStringList& opcoes) = 0;

    // Where a file the user chose to write goes: the name itself, or, when the name is a
    // symbolic link, its target once the user agreed to it; nothing when the user did not, or
    // when the link is another user's in a shared folder, which is refused with a word to the
    // user.
    std::optional<QString> destinoParaGravar(QWidget* dono, const QString& arquivo);

    // The bytes of a file the user chose; when it cannot be read, says why and gives nothing.
    std::optional<QByteArray> lerArquivo(QWidget* dono, const QString& arquivo);

    // The program's plain message box: the application's title as caption, OK, no icon.
    void mensagem(QWidget* dono, const QString& texto);

    static QString tituloDoDialogo(Tipo tipo);
    static Botao botaoPadrao(Botoes botoes) { return botoes & Ok ? Ok : Sim; }
    static Botao botaoDeEscape(Botoes botoes) { return botoes & Cancelar ? Cancelar : Nao; }
};

// The real boxes, drawn by Qt.
class MensagensNaTela : public Mensagens {
public:
    void caixa(QWidget* dono, const QString& texto, const QString& titulo, Icone icone) override;
    Botao dialogo(QWidget* dono, const QString& texto, Tipo tipo, Botoes botoes) override;
    QString arquivoParaGravar(QWidget* dono, const QString& titulo, const QString& sugerido,
                              const QString& filtro, const QString& sufixo) override;
    QString arquivoParaLer(QWidget* dono, const QString& titulo, const QString& filtro) override;
    QString pastaParaEscolher(QWidget* dono, const QString& titulo,
                              const QString& inicial) override;
    std::optional<int> escolha(QWidget* dono, const QString& titulo, const QString& texto,
                               const QStringList& opcoes) override;
};
