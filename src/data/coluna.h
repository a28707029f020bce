#pragma once

#include "tipodecampo.h"
#include "valores.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The values of one field for every row held, stored by type: dates, times and integers as
// numbers, texts and decimals as UTF-8 bytes in large blocks. A row's value is replaced by
// writing new bytes; the old ones stay unused until the table is read again.
class Coluna {
public:
    explicit Coluna(TipoDeCampo tipo);

    TipoDeCampo tipo() const { return tipo_; }
    Forma forma() const { return forma_; }
    Armazenamento armazenamento() const { return armazenamento_; }
    uint32_t linhas() const { return uint32_t(nulos_.size()); }

    // Adds a row's value in the server's text form (null: no value).
    void acrescentar(const char* texto, unsigned long tamanho);
    void acrescentar(const BoundValue& valor);
    // Replaces a row's value with one in the server's text form.
    void substituir(uint32_t linha, const char* texto, unsigned long tamanho);
    void substituir(uint32_t linha, const BoundValue& valor);
    void acrescentarNulo() { acrescentar(nullptr, 0); }

    bool nulo(uint32_t linha) const { return nulos_[linha] != 0; }
    // Dates (Julian day), times (seconds), integers.
    int64_t numero(uint32_t linha) const;
    // Texts, decimals and other types, as the server wrote them.
    QByteArrayView bytes(uint32_t linha) const;
    // The value as the user sees it: dates dd/mm/yyyy, times hh:mm:ss; empty when null.
    QString texto(uint32_t linha) const;
    // The value in the server's text form, to bind in a statement.
    QByteArray textoDoServidor(uint32_t linha) const;
    // The same, or none for no value.
    BoundValue valor(uint32_t linha) const;

    void reservar(uint32_t linhas);

private:
    // Holds texts in blocks that never move, so growing never copies what was read. Only the
    // last block is written to.
    class Blocos {
    public:
        uint64_t guardar(const char* texto, uint32_t tamanho);
        const char* em(uint64_t posicao) const
        {
            return blocos_[posicao >> kBitsDoBloco].get() + (posicao & kMascara);
        }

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

    // A value in the server's text form, converted for this column's storage.
    struct Valor {
        bool nulo = true;
        int64_t numero = 0;
        uint64_t posicao = 0;
        uint32_t tamanho = 0;
    };
    Valor converter(const char* texto, unsigned long tamanho);

    TipoDeCampo tipo_;
    Forma forma_;
    Armazenamento armazenamento_;
    std::vector<uint8_t> nulos_;      // a byte a value: appending is the hot path of reading
    std::vector<int32_t> numeros_;    // Armazenamento::Numero32
    std::vector<int64_t> grandes_;    // Armazenamento::Numero64
    std::vector<uint64_t> posicoes_;  // Armazenamento::Bytes
    std::vector<uint32_t> tamanhos_;
    Blocos blocos_;
};
