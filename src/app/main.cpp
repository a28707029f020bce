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
    return executarTabelora(app, Configuracao::carregar(), InstanceGuard::defaultLockFilePath());
}
