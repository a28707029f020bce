#pragma once

#include <QString>
#include <optional>

// Where the database password is kept, away from the settings file.
class CofreDeSenhas {
public:
    virtual ~CofreDeSenhas() = default;

    // False when no store answers (no secret service on this desktop): the caller keeps the
    // password elsewhere and says so.
    virtual bool guardar(const QString& senha) = 0;
    virtual std::optional<QString> ler() = 0;
    virtual void apagar() = 0;
};

// The desktop's secret store (the Secret Service of GNOME, KDE and others).
class CofreDoDesktop : public CofreDeSenhas {
public:
    bool guardar(const QString& senha) override;
    std::optional<QString> ler() override;
    void apagar() override;
};
