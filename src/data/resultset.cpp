/*
 * Reads a query's rows one by one from a client library result, which it owns and frees. The
 * connection is held by pointer and must outlive the reading: `next` asks it for errors, and
 * closes it when the link is lost.
 */
#include "resultset.h"

#include "connection.h"
#include "dberror.h"

#include <mysql.h>
#include <QCoreApplication>

ResultSet::ResultSet(Connection& owner, MYSQL* connection, MYSQL_RES* result, QString statement)
    : owner_(&owner),
      connection_(connection),
      result_(result),
      statement_(std::move(statement)),
      columnCount_(int(mysql_num_fields(result)))
{
}

// The source is left with a null result, so only one destructor frees it.
ResultSet::ResultSet(ResultSet&& other) noexcept
    : owner_(other.owner_),
      connection_(other.connection_),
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
    const MYSQL_FIELD* field = mysql_fetch_field_direct(result_, unsigned(presente(column)));
    return QString::fromUtf8(field->name, field->name_length);
}

bool ResultSet::next()
{
    row_ = mysql_fetch_row(result_);
    if (row_) {
        lengths_ = mysql_fetch_lengths(result_);
        return true;
    }
    // A null row means either the end or a failure; the error number tells them apart.
    if (mysql_errno(connection_) == 0)
        return false;
    // Built before the result is freed and the connection closed, while the error's text and
    // number can still be read.
    const DbError error(
        QCoreApplication::translate("DbError", "A leitura dos dados foi interrompida."),
        QString::fromUtf8(mysql_error(connection_)), mysql_errno(connection_), statement_);
    if (error.connectionLost()) {
        // The result goes before the link it was read from.
        mysql_free_result(std::exchange(result_, nullptr));
        owner_->close();
    }
    throw error;
}
