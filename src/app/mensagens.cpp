/*
 * Shows a message box through Qt, turning the program's own icon kinds into those of QMessageBox.
 * The call returns only once the box is closed.
 */
#include "mensagens.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon paraQt(Mensagens::Icone icone)
{
    switch (icone) {
        case Mensagens::Icone::Informacao:
            return QMessageBox::Information;
        case Mensagens::Icone::Aviso:
            return QMessageBox::Warning;
        case Mensagens::Icone::Pare:
            return QMessageBox::Critical;
        case Mensagens::Icone::Pergunta:
            return QMessageBox::Question;
        // Leaves the switch for the final return, which also serves a value outside the
        // enumeration.
        case Mensagens::Icone::Nenhum:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void MensagensNaTela::caixa(QWidget* dono, const QString& texto, const QString& titulo, Icone icone)
{
    QMessageBox box(paraQt(icone), titulo, texto, QMessageBox::Ok, dono);
    box.exec();
}
