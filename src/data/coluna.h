#pragma once

#include "campo.h"
#include "tipodecampo.h"
#include "valores.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The values of one field for every row held, kept as compactly as they allow: whole numbers,
// dates (Julian day), times (seconds) and decimals of up to 18 digits (in units of their last
// place) as numbers in the narrowest width that holds every one of them; texts, larger decimals
// and other types as the server's UTF-8 in large blocks; "no value" as one bit. A value the
// server holds that its type cannot hold as a number (a zero date) keeps its text, shown as
// nothing. A row's value is replaced by writing it anew; the bytes of a text replaced stay unused
// until the table is read again.
class Coluna {
public:
    explicit Coluna(const Campo& campo);
    // A column of no row that keeps its values as this one does.
    Coluna vazia() const;

    TipoDeCampo tipo() const { return tipo_; }
    Forma forma() const { return forma_; }
    // Kept as numbers, or as the server's text.
    bool numerica() const { return numerica_; }
    // The numbers held all fit in 32 bits: a value below them can stand for "no value".
    bool numerosDe32Bits() const { return numeros_.largura() <= 4; }
    uint32_t linhas() const { return linhas_; }

    // Adds a row's value in the server's text form (null: no value).
    void acrescentar(const char* texto, unsigned long tamanho);
    void acrescentar(const BoundValue& valor);
    void acrescentarNulo() { acrescentar(nullptr, 0); }
    // Replaces a row's value with one in the server's text form.
    void substituir(uint32_t linha, const char* texto, unsigned long tamanho);
    void substituir(uint32_t linha, const BoundValue& valor);

    bool nulo(uint32_t linha) const { return (nulos_[linha >> 6] >> (linha & 63)) & 1; }
    // Of a numeric column: the number as kept (a decimal in units of its last place).
    int64_t numero(uint32_t linha) const { return numeros_[linha]; }
    // Of a column kept as text: the value as the server wrote it.
    QByteArrayView bytes(uint32_t linha) const;
    // The value as the user sees it: dates dd/mm/yyyy, times hh:mm:ss, decimals with all their
    // places and a point; empty when null.
    QString texto(uint32_t linha) const;
    // The value in the server's text form, to bind in a statement.
    QByteArray textoDoServidor(uint32_t linha) const;
    // The same, or none for no value.
    BoundValue valor(uint32_t linha) const;

    void reservar(uint32_t linhas);

private:
    // Whole numbers in the narrowest of 1, 2, 4 or 8 bytes that holds every one kept: one that
    // does not fit widens them all.
    class Numeros {
    public:
        int64_t operator[](size_t i) const
        {
            switch (largura_) {
                case 1:
                    return n8_[i];
                case 2:
                    return n16_[i];
                case 4:
                    return n32_[i];
                default:
                    return n64_[i];
            }
        }
        void acrescentar(int64_t valor);
        void definir(size_t i, int64_t valor);
        void reservar(size_t quantos);
        int largura() const { return largura_; }

    private:
        void caber(int64_t valor);
        template <typename De, typename Para>
        void passar(std::vector<De>& de, std::vector<Para>& para) const;

        int largura_ = 1;
        size_t reservados_ = 0;
        std::vector<int8_t> n8_;
        std::vector<int16_t> n16_;
        std::vector<int32_t> n32_;
        std::vector<int64_t> n64_;
    };

    // Holds texts in blocks that never move, so growing never copies what was read; each text
    // is its size (in 7-bit groups) and its bytes. Only the last block is written to.
    class Blocos {
    public:
        uint64_t guardar(const char* texto, uint32_t tamanho);
        QByteArrayView em(uint64_t posicao) const;

    private:
        static constexpr int kBitsDoBloco = 22;  // 4 MiB
        static constexpr uint64_t kTamanhoDoBloco = uint64_t(1) << kBitsDoBloco;
        static constexpr uint64_t kMascara = kTamanhoDoBloco - 1;
        static constexpr uint64_t kPrimeiroBloco = 4096;
        struct Liberar {
            void operator()(char* bloco) const;
        };
        std::vector<std::unique_ptr<char[], Liberar>> blocos_;
        uint64_t livre_ = 0;       // position of the first free byte
        uint64_t capacidade_ = 0;  // size of the last block
    };

    // The value of row `linha` in the server's text form, as this column keeps it; false for no
    // value.
    bool converter(uint32_t linha, const char* texto, unsigned long tamanho, int64_t& guardado);
    void marcarNulo(uint32_t linha, bool nulo);
    const QByteArray* foraDoTipo(uint32_t linha) const;

    Coluna(TipoDeCampo tipo, int casas, bool numerica);

    TipoDeCampo tipo_;
    Forma forma_;
    int casas_;
    bool numerica_;
    uint32_t linhas_ = 0;
    std::vector<uint64_t> nulos_;  // a bit a row
    // The numbers, or the positions of the texts in the blocks.
    Numeros numeros_;
    Blocos blocos_;
    // The rows whose number stands for a value out of the type's range, with its text.
    std::unordered_map<uint32_t, QByteArray> foraDoTipo_;
};
