#pragma once

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

// What the user typed into the record being edited: only the fields changed, each with the text
// as typed, until it is saved or given up.
class EdicaoDoRegistro {
public:
    // No field changed, for a record of `campos` fields.
    void comecar(size_t campos) { digitados_.assign(campos, std::nullopt); }
    void limpar() { comecar(digitados_.size()); }

    bool mudou(int campo) const { return digitados_[size_t(campo)].has_value(); }
    bool algumaMudanca() const
    {
        return std::any_of(digitados_.begin(), digitados_.end(),
                           [](const auto& d) { return d.has_value(); });
    }
    // What was typed into a field that changed.
    const QString& texto(int campo) const { return *digitados_[size_t(campo)]; }
    void definir(int campo, QString texto) { digitados_[size_t(campo)] = std::move(texto); }
    void esquecer(int campo) { digitados_[size_t(campo)].reset(); }
    int campos() const { return int(digitados_.size()); }

private:
    std::vector<std::optional<QString>> digitados_;
};
