#pragma once

#include "coluna.h"

#include <QString>
#include <vector>

// A text search over the values held in memory, finding what the server finds for
// `LOWER(campo) LIKE '%texto%'` under utf8mb4_unicode_ci: letters compare without regard to case
// or accents ("Joao" finds "João", "c" finds "ç"), "%" stands for any run of characters and "_"
// for any one, a backslash is itself. A character outside the Basic Multilingual Plane (an
// emoji) is only equal to itself, as LIKE compares those beyond the collation's table. A value is
// searched in the text a field shows: dates dd/mm/yyyy, times hh:mm:ss, decimals with a comma;
// a document (CPF, CNPJ, CEP, phone) as it is kept, the text searched without its punctuation.
// The weights utf8mb4_unicode_ci gives, at its first level, the characters of a UTF-8 text as
// the server keeps it: characters it takes as equal (case, accents) have equal weights. Written
// into `pesos`, whose memory is reused from one text to the next.
void pesosDoTexto(QByteArrayView utf8, std::vector<uint32_t>& pesos);

class PesquisaDeTexto {
public:
    PesquisaDeTexto(const QString& texto, std::vector<const Coluna*> colunas);

    // Whether any of the columns' values of the row contains the text. Rows may be tested on
    // several threads at once.
    bool passa(uint32_t linha) const;

private:
    // A character's weight: equal for characters the collation takes as equal.
    using Peso = uint32_t;
    // One stretch of the pattern between "%"s; kQualquer stands for "_".
    using Trecho = std::vector<Peso>;
    using Padrao = std::vector<Trecho>;
    static constexpr Peso kQualquer = 0xFFFFFFFF;

    static Padrao padrao(const QString& texto);
    const Padrao& trechosDe(const Coluna& coluna) const;
    bool contem(const Padrao& trechos, const Peso* pesos, size_t quantos) const;
    // The weights of a row's value in `pesos`; returns how many.
    size_t pesar(const Coluna& coluna, uint32_t linha, std::vector<Peso>& pesos) const;
    // Whether the pattern holds only characters the column's text can hold: a date, a time or
    // a number is never searched for a letter.
    bool podeConter(const Coluna& coluna) const;

    Padrao trechos_;
    Padrao trechosDeDocumento_;
    std::vector<const Coluna*> colunas_;
};
