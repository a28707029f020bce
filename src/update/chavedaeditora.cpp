#include "verificador.h"

// Fixed when the program is built, never read from the network or a file.
QByteArray chaveDaEditora()
{
    return QByteArrayLiteral(TABELORA_CHAVE_DA_EDITORA);
}
