#pragma once

#include <QDialog>
#include <functional>

class ListaDeCadastros;
class Mensagens;
class QPushButton;
class TDmDados;

// Deletes a cadastro, its table and all its records, after two confirmations. Both lists of
// cadastros, this one and the main window's, are read again after every press.
class TFrmExcluirCadastro : public QDialog {
    Q_OBJECT
public:
    TFrmExcluirCadastro(TDmDados& dados, Mensagens& mensagens,
                        std::function<void()> atualizarListaPrincipal, QWidget* parent = nullptr);

    ListaDeCadastros* ListBox1;
    QPushButton* JvXPButton1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void JvXPButton1Click();
    bool confirmado();
    void excluir(const QString& cadastro);

    TDmDados& dados_;
    Mensagens& mensagens_;
    std::function<void()> atualizarListaPrincipal_;
};
