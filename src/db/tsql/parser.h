#pragma once
// Recursive-descent parser for the T-SQL subset the terminal's statements use.

#include "ast.h"
#include "lexer.h"

#include <QList>

namespace vel::tsql {

struct ParseResult {
    Arena arena;
    std::vector<Stmt *> statements;
};

// Parses every statement of `sql`. False with `error` set ("Incorrect syntax
// near ..." or "Unsupported T-SQL: ...") when the text cannot be handled.
bool parse(const QString &sql, ParseResult &result, QString &error);

} // namespace vel::tsql
