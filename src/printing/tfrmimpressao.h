#pragma once

#include <QDialog>

// The print dialog. It lives for the whole run and is shown by the record editor.
class TFrmImpressao : public QDialog {
    Q_OBJECT
public:
    explicit TFrmImpressao(QWidget* parent = nullptr);
};

extern TFrmImpressao* FrmImpressao;
