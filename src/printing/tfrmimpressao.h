#pragma once

#include "memodaimpressao.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class FonteDePaginas;
class Mensagens;
class QPrinter;
class QToolButton;
class TableDataset;
struct FormatoDeEtiqueta;
struct OpcoesDaLista;

// The print dialog, made once at start-up and shown by the record editor. The two plain
// printouts give the printout's lines, of the current record or of every record the dataset
// passes, to a print preview, from which the user prints or saves a PDF; the lines of every
// record are made only as their pages are shown or printed. The other printouts (a list, the
// record forms, labels, form letters) ask for their settings first and go through the same
// preview, built page by page as well.
class TFrmImpressao : public QDialog {
    Q_OBJECT
public:
    // `site` is the publisher's web site, named in every record's banner; `cadastro` gives the
    // name of the cadastro open, for the reports' headers.
    TFrmImpressao(TableDataset& TblDados, QString site, Mensagens& mensagens,
                  QWidget* parent = nullptr);

    // Above this many records, the user is told the size of the printout first, before
    // anything is built.
    static constexpr int kRegistrosSemAviso = 500;

    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* BtnLista;
    QToolButton* BtnFicha;
    QToolButton* BtnEtiquetas;
    QToolButton* BtnMalaDireta;
    MemoDaImpressao QRMemo1;  // the printout's lines

    // Appends the lines of the dataset's current record.
    void AdicionarRegistro();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BtnListaClick();
    void BtnFichaClick();
    void BtnEtiquetasClick();
    void BtnMalaDiretaClick();

    // The printouts with their settings chosen, each shown in the preview.
    void imprimirLista(const OpcoesDaLista& opcoes, bool paisagem);
    void imprimirFichas();
    void imprimirEtiquetas(const FormatoDeEtiqueta& formato, const std::vector<int>& campos,
                           int inicio, bool teste);
    void imprimirCartas(const QString& modelo, bool html);
    // The name the reports' headers give the cadastro.
    QString nomeDoCadastro() const;

Q_SIGNALS:
    // The preview is about to open: tests look at it, and close it.
    void visualizacaoAberta(QDialog* visualizacao);
    // A printout's settings are about to be asked: tests fill them in.
    void opcoesAbertas(QDialog* opcoes);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retraduzir();
    void mostrarVisualizacao();
    void mostrar(FonteDePaginas& fonte, QPrinter& impressora);
    bool confirmarTamanho(int registros);
    int camposImpressos() const;
    // The lines of one record, from the value of each field by position.
    QStringList linhasDoRegistro(const std::function<QString(int)>& valor) const;

    TableDataset& TblDados;
    QString site_;
    Mensagens& mensagens_;
};

extern TFrmImpressao* FrmImpressao;
