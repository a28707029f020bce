#pragma once

#include <QLatin1String>

// Gives a control its design name, by which tests and accessibility tools find it.
template <typename T>
T* nomeado(T* objeto, const char* nome)
{
    objeto->setObjectName(QLatin1String(nome));
    return objeto;
}
