#pragma once

#include <QLineEdit>

class LigacaoAoCampo;
class TableDataset;
struct Campo;

// An edit box bound to one field of the dataset by the field's name: it shows the current
// record's value through the field's mask, and what the user types goes to the dataset. It takes
// typing only while there is a record to type into: with none shown, a new one starts by Novo.
// A text field's size counts characters, as the server counts them, not UTF-16 units: an emoji
// is one character.
class CaixaDeCampo : public QLineEdit {
    Q_OBJECT
public:
    CaixaDeCampo(TableDataset& dados, QString campo, QWidget* parent = nullptr);

    const QString& campo() const;
    // Shows the current record's value again.
    void mostrar();

    // The input mask that a field's edit mask ("99/99/9999": 9 takes a digit or nothing, any
    // other character stays) stands for.
    static QString mascaraDeEntrada(const QString& mascara);

protected:
    bool event(QEvent* event) override;

private:
    void exibir(const Campo* campo, const QString& texto);
    void limitar(int caracteres);

    LigacaoAoCampo* ligacao_;
};
