#pragma once

#include <QString>

class GestaoDeCadastros;
class Mensagens;
class QWidget;

// "Duplicar": asks for the copy's name (under the designer's name rules) and whether the
// records go too, then makes the copy, all or nothing. Returns the copy's name; empty when the
// user gave up or the copy failed (and was told why).
QString DuplicarCadastro(GestaoDeCadastros& cadastros, Mensagens& mensagens, const QString& origem,
                         QWidget* dono);
