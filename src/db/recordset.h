#pragma once
// The ADO-style record set the program shares as gRs: client-side and
// static, so every row is fetched at Open and read from memory.

#include "engine.h"

namespace vel::db {

class Connection;

class Recordset {
public:
    enum { adStateClosed = 0, adStateOpen = 1 };

    int CursorType = -1;
    int CursorLocation = 2;

    int State() const { return m_open ? adStateOpen : adStateClosed; }
    // Fails with ADO's error 3705 when the record set is already open.
    bool Open(const QString &sql, Connection *con, DbError &err);
    void Close();

    bool eof() const { return !m_open || m_position >= m_data.rowCount(); }
    void MoveNext()
    {
        if (m_position < m_data.rowCount())
            ++m_position;
    }
    void MoveFirst() { m_position = 0; }
    int RecordCount() const { return m_data.rowCount(); }
    int AbsolutePosition() const { return m_position; }

    int fieldCount() const { return m_data.columnCount(); }
    QString fieldName(int index) const { return m_data.names.value(index); }
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when absent
    // The current row's value; Empty (invalid) when the row or field is absent.
    QVariant value(int index) const;
    QVariant value(const QString &name) const;

    // The whole fetched result, for a fast one-pass fill of a grid.
    const ResultSet &data() const { return m_data; }

private:
    ResultSet m_data;
    int m_position = 0;
    bool m_open = false;
};

} // namespace vel::db
