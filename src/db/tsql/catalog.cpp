#include "catalog.h"

#include "ast.h"

#include <sqlite3.h>

namespace vel::tsql {

namespace {
// Reads the first parenthesised group: "NUMERIC(18,3)" sets a=18 and b=3, while "VARCHAR(10)" sets
// only a. A part that is not an integer, or a text without both parentheses, leaves its output as
// it was.
void parseArgs(const QString &decl, int &a, int &b)
{
    const qsizetype open = decl.indexOf(QLatin1Char('('));
    const qsizetype close = decl.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return;
    const QString inner = decl.mid(open + 1, close - open - 1);
    const qsizetype comma = inner.indexOf(QLatin1Char(','));
    bool ok = false;
    const int x = (comma < 0 ? inner : inner.left(comma)).trimmed().toInt(&ok);
    if (ok)
        a = x;
    if (comma >= 0) {
        const int y = inner.mid(comma + 1).trimmed().toInt(&ok);
        if (ok)
            b = y;
    }
}

// Returns a default SqlType with `ok` false for a name it does not know, so the caller can try
// other rules.
SqlType typeFromName(const QString &upperName, int a, int b, bool max, bool &ok)
{
    ok = true;
    const QString &n = upperName;
    if (n == QLatin1String("VARCHAR") || n == QLatin1String("NVARCHAR") || n == QLatin1String("CHAR")
        || n == QLatin1String("NCHAR") || n == QLatin1String("TEXT") || n == QLatin1String("NTEXT")
        || n == QLatin1String("SYSNAME") || n == QLatin1String("CLOB")) {
        // MAX becomes length -1.
        SqlType t = SqlType::text(max ? -1 : a);
        // SYSNAME counts as national although it does not start with N.
        t.national = n.startsWith(QLatin1Char('N')) || n == QLatin1String("SYSNAME");
        t.fixed = n == QLatin1String("CHAR") || n == QLatin1String("NCHAR");
        return t;
    }
    if (n == QLatin1String("INT") || n == QLatin1String("INTEGER"))
        return SqlType::of(SqlType::Int);
    if (n == QLatin1String("SMALLINT") || n == QLatin1String("TINYINT")) {
        SqlType t = SqlType::of(SqlType::Int);
        t.narrow = n == QLatin1String("TINYINT") ? 1 : 2;
        return t;
    }
    if (n == QLatin1String("BIGINT"))
        return SqlType::of(SqlType::BigInt);
    if (n == QLatin1String("BIT") || n == QLatin1String("BOOLEAN"))
        return SqlType::of(SqlType::Bit);
    if (n == QLatin1String("NUMERIC") || n == QLatin1String("DECIMAL") || n == QLatin1String("DEC"))
        return SqlType::decimal(a < 0 ? 18 : a, b < 0 ? 0 : b);
    if (n == QLatin1String("MONEY"))
        return SqlType::decimal(19, 4);
    if (n == QLatin1String("SMALLMONEY"))
        return SqlType::decimal(10, 4);
    if (n == QLatin1String("FLOAT") || n == QLatin1String("REAL") || n == QLatin1String("DOUBLE"))
        return SqlType::of(SqlType::Float);
    if (n == QLatin1String("DATETIME") || n == QLatin1String("SMALLDATETIME") || n == QLatin1String("DATETIME2"))
        return SqlType::of(SqlType::DateTime);
    if (n == QLatin1String("DATE")) {
        SqlType t = SqlType::text(10);
        t.temporal = 1;
        return t;
    }
    if (n == QLatin1String("TIME")) {
        SqlType t = SqlType::text(16);
        t.temporal = 2;
        return t;
    }
    ok = false;
    return SqlType();
}
} // namespace

SqlType SqlType::fromDeclared(const QString &declared)
{
    const QString d = declared.trimmed().toUpper();
    if (d.isEmpty())
        return SqlType();
    qsizetype end = 0;
    // The base name is the leading run of letters, digits and underscores: "DOUBLE PRECISION"
    // gives "DOUBLE".
    while (end < d.size() && (d.at(end).isLetterOrNumber() || d.at(end) == QLatin1Char('_')))
        ++end;
    const QString base = d.left(end);
    int a = -1, b = -1;
    parseArgs(d, a, b);
    bool ok = false;
    // MAX is detected anywhere in the upper-cased text, not only inside the parentheses.
    SqlType t = typeFromName(base, a, b, d.contains(QLatin1String("MAX")), ok);
    if (ok) {
        // The form exactDeclared writes reads back exact: "NUMERIC BLOB(19,4)" has base NUMERIC,
        // args 19 and 4, and precision 19 above 15 with " BLOB" present. A precision of 15 or less
        // never sets it.
        t.exact = t.kind == Decimal && t.decPrecision() > 15 && d.contains(QLatin1String(" BLOB"));
        return t;
    }
    // SQLite's own affinity rules for anything else
    if (d.contains(QLatin1String("INT")))
        return SqlType::of(Int);
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT")))
        return SqlType::text();
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return SqlType::of(Float);
    return SqlType();
}

QString SqlType::exactDeclared(const QString &name, int precision, int scale)
{
    return QStringLiteral("%1 BLOB(%2,%3)").arg(name).arg(precision).arg(scale);
}

SqlType SqlType::fromTypeName(const TypeName &t, bool &ok) { return typeFromName(t.name, t.arg1, t.arg2, t.max, ok); }

// Gives the decimal digits a kind holds: Bit 1, Int 10, BigInt 19, a Decimal its precision or 18,
// anything else 18.
int SqlType::decPrecision() const
{
    switch (kind) {
    case Bit: return 1;
    case Int: return 10;
    case BigInt: return 19;
    case Decimal: return precision < 0 ? 18 : precision;
    default: return 18;
    }
}

int SqlType::decScale() const
{
    if (kind == Decimal)
        return scale < 0 ? 0 : scale;
    return 0;
}

QMetaType SqlType::metaType() const
{
    switch (kind) {
    case Text: return QMetaType::fromType<QString>();
    case Binary: return QMetaType::fromType<QByteArray>();
    case Bit: return QMetaType::fromType<bool>();
    case Int:
    case BigInt: return QMetaType::fromType<qlonglong>();
    case Decimal:
    case Float: return QMetaType::fromType<double>();
    case DateTime: return QMetaType::fromType<QDateTime>();
    default: return QMetaType();
    }
}

const char *SqlType::name() const
{
    switch (kind) {
    case Text: return "varchar";
    case Binary: return "varbinary";
    case Bit: return "bit";
    case Int: return narrow == 1 ? "tinyint" : narrow == 2 ? "smallint" : "int";
    case BigInt: return "bigint";
    case Decimal: return "numeric";
    case Float: return "float";
    case DateTime: return "datetime";
    default: return "sql_variant";
    }
}

// XOR-then-multiply hash over UTF-16 code units with only ASCII A-Z folded to lower case, so "Qty"
// and "QTY" hash equal.
size_t caseHash(QStringView name)
{
    size_t h = 1469598103934665603ull;
    for (QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            u = char16_t(u + 32);
        h ^= u;
        h *= 1099511628211ull;
    }
    return h;
}

const ColumnInfo *TableInfo::column(const QString &n) const
{
    const size_t h = caseHash(n);
    // Several columns may share a hash key, so every entry under it is checked by a
    // case-insensitive name comparison.
    for (auto it = byName.constFind(h); it != byName.constEnd() && it.key() == h; ++it) {
        const ColumnInfo &c = columns[size_t(it.value())];
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const TableInfo &Catalog::table(const QString &name, bool temp)
{
    // Lower-casing the name makes lookups case-insensitive; the "temp." prefix keeps a temp table
    // apart from a main table of the same name.
    const QString key = (temp ? QStringLiteral("temp.") : QString()) + name.toLower();
    auto it = m_tables.find(key);
    // A cached entry is returned as it is, without reading the schema again.
    if (it != m_tables.end())
        return *it->second;
    TableInfo info;
    info.name = QString(name.constData(), name.size()); // `name` may point into a statement text
    info.temp = temp;
    // Without a connection nothing is read and the table is cached with no columns.
    if (m_db) {
        const char *schema = temp ? "temp" : "main";
        // The name goes inside double quotes with embedded quotes doubled, so it is read as one
        // identifier whatever it contains.
        const QByteArray sql =
            QByteArray("PRAGMA ") + schema + ".table_info(\"" + name.toUtf8().replace('"', "\"\"") + "\")";
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                ColumnInfo c;
                c.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
                const QString decl = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
                c.type = SqlType::fromDeclared(decl);
                info.columns.push_back(c);
            }
        }
        // Also reached when prepare failed; finalizing a null statement does nothing.
        sqlite3_finalize(st);
        // A missing table yields no rows, so an empty column list marks it absent.
        info.exists = !info.columns.empty();
        const QByteArray tableName = name.toUtf8();
        for (size_t i = 0; i < info.columns.size(); ++i) {
            ColumnInfo &c = info.columns[i];
            const char *declType = nullptr;
            const char *collSeq = nullptr;
            int notNull = 0, pk = 0, autoinc = 0;
            const QByteArray col = c.name.toUtf8();
            if (sqlite3_table_column_metadata(m_db, schema, tableName.constData(), col.constData(), &declType, &collSeq,
                                              &notNull, &pk, &autoinc)
                == SQLITE_OK) {
                // Marks columns declared with the TSQL collation, compared without regard to case.
                c.tsqlCollated = collSeq && sqlite3_stricmp(collSeq, "TSQL") == 0;
                // Identity only for a primary-key column declared exactly INTEGER, the form whose
                // value SQLite takes as the rowid.
                c.identity = pk && c.type.kind == SqlType::Int && declType && sqlite3_stricmp(declType, "INTEGER") == 0;
            }
            // The double-quoted form is built once here for statement texts.
            c.quoted =
                QLatin1Char('"') + QString(c.name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            info.byName.insert(caseHash(c.name), int(i));
        }
    }
    // Entries are held through unique_ptr, so the returned reference stays valid while m_tables
    // grows.
    const auto placed = m_tables.emplace(key, std::make_unique<const TableInfo>(std::move(info)));
    return *placed.first->second;
}

} // namespace vel::tsql
