#pragma once
// What the columns of the plant's server take, and the check of an entry
// against them before anything is sent. A value the server cannot store ends
// its statement with the server's own words ("Arithmetic overflow error
// converting numeric to data type numeric.", "String or binary data would be
// truncated.") and an error-log record; a plan checks every value the
// operator typed first and refuses with a short Korean notice naming the
// field as the screen shows it:
//   "{field}: 값이 너무 큽니다."        a number beyond its column
//   "{field}: {n}자를 넘을 수 없습니다."  a text longer than its column
//   "{field}: 숫자가 아닙니다."          a number column's entry that is none
//
// The column types come from the embedded schema (schema.sql), which mirrors
// the plant's server, so a changed column changes the check with it.
//   NUMERIC(p,s)  the value rounded to s decimals has at most p-s digits
//                 before the point
//   INT, ...      the whole number lies in the type's range
//   NVARCHAR(n)   at most n characters (UTF-16 units, as the server counts)
//   VARCHAR(n)    at most n bytes in the plant's Korean code page: one for an
//                 ASCII character, two for any other
// Numbers are checked as the statement writes them (vel::numberText of the
// parsed value, db/sqltext.h), not as typed.

#include <QString>

namespace vel::db {

// A column's type as the schema declares it.
struct ColumnType {
    enum Kind { Unknown, Text, Whole, Decimal };
    Kind kind = Unknown;
    int length = -1;       // Text: the declared size (-1: MAX or not known)
    bool national = false; // Text: NVARCHAR / NCHAR
    int precision = -1;    // Decimal
    int scale = -1;        // Decimal
    qint64 smallest = 0;   // Whole
    qint64 largest = 0;    // Whole
};

// The type of `table`.`column` (names in any case); Unknown when the schema
// has no such column.
ColumnType columnType(const QString &table, const QString &column);

QString tooLargeMessage(const QString &field);
QString tooLongMessage(const QString &field, int length);
QString notNumberMessage(const QString &field);

// The checks of one plan, in the order the screen shows its fields: the
// first value that does not fit is the one the notice names; later checks
// do nothing once one has failed.
class EntryCheck {
public:
    // A number as the statement writes it, into `table`.`column`.
    EntryCheck &number(const QString &field, double value, const QString &table, const QString &column);
    // A number the operator typed: empty text is no value (nothing or NULL
    // is written); anything else must read as a number (vel::readNumber)
    // and fit.
    EntryCheck &numberEntry(const QString &field, const QString &text, const QString &table, const QString &column);
    // A text as typed, into `table`.`column`.
    EntryCheck &text(const QString &field, const QString &text, const QString &table, const QString &column);
    // Refuses `field` as too large for a limit of the program's own (a
    // conversion narrower than the column).
    EntryCheck &refuseTooLarge(const QString &field);

    bool ok() const { return m_message.isEmpty(); }
    // The notice for the first value that does not fit; empty when all fit.
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace vel::db
