#pragma once
// The central error handler and the small common functions of the database
// module.

#include "engine.h"

#include <QVariant>

// Puts gRs/gCon back into a usable state, shows `message` (when not empty)
// and appends a record to the month's error log. Never throws.
void gsErrorLog(const vel::db::DbError &err, const QString &message, const QString &location);

// Information box with the caption "알림".
void gsMsgInfo(const QString &message);

namespace vel::db {
// The record text gsErrorLog appends (without the trailing CR LF it adds).
QByteArray errorLogRecord(const DbError &err, const QString &message, const QString &location, const QDateTime &when);
// Path of the error log for the month of `when`.
QString errorLogPath(const QDateTime &when);
// The record logProblem appends (without the trailing CR LF): the time line
// of a database error's record, then the location line with the reason,
// written also for an empty location, so a problem without an error number
// still says when and why.
QByteArray problemLogRecord(const QString &location, const QString &message, const QDateTime &when);
// Appends a record of `message` at `location` to the month's error log and
// shows nothing: for what the operator is told otherwise, or need not be.
void logProblem(const QString &location, const QString &message);
} // namespace vel::db
