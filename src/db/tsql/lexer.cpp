/*
 * Turns T-SQL text into a flat token list, and separately finds its string literals without
 * building tokens. tokenize() first rejects any unpaired UTF-16 surrogate. It then makes one
 * left-to-right pass that drops blanks, line comments and nested block comments, and emits String,
 * QuotedName, Number, Word and Op tokens, ending with an End token. Word tokens get their reserved
 * flag from isReservedWord(), a binary search over a sorted upper-case table. scanStrings() skips
 * comments and quoted names the same way tokenize() does, so a quote inside either is not taken
 * for a string.
 */
#include "lexer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vel::tsql {

// Matches only Word tokens, and `upper` must be a NUL-terminated upper-case ASCII spelling. Only
// ASCII a-z in the token are folded, so a token holding any other letter matches no keyword. The
// loop fails as soon as `upper` ends early; for example, "SELECTX" against "SELECT" fails at the
// X.
bool Token::isWord(const char *upper) const
{
    if (kind != Word)
        return false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char c = upper[i];
        if (c == 0)
            return false;
        char16_t t = text.at(i).unicode();
        if (t >= 'a' && t <= 'z')
            t = char16_t(t - 32);
        if (t != char16_t(c))
            return false;
    }
    return upper[i] == 0;
}

namespace {

// Sorted, for binary search.
const char *const kReserved[] = {
    "ADD",      "ALL",    "ALTER",  "AND",     "ANY",       "APPLY",  "AS",   "ASC",      "BEGIN", "BETWEEN", "BY",
    "CASE",     "COMMIT", "CREATE", "CROSS",   "DECLARE",   "DELETE", "DESC", "DISTINCT", "DROP",  "ELSE",    "END",
    "ESCAPE",   "EXCEPT", "EXEC",   "EXECUTE", "EXISTS",    "FOR",    "FROM", "FULL",     "GO",    "GROUP",   "HAVING",
    "IF",       "IN",     "INNER",  "INSERT",  "INTERSECT", "INTO",   "IS",   "JOIN",     "LEFT",  "LIKE",    "NOT",
    "NULL",     "ON",     "OPTION", "OR",      "ORDER",     "OUTER",  "OVER", "PIVOT",    "PRINT", "RETURN",  "RIGHT",
    "ROLLBACK", "SELECT", "SET",    "SOME",    "TABLE",     "THEN",   "TOP",  "TRUNCATE", "UNION", "UNPIVOT", "UPDATE",
    "USE",      "VALUES", "WHEN",   "WHERE",   "WHILE",     "WITH",
};

} // namespace

// Upper-cases the word into a stack buffer and binary-searches kReserved. A word that is empty, 16
// characters or longer, or holds anything outside A-Z/a-z (digits, _, @, #, non-ASCII) is reported
// as not reserved without searching.
bool isReservedWord(QStringView word)
{
    char buf[16];
    const qsizetype n = word.size();
    if (n == 0 || n >= qsizetype(sizeof buf))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = word.at(i).unicode();
        if (c >= 'a' && c <= 'z')
            c = char16_t(c - 32);
        else if (!(c >= 'A' && c <= 'Z'))
            return false;
        buf[i] = char(c);
    }
    buf[n] = 0;
    const char *const *b = std::begin(kReserved);
    const char *const *e = std::end(kReserved);
    // lower_bound with strcmp needs kReserved in strcmp order, which for upper-case ASCII is
    // alphabetical order; an entry out of order can hide the words next to it.
    const char *const *it =
        std::lower_bound(b, e, buf, [](const char *x, const char *y) { return std::strcmp(x, y) < 0; });
    // lower_bound gives the first entry not below buf, and it is a hit only when it equals buf
    // exactly; "SE" lands on "SELECT" and fails.
    return it != e && std::strcmp(*it, buf) == 0;
}

namespace {

// ASCII letters, _, # and @ may start a name, so #temp and @var each lex as one Word. From U+0080
// up, letters, marks and surrogate halves count, so a character beyond the BMP passes as a name
// character without its pair being decoded.
bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '#' || u == '@')
        return true;
    return u >= 0x80 && (c.isLetter() || c.isMark() || c.isSurrogate());
}

