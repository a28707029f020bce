#pragma once

#include "seguirdigitacao.h"
#include "tipodecampo.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class Figura;
class Mensagens;
class QComboBox;
class QLineEdit;
class QWidget;
class TableDataset;

// The record editor's search: the entry chosen sets the box's mask from its field's type; what
// is typed is searched in the records held as the keys pause, a text not yet readable as its
// field's value left unsearched; Enter or the search picture searches at once and says what is
// wrong; the clear picture shows every record again.
class PainelDePesquisa : public QObject {
    Q_OBJECT
public:
    struct Controles {
        QComboBox* entrada;  // "(Todos os campos)" first, then a field each
        QLineEdit* texto;
        Figura* pesquisar;
        Figura* limpar;
    };
    // `camposMostrados`: the fields a search of all fields looks in; `depois`: called once the
    // records shown have changed.
    PainelDePesquisa(TableDataset& dados, Mensagens& mensagens, QWidget* janela,
                     Controles controles, std::function<std::vector<int>()> camposMostrados,
                     std::function<void()> depois);

    // Whether a field of the type is searched for a part of its text, or for a value.
    static bool pesquisadoPorTrecho(TipoDeCampo tipo);

private:
    void entradaMudou();
    void pesquisar();
    void limpar();
    // Shows the records where the field of the entry chosen holds `texto`. Asked for, a search
    // that cannot be made is told; followed as typed, it is left as it was.
    void executar(const QString& texto, bool pedida);
    void pesquisarPorValor(int campo, const QString& digitado);
    void relatarPesquisaIncorreta(const QString& motivo);

    TableDataset& dados_;
    Mensagens& mensagens_;
    QWidget* janela_;
    Controles controles_;
    std::function<std::vector<int>()> camposMostrados_;
    std::function<void()> depois_;
    SeguirDigitacao seguir_;
};
