#pragma once
// Recursive-descent parser for the T-SQL subset the terminal's statements use.

#include "ast.h"
#include "lexer.h"

#include <QList>

namespace vel::tsql {

struct ParseResult {
    Arena arena;
    std::vector<Stmt *> statements;
    bool stringAsName = false; // a 'string' was used as an alias: the text's shape depends on it
    int depth = 0;             // how deep its expressions and selects nest (see the parser's limits)
};

// Parses every statement of `sql`. False with `error` set ("Incorrect syntax
// near ..." or "Unsupported T-SQL: ...") when the text cannot be handled.
bool parse(const QString &sql, ParseResult &result, QString &error);
// The same on tokens made by tokenize() (which must outlive the result).
bool parse(const QList<Token> &tokens, ParseResult &result, QString &error);

} // namespace vel::tsql
