#pragma once

#include "campo.h"
#include "coluna.h"
#include "condicoes.h"

#include <QString>
#include <functional>
#include <vector>

// The records shown summed up by a field: one line per value (a date by its month or year),
// with how many records hold it and the sum of each number and money field, as the server's
// GROUP BY gives them (texts that the collation takes as equal, "São Paulo" and "sao paulo",
// are one group, named as the first record shown names it). Records without a value (for a
// text, an empty one too, as "está vazio" takes it) make a group of their own, last.
class Agrupamento {
public:
    enum class Periodo { Valor, Mes, Ano };  // how a date is grouped; other types by value

    struct Grupo {
        QString rotulo;      // as the user reads it: "São Paulo", "03/2026", "(vazio)"
        bool vazio = false;  // the records without a value
        QString valor;       // the value as typed into the filter ("03/2026" as dates)
        qint64 registros = 0;
        std::vector<QByteArray> somas;  // one per field of `somados`, in the server's text form
    };

    int campo = -1;
    Periodo periodo = Periodo::Valor;
    std::vector<int> somados;   // the fields summed, in the table's order
    std::vector<Grupo> grupos;  // in the order of their first record shown

    // Groups `registros` rows, read by `linha(posicao)`, by the field `campo`.
    static Agrupamento agrupar(const std::vector<Campo>& campos, const std::vector<Coluna>& colunas,
                               size_t registros, const std::function<uint32_t(size_t)>& linha,
                               int campo, Periodo periodo);

    // The condition that passes the group's records, to filter by it.
    Condicao condicaoDo(const Grupo& grupo, const Campo& campoDoGrupo) const;
};
