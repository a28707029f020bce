#pragma once

#include <QLineEdit>

class TableDataset;

// An edit box bound to one field of the dataset by the field's name: it shows the current
// record's value through the field's mask, and what the user types goes to the dataset.
class CaixaDeCampo : public QLineEdit {
    Q_OBJECT
public:
    CaixaDeCampo(TableDataset& dados, QString campo, QWidget* parent = nullptr);

    const QString& campo() const { return campo_; }
    // Shows the current record's value again.
    void mostrar();

    // The input mask that a field's edit mask ("99/99/9999": 9 takes a digit or nothing, any
    // other character stays) stands for.
    static QString mascaraDeEntrada(const QString& mascara);

private:
    void digitado(const QString& texto);

    TableDataset& dados_;
    QString campo_;
    bool digitando_ = false;
};
