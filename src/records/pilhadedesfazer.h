#pragma once

#include <QString>
#include <functional>
#include <vector>

// The user's own actions of this run that can be undone and then redone, the last first, each
// with its name for the menu ("exclusão de Ana Souza"). A new action ends what could be redone.
// An action that fails to be undone (or redone) stays where it was, to be tried again.
class PilhaDeDesfazer {
public:
    struct Acao {
        QString nome;
        std::function<void()> desfazer;
        std::function<void()> refazer;
    };

    // An action the user made; ignored while an undo or a redo runs, whose own writes are not
    // actions of their own.
    void registrar(Acao acao);

    bool podeDesfazer() const { return !feitas_.empty(); }
    bool podeRefazer() const { return !desfeitas_.empty(); }
    QString nomeDoDesfazer() const { return feitas_.empty() ? QString() : feitas_.back().nome; }
    QString nomeDoRefazer() const
    {
        return desfeitas_.empty() ? QString() : desfeitas_.back().nome;
    }
    void desfazer();
    void refazer();
    void limpar();

private:
    // Runs the step of the action at the top of `de` and, when it succeeds, moves it to `para`.
    void passar(std::vector<Acao>& de, std::vector<Acao>& para, bool desfazendo);

    std::vector<Acao> feitas_;
    std::vector<Acao> desfeitas_;
    bool aplicando_ = false;
};
