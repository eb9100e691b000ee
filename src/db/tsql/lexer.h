#pragma once
// Tokens of a T-SQL statement text: words, [bracketed] and "quoted" names,
// 'strings' (also N'...'), numbers and operators. Comments and blanks are
// dropped; every token keeps its offset for error messages.

#include <QList>
#include <QString>

#include <vector>

namespace vel::tsql {

struct Token {
    enum Kind {
        End,
        Word,       // a name or a keyword (letters of any script, digits, _, #, @, $)
        QuotedName, // [name] or "name"; `text` holds the name without the quotes
        String,     // 'text' or N'text'; `text` holds the value ('' undone)
        Number,     // 12, 12.5, .5, 1e5, and binary constants 0x4142
        Op,         // operators and punctuation: ( ) , . ; + - * / % = <> != < > <= >= !< !> & | ^ ~
    };
    Kind kind = End;
    QString text;
    int pos = 0;           // offset in the statement text
    bool national = false; // N'...'
    bool reserved = false; // a Word that is a T-SQL reserved word (never a name or alias)
    int ordinal = -1;      // String: its place among the strings of the text (0, 1, ...)
    int end = 0;           // String: offset just after its closing quote

    bool isWord(const char *upper) const; // Word equal to `upper`, ignoring case
    bool isOp(const char *op) const { return kind == Op && text == QLatin1String(op); }
};

// Whether an upper- or lower-case word is one of the reserved words that end
// an expression or a name list (FROM, WHERE, JOIN, ...).
bool isReservedWord(QStringView word);

// Splits `sql` into tokens (the last one is End). Names, numbers and
// operators refer to the characters of `sql` (no copies): `sql` must outlive
// the tokens and everything made from their texts, or those texts must be
// copied (QString(text.constData(), text.size())) before they are kept. False with `error` set on an
// unterminated string, name or comment, or on a character T-SQL does not know.
bool tokenize(const QString &sql, QList<Token> &tokens, QString &error);

// The strings of a text, found without tokenizing it all: where each one
// starts and ends, and its value. They are the same strings, in the same
// order, as tokenize() finds. False when the text is not well formed (an
// unterminated string, name or comment); tokenize() then tells what is wrong.
struct StringSpan {
    int pos = 0; // first character (the N of N'...', or the quote)
    int end = 0; // just after the closing quote
};
bool scanStrings(const QString &sql, std::vector<StringSpan> &spans, std::vector<QString> &values);

} // namespace vel::tsql
