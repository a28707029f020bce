#include "comandosdohistorico.h"

#include "guarda.h"
#include "tabledataset.h"
#include "tfrmhistorico.h"
#include "tfrmlixeira.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

ComandosDoHistorico::ComandosDoHistorico(QDialog& janela, QStatusBar& barra, TableDataset& TblDados,
                                         Connection& conexao, Mensagens& mensagens)
    : QObject(&janela),
      janela_(janela),
      TblDados(TblDados),
      conexao_(conexao),
      mensagens_(mensagens)
{
    setObjectName(QStringLiteral("ComandosDoHistorico"));
    auto* menu = new QMenu(&janela);
    menu->setObjectName(QStringLiteral("MenuDoHistorico"));
    AcaoHistorico = menu->addAction(QString());
    AcaoHistorico->setObjectName(QStringLiteral("AcaoHistorico"));
    AcaoHistorico->setShortcut(Qt::CTRL | Qt::Key_H);
    AcaoLixeira = menu->addAction(QString());
    AcaoLixeira->setObjectName(QStringLiteral("AcaoLixeira"));
    AcaoLixeira->setShortcut(Qt::CTRL | Qt::Key_L);
    for (QAction* acao : {AcaoHistorico, AcaoLixeira}) {
        acao->setShortcutContext(Qt::WindowShortcut);
        janela.addAction(acao);  // the keys work with the menu closed
    }
    connect(AcaoHistorico, &QAction::triggered, this,
            guardado(this, &ComandosDoHistorico::mostrarHistorico));
    connect(AcaoLixeira, &QAction::triggered, this,
            guardado(this, &ComandosDoHistorico::mostrarLixeira));
    BtnHistorico = new QPushButton(&barra);
    BtnHistorico->setObjectName(QStringLiteral("BtnHistorico"));
    BtnHistorico->setAutoDefault(false);
    BtnHistorico->setMenu(menu);
    barra.addPermanentWidget(BtnHistorico);
    janela.installEventFilter(this);
    retraduzir();
}

bool ComandosDoHistorico::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == &janela_ && evento->type() == QEvent::LanguageChange)
        retraduzir();
    return QObject::eventFilter(objeto, evento);
}

void ComandosDoHistorico::retraduzir()
{
    BtnHistorico->setText(tr("Histórico"));
    BtnHistorico->setToolTip(tr("O histórico do registro e a lixeira do cadastro"));
    AcaoHistorico->setText(tr("&Histórico do registro…"));
    AcaoLixeira->setText(tr("&Lixeira…"));
}

void ComandosDoHistorico::mostrarHistorico()
{
    if (!TblDados.isActive())
        return;
    TFrmHistorico janela(TblDados, conexao_, mensagens_, &janela_);
    janela.exec();
}

void ComandosDoHistorico::mostrarLixeira()
{
    if (!TblDados.isActive())
        return;
    TFrmLixeira janela(TblDados, conexao_, mensagens_, &janela_);
    janela.exec();
}
