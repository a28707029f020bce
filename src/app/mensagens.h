#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through here, so that tests can answer them.
class Mensagens {
public:
    enum class Icone { Nenhum, Informacao, Aviso, Pare, Pergunta };

    virtual ~Mensagens() = default;

    // A message box with one OK button. With no owner it is modal to the whole application.
    virtual void caixa(QWidget* dono, const QString& texto, const QString& titulo, Icone icone) = 0;
};

// The real boxes, drawn by Qt.
class MensagensNaTela : public Mensagens {
public:
    void caixa(QWidget* dono, const QString& texto, const QString& titulo, Icone icone) override;
};
