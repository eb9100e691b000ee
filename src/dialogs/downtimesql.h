#pragma once
// Downtime entry without widgets: the statements of the downtime dialog and
// the batch one save sends.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vel::dialogs {

// Every downtime reason with the minutes recorded against production record
// key `key` (the run screen's step number), by reason code. `key` and
// `product` are shown in the list's own columns.
QString sqlDowntimeList(const QString &key, const QString &product);

// One reason's minutes as the dialog holds them at save time.
struct DowntimeRow {
    bool recorded = false; // the list showed a row of P_BIGADONG (its idx)
    QString key;           // 생산실적순번
    QString reasonCode;    // 비가동코드
    qint64 minutes = 0;    // whole minutes, already checked
};

// What the save writes besides the minutes.
struct DowntimeContext {
    QString equipmentCode;
    QString workers; // a whole number as text
    QString remark;  // the dialog takes no remark: empty
    QString user;    // gUserID
    QDateTime now;
};

QString sqlDowntimeInsert(const DowntimeRow &row, const DowntimeContext &c);
QString sqlDowntimeUpdate(const DowntimeRow &row, const DowntimeContext &c);
QString sqlDowntimeDelete(const DowntimeRow &row);

// The save's batch, one statement a row: a new reason with minutes is
// inserted, a reason set to 0 is deleted, a recorded one is updated. Empty
// when there are no rows.
QStringList downtimeBatch(const QList<DowntimeRow> &rows, const DowntimeContext &c);

} // namespace vel::dialogs
