#pragma once

#include <QDialog>
#include <QImage>

class FonteDePaginas;
class Mensagens;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolButton;

// The print preview: shows one page at a time, painted when it is shown, while the rest of
// the printout is laid out in the background to learn how many pages there are; prints to a
// printer or saves a PDF a page at a time, with progress and Cancelar. The page the user sets
// up is kept for the preview, the printer and the PDF alike.
class TFrmVisualizacao : public QDialog {
    Q_OBJECT
public:
    TFrmVisualizacao(FonteDePaginas& fonte, QPrinter& impressora, Mensagens& mensagens,
                     QWidget* parent = nullptr);

    QToolButton* BtnPrimeira;
    QToolButton* BtnAnterior;
    QSpinBox* EdtPagina;
    QLabel* LblPaginas;
    QToolButton* BtnProxima;
    QToolButton* BtnUltima;
    QToolButton* BtnMenos;
    QToolButton* BtnMais;
    QToolButton* BtnPagina;
    QToolButton* BtnImprimir;
    QToolButton* BtnPdf;
    QToolButton* BtnFechar;
    QScrollArea* AreaDaPagina;
    QLabel* ImgPagina;

    // Shows page `pagina` (from 0), laying the pages out as far as it.
    void mostrar(int pagina);
    int paginaAtual() const { return atual_; }
    // The page shown, as painted.
    const QImage& imagem() const { return imagem_; }
    // Prints every page on `destino`, with progress and Cancelar; a PDF file under a link is
    // written only where the user agrees to. Returns the pages printed.
    int imprimirEm(QPrinter& destino);
    void BtnImprimirClick();
    void BtnPdfClick();
    void BtnPaginaClick();

Q_SIGNALS:
    // A page was painted and is on the screen.
    void paginaMostrada(int pagina);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* event) override;

private:
    void retraduzir();
    void atualizarContagem();
    void continuarContagem();
    void desenhar();
    void ampliar(double fator);

    FonteDePaginas& fonte_;
    QPrinter& impressora_;
    Mensagens& mensagens_;
    QTimer* contagem_;
    QImage imagem_;
    int atual_ = 0;
    double zoom_ = 1.0;  // 1: the whole page fits the window
    bool imprimindo_ = false;
};
