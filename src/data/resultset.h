#pragma once

#include "dberror.h"

#include <QByteArrayView>
#include <QString>

class Connection;
struct st_mysql;
struct st_mysql_res;

// The rows of one query, read from the server one at a time (nothing is held but the current
// row). While it lives, the connection can run nothing else. A column that the server did not
// send is an unexpected answer (respostaInesperada), never read past the row's end.
class ResultSet {
public:
    ResultSet(Connection& owner, st_mysql* connection, st_mysql_res* result, QString statement);
    ResultSet(ResultSet&& other) noexcept;
    ResultSet& operator=(ResultSet&&) = delete;
    ResultSet(const ResultSet&) = delete;
    ~ResultSet();

    int columnCount() const { return columnCount_; }
    QString columnName(int column) const;

    // Moves to the next row; false after the last one. Raises DbError if the link breaks, and
    // then closes the connection, so that its next call opens a new one.
    bool next();

    bool isNull(int column) const { return row_[presente(column)] == nullptr; }
    QByteArrayView bytes(int column) const
    {
        return {row_[presente(column)], qsizetype(lengths_[column])};
    }
    QString text(int column) const { return QString::fromUtf8(bytes(column)); }

private:
    int presente(int column) const
    {
        if (unsigned(column) >= unsigned(columnCount_)) [[unlikely]]
            respostaInesperada(statement_);
        return column;
    }

    Connection* owner_;
    st_mysql* connection_;
    st_mysql_res* result_;
    QString statement_;
    int columnCount_;
    char** row_ = nullptr;
    unsigned long* lengths_ = nullptr;
};
