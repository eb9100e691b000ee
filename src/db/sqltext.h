#pragma once
// The statement kit: everything a screen needs to build a statement text.
//
//  - gfSqlStr: a value as it goes between single quotes.
//  - SqlText: a statement built one line at a time, a line feed (character
//    10 alone) before every line, so the text starts with a line feed and has
//    none at its end, the way every screen sends its statements.
//  - queueStatement: the statement array protocol of gSqlArr.
//  - numberText / readNumber: the one rule from a number to text and the one
//    rule from a label's or a cell's text back to a number.
//
// Every value that goes into a statement passes through gfSqlStr or is
// formatted from a number by numberText (or QString::number for whole
// numbers), so no input can change a statement's shape.

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

// Null gives empty text; anything else as text with every single quote doubled.
QString gfSqlStr(const QVariant &value);

namespace vel::db {

class SqlText {
public:
    SqlText() = default;
    SqlText(std::initializer_list<QString> lines) { add(lines); }

    // Appends a line feed and the line.
    SqlText &add(const QString &line)
    {
        m_text += QChar(10);
        m_text += line;
        return *this;
    }
    SqlText &add(std::initializer_list<QString> lines)
    {
        for (const QString &line : lines)
            add(line);
        return *this;
    }

    const QString &text() const { return m_text; }
    operator QString() const { return m_text; }

private:
    QString m_text;
};

// The statement array protocol: the statement goes into the last element of
// gSqlArr and a new empty element follows. A batch starts from
// `gSqlArr = {QString()}` and drops the trailing empty element before it runs.
void queueStatement(const QString &statement);

} // namespace vel::db

namespace vel {

// A number as statements and labels show it: C locale, the shortest digits
// that read back as the same number, never an exponent, never a thousands
// separator (100, 12.5, 0.30000000000000004, -3). Zero is "0" (also -0).
// Empty text for infinities and NaN, which no column can take.
QString numberText(double value);

// A label's or a cell's text as a number. Accepted:
//   blanks around the number               " 7 "   -> 7
//   a leading minus or plus                "-3", "+3"
//   digits with at most one decimal point  "100", "12.5", ".5", "5."
// Refused (nothing): empty or blank text, thousands separators ("1,200"), a
// decimal comma ("12,5"), exponents ("1e3"), other digits than 0-9 (full
// width, Arabic-Indic), blanks inside, "inf", "nan", hexadecimal, and a
// value beyond a double's range.
std::optional<double> readNumber(const QString &text);

} // namespace vel
