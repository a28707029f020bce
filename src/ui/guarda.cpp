/*
 * Reports whatever a handler throws, with its own text when it is a std::exception; being
 * noexcept, a throw from the report ends the program.
 */
#include "guarda.h"

#include "relatoriodeerros.h"

#include <QCoreApplication>
#include <exception>

void executarGuardado(const std::function<void()>& manipulador) noexcept
{
    try {
        manipulador();
    } catch (const std::exception& erro) {
        RelatorioDeErros::relatarGeral(textoParaOUsuario(erro));
    } catch (...) {
        RelatorioDeErros::relatarGeral(
            QCoreApplication::translate("RelatorioDeErros", "Ocorreu um erro inesperado"));
    }
}
