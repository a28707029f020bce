#pragma once

#include "memodaimpressao.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class Mensagens;
class QPrinter;
class QToolButton;
class TableDataset;

// The print dialog, made once at start-up and shown by the record editor. Each press gives the
// printout's lines, of the current record or of every record the dataset passes, to a print
// preview, from which the user prints or saves a PDF. The lines of every record are made only
// as their pages are shown or printed.
class TFrmImpressao : public QDialog {
    Q_OBJECT
public:
    // `site` is the publisher's web site, named in every record's banner.
    TFrmImpressao(TableDataset& TblDados, QString site, Mensagens& mensagens,
                  QWidget* parent = nullptr);

    // Above this many records, the user is told the size of the printout first, before
    // anything is built.
    static constexpr int kRegistrosSemAviso = 500;

    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    MemoDaImpressao QRMemo1;  // the printout's lines

    // Appends the lines of the dataset's current record.
    void AdicionarRegistro();
    void SpeedButton1Click();
    void SpeedButton2Click();

Q_SIGNALS:
    // The preview is about to open: tests look at it, and close it.
    void visualizacaoAberta(QDialog* visualizacao);

private:
    void mostrarVisualizacao();
    bool confirmarTamanho(int registros);
    int camposImpressos() const;
    // The lines of one record, from the value of each field by position.
    QStringList linhasDoRegistro(const std::function<QString(int)>& valor) const;

    TableDataset& TblDados;
    QString site_;
    Mensagens& mensagens_;
};

extern TFrmImpressao* FrmImpressao;
