#pragma once

#include "restauracao.h"

#include <QDialog>

class Mensagens;
class QLabel;
class QPushButton;
class QTableWidget;

// What a copy holds, beside what the database holds now, and what the user brings back: each
// cadastro of the copy, with its records there and now; for one that exists, "Substituir" or
// "Restaurar com outro nome", the name typed under the designer's rules.
class TFrmRestaurar : public QDialog {
    Q_OBJECT
public:
    TFrmRestaurar(const PrevisaoDaRestauracao& previsao, const QString& pastaDasCopias,
                  Mensagens& mensagens, QWidget* parent = nullptr);

    enum Coluna { kCadastro, kNaCopia, kAgora, kComo, kOutroNome };
    enum Como { kSubstituir, kOutroNomeEscolhido };

    QLabel* LblCopia;
    QTableWidget* GridCadastros;
    QPushButton* BtnRestaurar;
    QPushButton* BtnCancelar;

    // What the user chose, once the window was accepted.
    const QList<Restaurada>& escolhidas() const { return escolhidas_; }

private:
    void BtnRestaurarClick();
    // The user's choices, checked; nothing (and the user told why) when they cannot be made.
    std::optional<QList<Restaurada>> lerEscolhas();
    bool confirmado(const QStringList& substituidos);
    bool existe(int linha) const { return previsao_.tabelas[linha].registrosAgora.has_value(); }

    PrevisaoDaRestauracao previsao_;
    QString pastaDasCopias_;
    Mensagens& mensagens_;
    QList<Restaurada> escolhidas_;
};
