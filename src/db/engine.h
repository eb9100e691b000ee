#pragma once
// One interface, two engines: SQL Server over ODBC in the plants, an SQLite
// file (through the T-SQL compatibility layer) as the embedded default.
// Statement texts are handed over exactly as the screens built them.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace vel::db {

// The error record handed to the error handler: number and description, as
// ADO reports them (HRESULT-style numbers, the driver's own text).
struct DbError {
    qint32 number = 0;
    QString description;
    // SQL Server's own error number of the message (8115, 208...), carried
    // beside ADO's; 0 when the message has none.
    qint32 nativeNumber = 0;
    bool isSet() const { return number != 0 || !description.isEmpty(); }
    void clear()
    {
        number = 0;
        nativeNumber = 0;
        description.clear();
    }
};

// ADO's numbers for the two kinds of failure the terminal meets.
constexpr qint32 kErrProvider = -2147467259; // 0x80004005: connection and provider errors
constexpr qint32 kErrCommand = -2147217900;  // 0x80040E14: errors raised by a statement
constexpr qint32 kErrObjectOpen = 3705;      // "Operation is not allowed when the object is open."
constexpr qint32 kErrObjectClosed = 3704;    // "Operation is not allowed when the object is closed."

// A fetched result: field names and types, and the rows stored flat
// (row-major), so that a grid can be filled in one pass without copying.
struct ResultSet {
    QStringList names;
    QList<QMetaType> types; // the type of each field (Null values carry it too)
    QList<QVariant> cells;  // rows * names.size() values

    int columnCount() const { return int(names.size()); }
    int rowCount() const { return names.isEmpty() ? 0 : int(cells.size() / names.size()); }
    const QVariant &at(int row, int column) const { return cells.at(qsizetype(row) * names.size() + column); }
    void clear()
    {
        names.clear();
        types.clear();
        cells.clear();
    }
};

// SQL Null of a given type: valid, but isNull(). An invalid QVariant is the
// "Empty" value (nothing assigned), which compares equal to empty text.
inline QVariant sqlNull(QMetaType type = QMetaType::fromType<QString>()) { return QVariant(type); }
inline bool isSqlNull(const QVariant &v) { return v.isValid() && v.isNull(); }

// The rows of a result still to be read after its first rows were handed
// over (Engine::executeFirstRows).
class RowStream {
public:
    virtual ~RowStream() = default;
    // Appends every row left to `into` (the fields of the first rows). False,
    // with `err`, when reading failed part-way; the rows read before stay.
    virtual bool readRest(ResultSet &into, DbError &err) = 0;
};

class Engine {
public:
    virtual ~Engine() = default;

    virtual QString kind() const = 0; // "ODBC" or "SQLITE"
    virtual bool open(DbError &err) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual bool beginTransaction(DbError &err) = 0;
    virtual bool commitTransaction(DbError &err) = 0;
    virtual bool rollbackTransaction(DbError &err) = 0;
    virtual bool inTransaction() const = 0;

    // Runs one statement text (it may hold several statements). When it
    // produces rows and `result` is given, the first result set is stored
    // there. `rowsAffected` receives the rows changed by the statement
    // (-1 when it changes none, as ADO reports for a SELECT).
    virtual bool execute(const QString &sql, ResultSet *result, qint64 *rowsAffected, DbError &err) = 0;

    // Runs a query and stores no more than `firstRows` of its rows in
    // `result`; `rest` is set when more may follow and reads them. The engine
    // reads them itself before it runs anything else, so the rest is the
    // result the query gave and later statements never wait on it. An engine
    // that cannot hold a read open hands over every row at once.
    virtual bool executeFirstRows(const QString &sql, int firstRows, ResultSet &result,
                                  std::unique_ptr<RowStream> &rest, DbError &err)
    {
        Q_UNUSED(firstRows);
        rest.reset();
        return execute(sql, &result, nullptr, err);
    }

    // ADO's DefaultDatabase: makes `name` the current database.
    virtual bool useDatabase(const QString &name, DbError &err) = 0;
};

} // namespace vel::db
