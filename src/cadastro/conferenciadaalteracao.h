#pragma once

#include "estrutura.h"

#include <QCoreApplication>
#include <QHash>

class GestaoDeCadastros;
class Mensagens;
class QWidget;

// What the designer tells the user before a change of a cadastro's structure is made: the
// values a retype would not convert and the records a new rule would not hold (either refuses
// the change, nothing altered), and the values dropped fields would lose (the user confirms).
class ConferenciaDaAlteracao {
    Q_DECLARE_TR_FUNCTIONS(TFrmNovo)

public:
    ConferenciaDaAlteracao(GestaoDeCadastros& cadastros, Mensagens& mensagens, QWidget* janela,
                           const QString& cadastro, const Estrutura& antes)
        : cadastros_(cadastros),
          mensagens_(mensagens),
          janela_(janela),
          cadastro_(cadastro),
          antes_(antes)
    {
    }

    // True when the user was told why the change is refused.
    bool recusarConversoes(const QList<CampoEditado>& depois);
    bool recusarRegras(const QList<CampoEditado>& depois);
    // Asks about every field dropped with values; `aceitas` gets the values the user agreed to
    // lose, per field. False when the user said no.
    bool confirmarPerdas(const QList<CampoEditado>& depois, QHash<QString, qint64>& aceitas);

private:
    void recusar(const QString& texto);

    GestaoDeCadastros& cadastros_;
    Mensagens& mensagens_;
    QWidget* janela_;
    const QString& cadastro_;
    const Estrutura& antes_;
};

// The name the user knows an existing field by.
QString nomeVisto(const CampoExistente& campo);
