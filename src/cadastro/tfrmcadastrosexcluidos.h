#pragma once

#include <QDialog>
#include <functional>

class GestaoDeCadastros;
class Mensagens;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The cadastros deleted and still recoverable, with when each was deleted: one comes back with
// every record and its history under the name it had, or under the name the user types when
// that one is taken; or it is deleted for good, after a confirmation.
class TFrmCadastrosExcluidos : public QDialog {
    Q_OBJECT
public:
    TFrmCadastrosExcluidos(GestaoDeCadastros& cadastros, Mensagens& mensagens,
                           std::function<void()> atualizarListaPrincipal,
                           QWidget* parent = nullptr);

    QListWidget* Excluidos;
    QLabel* LblNome;
    QLineEdit* Nome;  // the name it comes back under
    QPushButton* BtnRestaurar;
    QPushButton* BtnApagar;
    QPushButton* BtnFechar;

private:
    void listar();
    QString tabelaEscolhida() const;
    void BtnRestaurarClick();
    void BtnApagarClick();

    GestaoDeCadastros& cadastros_;
    Mensagens& mensagens_;
    std::function<void()> atualizarListaPrincipal_;
};
