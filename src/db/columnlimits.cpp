/*
 * Checks operator entries against the column declarations of the program's own schema before they
 * reach the database. The schema is built once in an in-memory SQLite engine. Each column's
 * declared type is mapped to a ColumnType holding a text length, a whole-number range, or a
 * decimal precision and scale. EntryCheck chains checks; after the first failure later checks do
 * nothing, so only the first message is kept.
 */
#include "columnlimits.h"

#include "schemainit.h"
#include "sqliteengine.h"
#include "sqltext.h"

#include "db/tsql/catalog.h"
#include "db/tsql/values.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace vel::db {

namespace {

// Keys ignore case, so Orders.Qty and orders.qty find the same column.
QString keyOf(const QString &table, const QString &column)
{
    return table.toLower() + QLatin1Char('.') + column.toLower();
}

// A kind left at the ColumnType default checks nothing in fits() and text(); Text is set only for
// text that is not temporal.
ColumnType typeOf(const QString &declared)
{
    const vel::tsql::SqlType t = vel::tsql::SqlType::fromDeclared(declared);
    ColumnType c;
    switch (t.kind) {
    case vel::tsql::SqlType::Text:
        // A DATE or TIME column takes no entry of the operator's.
        if (t.temporal == 0) {
            c.kind = ColumnType::Text;
            c.length = t.length;
            c.national = t.national;
        }
        break;
    case vel::tsql::SqlType::Int:
        c.kind = ColumnType::Whole;
        // narrow 1 gives the range 0..255, narrow 2 the 16-bit signed range, and any other value
        // the 32-bit one.
        if (t.narrow == 1) {
            c.smallest = 0;
            c.largest = 255;
        } else if (t.narrow == 2) {
            c.smallest = std::numeric_limits<qint16>::min();
            c.largest = std::numeric_limits<qint16>::max();
        } else {
            c.smallest = std::numeric_limits<qint32>::min();
            c.largest = std::numeric_limits<qint32>::max();
        }
        break;
    case vel::tsql::SqlType::BigInt:
        c.kind = ColumnType::Whole;
        c.smallest = std::numeric_limits<qint64>::min();
        c.largest = std::numeric_limits<qint64>::max();
        break;
    case vel::tsql::SqlType::Decimal:
        c.kind = ColumnType::Decimal;
        c.precision = t.decPrecision();
        c.scale = t.decScale();
        break;
    default: break; // bit, float, datetime: no entry of the operator's goes there
    }
    return c;
}

// Every column of the schema, read once: the script laid onto a database in
// memory, where SQLite itself has parsed the declarations.
const QHash<QString, ColumnType> &schemaColumns()
{
    // A function-local static builds the table once. If the schema fails, the table stays empty
    // for the life of the process, and every later lookup warns and checks nothing.
    static const QHash<QString, ColumnType> columns = [] {
        QHash<QString, ColumnType> out;
        SqliteEngine engine(QStringLiteral(":memory:"));
        DbError err;
        if (!createSchema(engine, err)) {
            qWarning("column limits: the schema could not be read: %s", qPrintable(err.description));
            return out;
        }
        for (const QString &table : tableNames(engine))
            for (const QString &column : columnNames(engine, table))
                out.insert(keyOf(table, column), typeOf(declaredType(engine, table, column)));
        return out;
    }();
    return columns;
}

// The size of `text` as the server counts it for the column.
qsizetype storedLength(const QString &text, bool national)
{
    // National columns count characters; other columns count one byte for ASCII and two for
    // anything else, so "Aé" measures 2 or 3.
    if (national)
        return text.size();
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

bool fits(double value, const ColumnType &type)
{
    // NaN and infinities never fit, whatever the column.
    if (!std::isfinite(value))
        return false;
    switch (type.kind) {
    case ColumnType::Decimal: {
        // The literal the statement carries, rounded and measured as the
        // server does it.
        QByteArray rounded;
        bool overflow = false;
        // The value is checked in the same number text the statements carry, so what is measured
        // is what would be sent; the rounded text and the overflow flag are not used after the
        // call.
        const QByteArray literal = vel::numberText(value).toLatin1();
        return vel::tsql::exactDecimal(std::string_view(literal.constData(), size_t(literal.size())), type.precision,
                                       type.scale, rounded, overflow);
    }
    case ColumnType::Whole: {
        // Whole columns round first: 255.4 fits a 0..255 column, but 255.5 rounds to 256 and does
        // not.
        const double whole = std::round(value);
        return whole >= double(type.smallest) && whole <= double(type.largest);
    }
    default: return true;
    }
}

} // namespace

ColumnType columnType(const QString &table, const QString &column)
{
    const auto it = schemaColumns().constFind(keyOf(table, column));
    if (it == schemaColumns().constEnd()) {
        // A name the schema lacks checks nothing: a slip in the caller.
        qWarning("column limits: no column %s.%s in the schema", qPrintable(table), qPrintable(column));
        return ColumnType();
    }
    return *it;
}

QString tooLargeMessage(const QString &field) { return field + QStringLiteral(": 값이 너무 큽니다."); }

QString tooLongMessage(const QString &field, int length)
{
    return field + QStringLiteral(": %1자를 넘을 수 없습니다.").arg(length);
}

QString notNumberMessage(const QString &field) { return field + QStringLiteral(": 숫자가 아닙니다."); }

EntryCheck &EntryCheck::number(const QString &field, double value, const QString &table, const QString &column)
{
    // Once ok() is false, later checks leave the first message in place.
    if (ok() && !fits(value, columnType(table, column)))
        m_message = tooLargeMessage(field);
    return *this;
}

EntryCheck &EntryCheck::numberEntry(const QString &field, const QString &text, const QString &table,
                                    const QString &column)
{
    // A blank entry passes untouched. Text that does not read as a number fails before any range
    // is looked at.
    if (!ok() || text.trimmed().isEmpty())
        return *this;
    const std::optional<double> value = vel::readNumber(text);
    if (!value) {
        m_message = notNumberMessage(field);
        return *this;
    }
    return number(field, *value, table, column);
}

EntryCheck &EntryCheck::text(const QString &field, const QString &text, const QString &table, const QString &column)
{
    if (!ok())
        return *this;
    const ColumnType type = columnType(table, column);
    // A negative length skips the check. For example, length 10 on a column that is not national
    // refuses five ASCII letters plus three other characters, which measure 11 bytes.
    if (type.kind == ColumnType::Text && type.length >= 0 && storedLength(text, type.national) > type.length)
        m_message = tooLongMessage(field, type.length);
    return *this;
}

EntryCheck &EntryCheck::refuseTooLarge(const QString &field)
{
    // Lets a caller fail the check for its own reasons with the standard too-large text, again
    // only if nothing failed before.
    if (ok())
        m_message = tooLargeMessage(field);
    return *this;
}

} // namespace vel::db
