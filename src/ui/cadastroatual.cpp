/*
 * Defines the single CadastroAtual string, empty until it is assigned.
 */
#include "cadastroatual.h"

QString CadastroAtual;
