#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QWidget;

// A window the user may enlarge and maximise, never made smaller than it was designed, that
// comes back at the size it was left in for this user (the preference `chave`).
class TamanhoDaJanela : public QObject {
    Q_OBJECT
public:
    TamanhoDaJanela(QWidget& janela, const QString& chave, QSize minimo);

    // The size kept, read as the preference holds it ("800x600", "maximizada"); none when
    // there is none or it cannot be read.
    struct Lembrado {
        QSize tamanho;
        bool maximizada = false;
    };
    static Lembrado ler(const QString& texto);
    static QString escrever(const Lembrado& lembrado);

protected:
    bool eventFilter(QObject* objeto, QEvent* event) override;

private:
    void guardar();

    QWidget& janela_;
    QString chave_;
    QSize minimo_;
};
