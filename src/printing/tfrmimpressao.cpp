#include "tfrmimpressao.h"

TFrmImpressao* FrmImpressao = nullptr;

TFrmImpressao::TFrmImpressao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImpressao"));
}
