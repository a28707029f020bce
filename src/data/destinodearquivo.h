#pragma once

#include <QString>

// What the name of a file the user chose to write stands for. A name that is a symbolic link
// sends the writing to the link's target, which may be any file of the user's: another user
// can plant such a link in a folder all may write in (/tmp) under the name the user is about to
// choose. Such a link, made by someone else in a shared (sticky) folder, is refused; any other
// link is written through only once the user agrees to its target.
struct DestinoDoArquivo {
    enum class Tipo {
        Arquivo,       // a file, or no file yet
        Atalho,        // a link: its target is written only if the user agrees
        AtalhoAlheio,  // another user's link in a shared folder: refused
    };
    Tipo tipo = Tipo::Arquivo;
    QString alvo;  // the link's final target, for the two kinds of link

    static DestinoDoArquivo examinar(const QString& caminho);
};
