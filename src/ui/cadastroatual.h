#pragma once

#include <QString>

// The cadastro that the record editor opens: written by a double click on the main list just
// before the editor is created, and kept until the program ends.
extern QString CadastroAtual;
