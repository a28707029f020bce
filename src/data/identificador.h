#pragma once

#include <QString>

// Quotes a table or column name for a statement text: backquotes around it, every backquote
// inside doubled, so that no name can end the identifier early.
QString quoteIdentifier(const QString& name);

// Quotes a text as a string literal of a statement whose sql_mode leaves the backslash its
// escaping role (as `modoEstrito()` does): quotes, backslashes and the NUL character escaped.
QString quoteText(const QString& text);
