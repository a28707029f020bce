#pragma once

#include "campo.h"
#include "celuladocampo.h"

#include <QCoreApplication>
#include <QString>
#include <vector>

// A workbook of one sheet being written, row after row: the header (the fields' names as typed,
// the row kept in view when scrolling), then a row of cells per record. Each format is a writer
// of its own (EscritaXlsx, EscritaOds).
class EscritaDePlanilha {
public:
    virtual ~EscritaDePlanilha() = default;
    // `larguras`: each column's width in characters.
    virtual bool cabecalho(const std::vector<Campo>& campos, const std::vector<int>& larguras) = 0;
    virtual bool linha(const std::vector<CelulaDoCampo>& celulas) = 0;
    // Writes what is left; false when the file could not be written.
    virtual bool concluir() = 0;
    // Why the last step failed.
    virtual QString erro() const = 0;
};

// A sheet's name as the formats take it: at most 31 characters, none of []:*?/\.
QString nomeDeFolha(const QString& nome);
