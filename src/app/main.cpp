#include "inicio.h"
#include "instanceguard.h"
#include "tabeloraapplication.h"

int main(int argc, char** argv)
{
    TabeloraApplication::prepararAmbiente();
    TabeloraApplication app(argc, argv);
    return executarTabelora(app, Configuracao::carregar(), InstanceGuard::defaultLockFilePath());
}
