#pragma once

#include "esquema.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;

// The designer's rules of the field the user is on: whether it must be filled, whether its
// values are unique, and the options of a list, typed one after another with ";" between them.
class RegrasDoCampo : public QGroupBox {
    Q_OBJECT
public:
    explicit RegrasDoCampo(QWidget* parent = nullptr);

    // Shows the rules of a field of type `tipo`; none: no field, nothing to set.
    void mostrar(std::optional<TipoDeCampo> tipo, const DefinicaoDoCampo& definicao);
    // The rules as the user set them; the name as typed is not theirs to set.
    DefinicaoDoCampo definicao() const;

    void retraduzir();

    QCheckBox* CheckObrigatorio;
    QCheckBox* CheckUnico;
    QLabel* LabelOpcoes;
    QLineEdit* EditOpcoes;

    // The options as typed: each trimmed, the empty and the repeated left out.
    static QStringList opcoesDigitadas(const QString& texto);
    static QString textoDasOpcoes(const QStringList& opcoes);

Q_SIGNALS:
    void mudou();
};
