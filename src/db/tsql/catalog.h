#pragma once
// What the translator knows about types: T-SQL types of expressions and the
// declared columns of the tables in the database.

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace vel::tsql {

struct TypeName;

struct SqlType {
    // In order of SQL Server's type precedence (higher wins), Unknown lowest.
    enum Kind : quint8 { Unknown, Null, Binary, Text, Bit, Int, BigInt, Decimal, Float, DateTime };
    Kind kind = Unknown;
    int length = -1;       // text: characters (-1: not known or MAX)
    int precision = -1;    // decimal
    int scale = -1;        // decimal
    quint8 narrow = 0;     // int: 1 for TINYINT, 2 for SMALLINT (0: INT)
    bool national = false; // text: NVARCHAR, NCHAR, N'...'
    bool fixed = false;    // text: CHAR, NCHAR (padded with blanks to its length)
    quint8 temporal = 0;   // text: a DATE (1) or a TIME (2) value
    // decimal: a column that keeps values of more digits than a double holds
    // as exact text (declared with SQLite's BLOB affinity, see exactDeclared)
    bool exact = false;

    static SqlType of(Kind k)
    {
        SqlType t;
        t.kind = k;
        return t;
    }
    static SqlType text(int len = -1)
    {
        SqlType t;
        t.kind = Text;
        t.length = len;
        return t;
    }
    static SqlType decimal(int p, int s)
    {
        SqlType t;
        t.kind = Decimal;
        t.precision = p;
        t.scale = s;
        return t;
    }

    // From a declared column type ("VARCHAR(10)", "NUMERIC(18,3)", "INT"...).
    static SqlType fromDeclared(const QString &declared);
    // The declared type a new column of this decimal type gets: a decimal of
    // more than 15 digits is declared "NUMERIC BLOB(p,s)", so that SQLite
    // keeps exact text as it is given instead of turning it into a double.
    static QString exactDeclared(const QString &name, int precision, int scale);
    // From a CAST/CONVERT target; `ok` false for a type the layer cannot produce.
    static SqlType fromTypeName(const TypeName &t, bool &ok);

    bool isNumeric() const { return kind >= Bit && kind <= Float; }
    bool isIntegral() const { return kind == Bit || kind == Int || kind == BigInt; }
    bool isText() const { return kind == Text; }
    bool known() const { return kind != Unknown && kind != Null; }
    // A decimal view of an exact numeric: int is NUMERIC(10,0) and so on.
    int decPrecision() const;
    int decScale() const;

    QMetaType metaType() const;
    const char *name() const; // "int", "smallint", "varchar", "numeric"... for messages
};

struct ColumnInfo {
    QString name;   // as declared
    QString quoted; // "name", ready for SQL text
    SqlType type;
    bool tsqlCollated = false;
    bool identity = false;
};

// A hash of a name that ignores ASCII case, as SQLite matches names.
size_t caseHash(QStringView name);

struct TableInfo {
    bool exists = false;
    bool temp = false;
    QString name;
    std::vector<ColumnInfo> columns;
    QMultiHash<size_t, int> byName; // caseHash(name) -> index

    const ColumnInfo *column(const QString &name) const;
};

class Catalog {
public:
    explicit Catalog(sqlite3 *db = nullptr) : m_db(db) {}
    void setDatabase(sqlite3 *db)
    {
        m_db = db;
        clear();
    }
    // The table (looked up once, then cached); `exists` false when it is not there.
    const TableInfo &table(const QString &name, bool temp);
    void clear() { m_tables.clear(); }

private:
    sqlite3 *m_db = nullptr;
    // Held by pointer: a statement keeps the tables it resolved while it
    // looks up more, and a rehash must not move them.
    std::unordered_map<QString, std::unique_ptr<const TableInfo>> m_tables;
};

} // namespace vel::tsql
