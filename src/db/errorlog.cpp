/*
 * Turns database errors and other problems into text records and appends them to a log file per
 * month in the program folder. gsErrorLog first puts the shared recordset and connection back into
 * a usable state, then shows the message, clears the hourglass and appends the record. logProblem
 * appends a record and shows nothing.
 */
#include "errorlog.h"
#include "dbhelpers.h"

#include "common/apptitle.h"
#include "common/busycursor.h"
#include "common/clock.h"
#include "common/messagebox.h"
#include "common/programfolder.h"

#include <QDateTime>
#include <QFile>

namespace vel::db {

namespace {

constexpr QLatin1String crlf("\r\n");

QString timeLine(const QDateTime &when)
{
    // The bracketed local time in Korean date units, closed by CR LF, opens every record that
    // carries a time.
    return QLatin1Char('[') + when.toString(QStringLiteral("yyyy년MM월dd일 HH시mm분ss초")) + QLatin1Char(']') + crlf;
}

QString locationLine(const QString &location, const QString &message)
{
    return QStringLiteral("ERR LOCATION : ") + location + QStringLiteral(" / ") + message + crlf + crlf;
}

} // namespace

QByteArray errorLogRecord(const DbError &err, const QString &message, const QString &location, const QDateTime &when)
{
    QString record;
    // With error number 0 there is no time line and no number. Only a location line can follow,
    // and with a blank location the record is empty, so the file gets just CR LF.
    if (err.number != 0) {
        record += timeLine(when);
        record += QStringLiteral("ERR NO(") + QString::number(err.number) + QStringLiteral(") : ") + err.description;
        // SQL Server's own number, where the message has one, after ADO's record as it always read
        if (err.nativeNumber != 0)
            record += QStringLiteral(" [Msg ") + QString::number(err.nativeNumber) + QLatin1Char(']');
        record += QStringLiteral("     ");
    }
    // A location of only blanks counts as absent.
    if (!location.trimmed().isEmpty()) {
        if (err.number != 0)
            record += crlf;
        record += locationLine(location, message);
    }
    // The log is written in the system's code page, which is UTF-8 here.
    return record.toUtf8();
}

QByteArray problemLogRecord(const QString &location, const QString &message, const QDateTime &when)
{
    return (timeLine(when) + locationLine(location, message)).toUtf8();
}

QString errorLogPath(const QDateTime &when)
{
    // The file name is the year and month of `when`, so every record of one month lands in the
    // same file.
    return programFile(when.toString(QStringLiteral("yyyyMM")) + QStringLiteral(".err"));
}

void logProblem(const QString &location, const QString &message)
{
    const QDateTime when = now();
    QFile file(errorLogPath(when));
    // If the file cannot be opened, the record is dropped and nothing is reported.
    if (!file.open(QIODevice::Append))
        return;
    file.write(problemLogRecord(location, message, when) + "\r\n");
}

} // namespace vel::db

void gsErrorLog(const vel::db::DbError &err, const QString &message, const QString &location)
{
    using namespace vel::db;
    // The error is held by value: a reconnect below cannot change what is logged.
    const DbError entry = err;

    // An open shared recordset is closed first, so the reconnect check below does not meet it
    // still open.
    if (gRs && gRs->State() == Recordset::adStateOpen)
        gRs->Close();

    if (ensureConnection(gCon).State() == Connection::adStateClosed)
        gsDBRetry();

    if (!message.isEmpty())
        vel::gfMsgBox(message, vel::MsgButtons::Ok, vel::MsgIcon::None, vel::appTitle());

    vel::setHourglass(false);

    const QDateTime when = vel::now();
    QFile file(errorLogPath(when));
    if (file.open(QIODevice::Append)) {
        file.write(errorLogRecord(entry, message, location, when) + "\r\n");
        file.close();
    }
}

void gsMsgInfo(const QString &message)
{
    vel::gfMsgBox(message, vel::MsgButtons::Ok, vel::MsgIcon::Information, QStringLiteral("알림"));
}
