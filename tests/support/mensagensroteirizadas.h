#pragma once

#include "mensagens.h"
#include "tabeloraapplication.h"

#include <QList>
#include <QTest>
#include <functional>

// Stands in for the message boxes: records what would have been shown and closes each box at
// once, or after running `enquantoAberta`, which plays the user looking at the box
// (`enquantoPergunta` for a question). Dialogs take their answers from `respostas` in turn, and
// the default button when none is left.
class MensagensRoteirizadas : public Mensagens {
public:
    struct Caixa {
        QString texto;
        QString titulo;
        Icone icone;
    };

    void caixa(QWidget*, const QString& texto, const QString& titulo, Icone icone) override
    {
        caixas.append({texto, titulo, icone});
        if (enquantoAberta)
            enquantoAberta();
    }

    struct Dialogo {
        QString texto;
        Tipo tipo;
        Botoes botoes;
    };

    Botao dialogo(QWidget*, const QString& texto, Tipo tipo, Botoes botoes) override
    {
        dialogos.append({texto, tipo, botoes});
        if (enquantoPergunta)
            enquantoPergunta();
        return respostas.isEmpty() ? botaoPadrao(botoes) : respostas.takeFirst();
    }

    // The files and folders the user picks in turn; none left: the user gives up.
    QString arquivoParaGravar(QWidget*, const QString&, const QString&, const QString&,
                              const QString&) override
    {
        return arquivos.isEmpty() ? QString() : arquivos.takeFirst();
    }
    QString arquivoParaLer(QWidget*, const QString&, const QString&) override
    {
        return arquivos.isEmpty() ? QString() : arquivos.takeFirst();
    }
    QString pastaParaEscolher(QWidget*, const QString&, const QString&) override
    {
        return arquivos.isEmpty() ? QString() : arquivos.takeFirst();
    }

    // The options the user picks in turn, by their place; none left: the user gives up.
    std::optional<int> escolha(QWidget*, const QString&, const QString& texto,
                               const QStringList& opcoes) override
    {
        escolhas.append({texto, opcoes});
        return escolhidas.isEmpty() ? std::nullopt : std::optional(escolhidas.takeFirst());
    }
    struct Escolha {
        QString texto;
        QStringList opcoes;
    };

    QList<Caixa> caixas;
    QList<Escolha> escolhas;
    QList<int> escolhidas;
    QList<Dialogo> dialogos;
    QList<Botao> respostas;
    QStringList arquivos;
    std::function<void()> enquantoAberta;
    std::function<void()> enquantoPergunta;  // the same, for a question
};

// The program's own application object, which every test program makes.
inline TabeloraApplication* app()
{
    return static_cast<TabeloraApplication*>(qApp);
}

// A test program whose application object is the program's own, with its error report. The
// program fails when any exception unwound through Qt past the handlers' guard.
#define TABELORA_TEST_MAIN(ClasseDeTeste)                                                  \
    int main(int argc, char** argv)                                                        \
    {                                                                                      \
        TabeloraApplication::prepararAmbiente();                                           \
        TabeloraApplication app(argc, argv);                                               \
        ClasseDeTeste teste;                                                               \
        const int falhas = QTest::qExec(&teste, argc, argv);                               \
        if (app.excecoesSemGuarda() > 0) {                                                 \
            qCritical("FAIL: %d exceção(ões) atravessaram o Qt", app.excecoesSemGuarda()); \
            return falhas + 1;                                                             \
        }                                                                                  \
        return falhas;                                                                     \
    }
