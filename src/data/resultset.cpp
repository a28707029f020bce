#include "resultset.h"

#include "dberror.h"

#include <mysql.h>
#include <QCoreApplication>

ResultSet::ResultSet(MYSQL* connection, MYSQL_RES* result, QString statement)
    : connection_(connection),
      result_(result),
      statement_(std::move(statement)),
      columnCount_(int(mysql_num_fields(result)))
{
}

ResultSet::ResultSet(ResultSet&& other) noexcept
    : connection_(other.connection_),
      result_(std::exchange(other.result_, nullptr)),
      statement_(std::move(other.statement_)),
      columnCount_(other.columnCount_),
      row_(other.row_),
      lengths_(other.lengths_)
{
}

ResultSet::~ResultSet()
{
    if (result_)
        mysql_free_result(result_);  // also reads and drops the rows not yet read
}

QString ResultSet::columnName(int column) const
{
    const MYSQL_FIELD* field = mysql_fetch_field_direct(result_, unsigned(column));
    return QString::fromUtf8(field->name, field->name_length);
}

bool ResultSet::next()
{
    row_ = mysql_fetch_row(result_);
    if (row_) {
        lengths_ = mysql_fetch_lengths(result_);
        return true;
    }
    if (mysql_errno(connection_) != 0)
        throw DbError(
            QCoreApplication::translate("DbError", "A leitura dos dados foi interrompida."),
            QString::fromUtf8(mysql_error(connection_)), mysql_errno(connection_), statement_);
    return false;
}
