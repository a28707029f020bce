#pragma once

#include <QListWidget>

class TDmDados;

// A list of cadastro names in four equal columns, filled from top to bottom and then from left
// to right, scrolling sideways when they do not fit. The columns widen to the longest name, up
// to a limit past which a name is cut and told whole in its tip. It keeps its names in
// alphabetical order.
class ListaDeCadastros : public QListWidget {
    Q_OBJECT
public:
    explicit ListaDeCadastros(QWidget* parent = nullptr);

    static constexpr int kColunas = 4;
    static constexpr int kAlturaDoItem = 16;
    static constexpr int kMaiorColuna = 360;

Q_SIGNALS:
    // Enter or Space on the current name: open it, as a double click does.
    void aberturaPedida();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    void ajustarColunas();

    int maiorNome_ = 0;  // the width of the longest name listed
};

// Clears the list, then fills it with the name of every table of the database, read on a freshly
// opened connection: shown as the user typed it, where the table keeps it. A failure leaves the
// list empty and reaches the caller.
void ListarCadastros(QListWidget* lista, TDmDados& dados);

// The table of a cadastro of the list; of none, empty.
QString cadastroDoItem(const QListWidgetItem* item);
// The list's item of the cadastro's table; none when it is not listed.
QListWidgetItem* itemDoCadastro(const QListWidget* lista, const QString& cadastro);
