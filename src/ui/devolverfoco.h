#pragma once

class QWidget;

// Whenever the program hides `janela` (it closes), the window below it, its owner, takes the
// keyboard back. Window managers do not always do it: when a message box and the window it
// belongs to closed together, the main window stayed without the keyboard until clicked.
void devolverFocoAoFechar(QWidget* janela);
