#pragma once

#include <QString>
#include <QStringList>

// What the program keeps of a field or a cadastro beside what the server holds, written in the
// column's or the table's comment, so that there is no catalogue beside the tables and another
// tool still sees ordinary columns: the type the program gave the column, the options of a
// list and the name as the user typed it. A comment another tool wrote is no marker, and reads
// as an empty one.
struct Marcador {
    QString tipo;  // the type's word; empty: the column type alone says
    QString nome;  // as typed; empty: the database name is the one shown
    QStringList opcoes;

    bool vazio() const { return tipo.isEmpty() && nome.isEmpty() && opcoes.isEmpty(); }
};

Marcador lerMarcador(const QString& comentario);
// The comment that holds the marker; empty for an empty marker.
QString comentarioDoMarcador(const Marcador& marcador);

// The longest comment the server keeps for a column; a longer one is refused.
constexpr int kMaiorComentarioDeColuna = 1024;
