#pragma once
// Tokens of a T-SQL statement text: words, [bracketed] and "quoted" names,
// 'strings' (also N'...'), numbers and operators. Comments and blanks are
// dropped; every token keeps its offset for error messages.

#include <QList>
#include <QString>

namespace vel::tsql {

struct Token {
    enum Kind {
        End,
        Word,          // a name or a keyword (letters of any script, digits, _, #, @, $)
        QuotedName,    // [name] or "name"; `text` holds the name without the quotes
        String,        // 'text' or N'text'; `text` holds the value ('' undone)
        Number,        // 12, 12.5, .5, 1e5
        Op,            // operators and punctuation: ( ) , . ; + - * / % = <> != < > <= >= !< !> & | ^ ~
    };
    Kind kind = End;
    QString text;
    int pos = 0;          // offset in the statement text
    bool national = false; // N'...'

    bool isWord(const char *upper) const;   // Word equal to `upper`, ignoring case
    bool isOp(const char *op) const { return kind == Op && text == QLatin1String(op); }
};

// Splits `sql` into tokens (the last one is End). False with `error` set on an
// unterminated string, name or comment, or on a character T-SQL does not know.
bool tokenize(const QString &sql, QList<Token> &tokens, QString &error);

} // namespace vel::tsql
