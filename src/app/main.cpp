/*
 * Answers a command-line request first; otherwise prepares Qt, builds the application object,
 * loads the settings and hands control to executarTabelora, whose result is the exit code.
 */
#include "inicio.h"
#include "instanceguard.h"
#include "linhadecomando.h"
#include "tabeloraapplication.h"

int main(int argc, char** argv)
{
    if (int codigo = 0; responderLinhaDeComando(argc, argv, codigo))
        return codigo;
    TabeloraApplication::prepararAmbiente();
    TabeloraApplication app(argc, argv);
    const Configuracao configuracao = Configuracao::carregar();
    Configuracao::retirarSenhaDoAmbiente();  // before any program is started
    return executarTabelora(app, configuracao, InstanceGuard::defaultLockFilePath());
}