// Digits and $ may continue a name but not start one; "12abc" therefore lexes as Number 12
// followed by Word abc.
bool isNamePart(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || u == '$')
        return true;
    return isNameStart(c);
}

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

bool tokenize(const QString &sql, QList<Token> &tokens, QString &error)
{
    tokens.clear();
    tokens.reserve(sql.size() / 4 + 4);
    const QChar *s = sql.constData();
    const int n = int(sql.size());
    // A surrogate without its pair is no character at all (what a decoder
    // may leave of bytes that are not UTF-8).
    for (int k = 0; k < n; ++k) {
        if (s[k].isHighSurrogate() && k + 1 < n && s[k + 1].isLowSurrogate()) {
            ++k;
            continue;
        }
        if (s[k].isSurrogate()) {
            error = QStringLiteral("Incorrect syntax near '%1'.").arg(QChar(QChar::ReplacementCharacter));
            return false;
        }
    }
    int i = 0;
    int strings = 0;
    while (i < n) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        // Besides the ASCII blanks, U+00A0, U+3000 and U+FEFF also separate tokens.
        if (u == ' ' || u == '\n' || u == '\r' || u == '\t' || u == '\f' || u == '\v' || u == 0xA0 || u == 0x3000
            || u == 0xFEFF) {
            ++i;
            continue;
        }
        // Stops at the newline without consuming it; the newline is then dropped as a blank, and a
        // comment on the last line runs to the end of the text.
        if (u == '-' && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (u == '/' && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            // T-SQL block comments nest.
            int depth = 0;
            const int start = i;
            do {
                if (i + 1 < n && s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (i + 1 < n && s[i] == QLatin1Char('*') && s[i + 1] == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
            if (depth > 0) {
                error = QStringLiteral("Missing end comment mark '*/' (comment starting at %1).").arg(start);
                return false;
            }
            continue;
        }
        Token t;
        t.pos = i;
        // N opens a national string only at the start of a token; a name ending in N, such as IN,
        // has already been consumed whole by the Word branch.
        if (u == '\'' || ((u == 'N' || u == 'n') && i + 1 < n && s[i + 1] == QLatin1Char('\''))) {
            if (u != '\'') {
                t.national = true;
                ++i;
            }
            ++i;
            QString v;
            bool closed = false;
            // SQL Server reads a text only up to a NUL character
            while (i < n && s[i].unicode() != 0) {
                if (s[i] == QLatin1Char('\'')) {
                    // Two quotes stand for one, e.g. 'it''s' gives the value it's.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        v += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed) {
                error = QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(v);
                return false;
            }
            t.kind = Token::String;
            t.text = v;
            t.ordinal = strings++;
            t.end = i;
            tokens.append(std::move(t));
            continue;
        }
        // The closing character doubled stands for itself, e.g. [a]]b] gives a]b. Unlike strings,
        // quoted names are not cut at a NUL.
        if (u == '[' || u == '"') {
            const QChar close = u == '[' ? QLatin1Char(']') : QLatin1Char('"');
            ++i;
            QString v;
            bool closed = false;
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        v += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed) {
                error = QStringLiteral("Unclosed quotation mark after the name '%1'.").arg(v);
                return false;
            }
            t.kind = Token::QuotedName;
            t.text = v;
            tokens.append(std::move(t));
            continue;
        }
        if (u == '0' && i + 1 < n && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
            // a binary constant: 0x and hex digits (none: the empty value)
            const int start = i;
            i += 2;
            while (i < n && isHexDigit(s[i]))
                ++i;
            // A name character right after the hex digits turns the whole run into an error; for
            // example, 0x1G reports "0x1G".
            if (i < n && isNamePart(s[i])) {
                while (i < n && isNamePart(s[i]))
                    ++i;
                error = QStringLiteral("Incorrect syntax near '%1'.").arg(QStringView(s + start, i - start));
                return false;
            }
            t.kind = Token::Number;
            t.text = QString::fromRawData(s + start, i - start);
            tokens.append(std::move(t));
            continue;
        }
        // ".5" and "12." are each one token. An exponent is taken only when a digit follows the e
        // and its optional sign: "1.5e+3" is one token, but in "1e+" the Number is "1" and "e"
        // lexes as a Word.
        if (isDigit(c) || (u == '.' && i + 1 < n && isDigit(s[i + 1]))) {
            const int start = i;
            while (i < n && isDigit(s[i]))
                ++i;
            if (i < n && s[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && isDigit(s[i]))
                    ++i;
            }
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && isDigit(s[j])) {
                    i = j;
                    while (i < n && isDigit(s[i]))
                        ++i;
                }
            }
            t.kind = Token::Number;
            t.text = QString::fromRawData(s + start, i - start);
            tokens.append(std::move(t));
            continue;
        }
        if (isNameStart(c)) {
            const int start = i;
            while (i < n && isNamePart(s[i]))
                ++i;
            t.kind = Token::Word;
            t.text = QString::fromRawData(s + start, i - start);
            t.reserved = isReservedWord(t.text);
            tokens.append(std::move(t));
            continue;
        }
        t.kind = Token::Op;
        // Two-character operators are tried first, so "<=" is one token and not "<" then "=".
        static const char *const two[] = {"<>", "!=", "<=", ">=", "!<", "!>", "+=", "-=", "*=", "/=", "||", "::"};
        bool matched = false;
        if (i + 1 < n) {
            for (const char *op : two) {
                if (s[i] == QLatin1Char(op[0]) && s[i + 1] == QLatin1Char(op[1])) {
                    t.text = QString::fromRawData(s + i, 2);
                    i += 2;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            // Any other character, such as ? or {, stops tokenizing with an error that names it.
            if (QStringLiteral("(),.;+-*/%=<>&|^~!:").contains(c)) {
                t.text = QString::fromRawData(s + i, 1);
                ++i;
            } else {
                error = QStringLiteral("Incorrect syntax near '%1'.").arg(c);
                return false;
            }
        }
        tokens.append(std::move(t));
    }
    // On success the list always ends with this End token at offset n, so it is never empty.
    Token end;
    end.pos = n;
    tokens.append(end);
    return true;
}

// Appends to `spans` and `values` without clearing them. Outside comments, quoted names and
// strings it steps one character at a time, because no quote can occur inside a word or number. It
// does not check surrogates, and it does not stop a string at a NUL.
bool scanStrings(const QString &sql, std::vector<StringSpan> &spans, std::vector<QString> &values)
{
    const QChar *s = sql.constData();
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const char16_t u = s[i].unicode();
        if (u == '-' && i + 1 < n && s[i + 1].unicode() == '-') {
            while (i < n && s[i].unicode() != '\n')
                ++i;
            continue;
        }
        if (u == '/' && i + 1 < n && s[i + 1].unicode() == '*') {
            int depth = 0;
            do {
                if (i + 1 < n && s[i].unicode() == '/' && s[i + 1].unicode() == '*') {
                    ++depth;
                    i += 2;
                } else if (i + 1 < n && s[i].unicode() == '*' && s[i + 1].unicode() == '/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
            if (depth > 0)
                return false;
            continue;
        }
        if (u == '[' || u == '"') {
            const char16_t close = u == '[' ? ']' : '"';
            ++i;
            while (true) {
                if (i >= n)
                    return false;
                if (s[i].unicode() == close) {
                    if (i + 1 < n && s[i + 1].unicode() == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (u == '\'') {
            StringSpan span;
            span.pos = i;
            // N'...': the N starts the token when nothing of a name is before it
            if (i > 0 && (s[i - 1].unicode() == 'N' || s[i - 1].unicode() == 'n') && (i < 2 || !isNamePart(s[i - 2])))
                span.pos = i - 1;
            ++i;
            const int start = i;
            bool doubled = false;
            while (true) {
                if (i >= n)
                    return false;
                if (s[i].unicode() == '\'') {
                    if (i + 1 < n && s[i + 1].unicode() == '\'') {
                        doubled = true;
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Doubled quotes are undone only when one was seen, e.g. 'a''b' gives a'b.
            QString v(s + start, i - start);
            if (doubled)
                v.replace(QLatin1String("''"), QLatin1String("'"));
            ++i;
            span.end = i;
            spans.push_back(span);
            values.push_back(std::move(v));
            continue;
        }
        ++i;
    }
    return true;
}

} // namespace vel::tsql
