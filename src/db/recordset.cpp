/*
 * Opens by having the Connection run the SQL and store the whole result in m_data, then moves a
 * row cursor over it in memory. Open works only while closed, and a failed Open leaves the object
 * closed and empty.
 */
#include "recordset.h"
#include "connection.h"

namespace vel::db {

bool Recordset::Open(const QString &sql, Connection *con, DbError &err)
{
    if (m_open) {
        err.number = kErrObjectOpen;
        err.description = QStringLiteral("Operation is not allowed when the object is open.");
        return false;
    }
    if (!con) {
        err.number = 3001;
        err.description = QStringLiteral(
            "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");
        return false;
    }
    if (!con->Query(sql, m_data, err)) {
        // Drops any rows that were partly filled.
        m_data.clear();
        return false;
    }
    m_position = 0;
    m_open = true;
    return true;
}

void Recordset::Close()
{
    m_open = false;
    m_position = 0;
    m_data.clear();
}

int Recordset::fieldIndex(const QString &name) const
{
    // With duplicate names, the first match wins.
    for (int i = 0; i < m_data.names.size(); ++i)
        if (m_data.names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(int index) const
{
    // eof() is also true while the record set is closed.
    if (eof() || index < 0 || index >= m_data.columnCount())
        return QVariant();
    return m_data.at(m_position, index);
}

QVariant Recordset::value(const QString &name) const { return value(fieldIndex(name)); }

} // namespace vel::db
