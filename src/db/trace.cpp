/*
 * Writes timestamped statement trace lines to stderr (path "-") or to a file, the target being
 * read once from VELMORAK_SQL_TRACE on first use and replaceable through setTraceFile; an empty
 * target makes trace() return at once.
 */
#include "trace.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>

namespace vel::db {
namespace {
struct TraceState {
    bool initialised = false;
    QString path;
};
TraceState &state()
{
    static TraceState s;
    if (!s.initialised) {
        s.initialised = true;
        s.path = qEnvironmentVariable("VELMORAK_SQL_TRACE");
    }
    return s;
}
} // namespace

void setTraceFile(const QString &path) { state().path = path; }

bool traceEnabled() { return !state().path.isEmpty(); }

void trace(const char *what, const QString &text)
{
    const QString &path = state().path;
    if (path.isEmpty())
        return;
    const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")).toUtf8() + what
        + ": " + text.toUtf8() + "\n";
    if (path == QLatin1String("-")) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        return;
    }
    // The file is opened in append mode for each line and closed when `f` leaves scope, so lines
    // from earlier runs stay and an unopenable path is silently skipped.
    QFile f(path);
    if (f.open(QIODevice::Append))
        f.write(line);
}

} // namespace vel::db
