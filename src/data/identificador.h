#pragma once

#include <QString>

// Quotes a table or column name for a statement text: backquotes around it, every backquote
// inside doubled, so that no name can end the identifier early.
QString quoteIdentifier(const QString& name);
