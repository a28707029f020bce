#pragma once

#include "conflito.h"

#include <QDialog>

class QTableWidget;

// Shows what another user changed in the record being saved or deleted, field by field (as
// read, as stored now, as typed), and asks what to do.
class DialogoDeConflito : public QDialog {
    Q_OBJECT
public:
    DialogoDeConflito(const Conflito& conflito, QWidget* parent = nullptr);

    Decisao decisao() const { return decisao_; }

    // Asks through this dialog, over the active window.
    static ResolvedorDeConflito resolvedor();

private:
    void adicionarBotao(const QString& texto, const char* nome, Decisao decisao);

    QTableWidget* Campos = nullptr;
    Decisao decisao_ = Decisao::Cancelar;
};
