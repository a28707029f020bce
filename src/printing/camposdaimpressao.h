#pragma once

#include "campo.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class TableDataset;

// What every printout takes from the records: which fields it prints, under which name, and
// each value as the user reads it.
namespace impressao {

// Every field but the key named index, in field order.
std::vector<int> camposImpressos(const TableDataset& dados);
// The name the user gave the field, as typed: the editor's captions are its own.
inline QString nomeImpresso(const Campo& campo)
{
    return campo.nomeVisto();
}
// The field as a printout reads it: without the editor's masks.
Campo semMascara(Campo campo);
// A stored value (server's text form) as printed; a whole number with its thousands grouped
// when `agrupar`, as a report's column of numbers shows it.
QString valorImpresso(const Campo& campo, const QString& guardado, bool agrupar = false);
// The lines of a value: its line breaks kept, in any of the forms a text may bring them.
QStringList linhasDoTexto(const QString& texto);
// Money and numbers, which a report sums; not percentages, whose sum means nothing.
bool somavel(TipoDeCampo tipo);
bool alinhadoADireita(TipoDeCampo tipo);

// The exact sum of a column's stored values, in units of its last decimal place.
class Soma {
public:
    explicit Soma(int casas = 0) : casas_(casas) {}
    void somar(const QString& guardado);
    // The sum in the server's text form; empty when it went past what 64 bits hold.
    QString texto() const;

private:
    int casas_;
    int64_t unidades_ = 0;
    bool estourou_ = false;
};

}  // namespace impressao
