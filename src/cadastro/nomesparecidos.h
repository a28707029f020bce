#pragma once

#include <QCoreApplication>
#include <QString>

// Names that could pass for others, by Unicode's rules for identifiers (UTS #39, through ICU's
// spoof checker): a character that turns the text's direction or that shows nothing, a word of
// letters from several scripts ("Сlientes" with a Cyrillic С), and names that look alike.
class NomesParecidos {
    Q_DECLARE_TR_FUNCTIONS(NomesParecidos)
public:
    // Why a typed name could be read as another; empty when nothing in it could. Names are
    // taken in their composed form (NFC).
    static QString recusaDosCaracteres(const QString& nome);
    // The form that names a reader cannot tell apart share, whatever their case: "Clientes" and
    // "Сlientes", "Item" and "ltem", "modelo" and "rnodelo".
    static QString esqueleto(const QString& nome);
};
