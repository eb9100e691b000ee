#pragma once
// Statement trace: every statement as sent and, on the embedded engine, as
// translated. Off by default; VELMORAK_SQL_TRACE=<file> (or "-" for stderr)
// or setTraceFile() switches it on.

#include <QString>

namespace vel::db {

void setTraceFile(const QString &path); // empty switches the trace off
bool traceEnabled();
void trace(const char *what, const QString &text);

} // namespace vel::db
