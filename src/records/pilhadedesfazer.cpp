/*
 * Keeps done and undone actions on two stacks; desfazer() and refazer() share passar(), which runs
 * one step of the top action and then moves it to the other stack.
 */
#include "pilhadedesfazer.h"

void PilhaDeDesfazer::registrar(Acao acao)
{
    if (aplicando_)
        return;
    feitas_.push_back(std::move(acao));
    desfeitas_.clear();
}

void PilhaDeDesfazer::desfazer()
{
    passar(feitas_, desfeitas_, true);
}

void PilhaDeDesfazer::refazer()
{
    passar(desfeitas_, feitas_, false);
}

void PilhaDeDesfazer::limpar()
{
    feitas_.clear();
    desfeitas_.clear();
}

void PilhaDeDesfazer::passar(std::vector<Acao>& de, std::vector<Acao>& para, bool desfazendo)
{
    if (de.empty() || aplicando_)
        return;
    // Makes registrar() ignore what the step itself records; the catch must clear it too.
    aplicando_ = true;
    try {
        const Acao& acao = de.back();
        (desfazendo ? acao.desfazer : acao.refazer)();
    } catch (...) {
        aplicando_ = false;
        throw;
    }
    aplicando_ = false;
    para.push_back(std::move(de.back()));
    de.pop_back();
}
