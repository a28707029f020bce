#pragma once

#include "campo.h"
#include "coluna.h"

#include <QSet>
#include <QString>
#include <optional>
#include <unordered_set>
#include <vector>

// A filter text: comparisons "field = value" joined by OR. A field is named plainly (letters,
// digits, "_") or between backquotes (`` stands for one). A value is an integer, a decimal
// number with "." before its fraction, or a text between single quotes ('' stands for a quote).
class Filtro {
public:
    // Reads the text; raises DbError when it cannot be read. An empty text passes every record.
    static Filtro ler(const QString& texto);

    // The filter bound to a table's fields, ready to test rows. All comparisons on one field
    // become one set lookup, so a long OR-chain costs one lookup per row and field.
    class Avaliador {
    public:
        // The rows whose value is `valor`, given in the server's text form of the column's
        // type; texts compared without regard to case.
        static Avaliador valorIgual(const Coluna& coluna, const QByteArray& valor);

        // Rows may be tested on several threads at once.
        bool passa(uint32_t linha) const;

    private:
        friend class Filtro;
        struct Grupo {
            const Coluna* coluna = nullptr;
            bool semCaixa = false;
            std::unordered_set<int64_t> numeros;  // integers, dates, times
            QSet<QByteArray> textos;              // decimals (canonical), texts
        };
        bool grupoPassa(const Grupo& grupo, uint32_t linha) const;

        std::vector<Grupo> grupos_;
        bool todas_ = false;
    };

    // Field names are matched without regard to case; an unknown name raises DbError. With
    // `semCaixa`, texts compare without regard to case.
    Avaliador compilar(const std::vector<Campo>& campos, const std::vector<Coluna>& colunas,
                       bool semCaixa) const;

private:
    enum class Literal { Inteiro, Decimal, Texto };
    struct Comparacao {
        QString campo;
        Literal tipo;
        QString valor;    // as written (texts without their quotes)
        int64_t inteiro;  // the value of an integer literal
    };
    static QString textoDoLiteral(const Comparacao& c);

    std::vector<Comparacao> comparacoes_;
};

// One key of a sort text: field names written as a filter writes them (plainly or between
// backquotes, so that a name may hold a comma or a blank), separated by commas, each optionally
// followed by ASC or DESC.
struct CampoDaOrdem {
    QString nome;
    bool decrescente = false;
    bool operator==(const CampoDaOrdem&) const = default;
};
// The keys of a sort text, in order; nothing when the text cannot be read. An empty text has no
// keys.
std::optional<std::vector<CampoDaOrdem>> lerOrdem(const QString& texto);
