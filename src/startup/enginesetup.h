#pragma once
// Which engine a connection opens, from conf.ini's [TERMINAL] DBENGINE:
// ODBC opens SQL Server through the ODBC driver "SQL Server" with the
// connection's string and time-outs; anything else (the default, EMBEDDED)
// opens the embedded database file DBFILE.

#include "config.h"
#include "db/connection.h"
#include "startup.h"

#include <memory>

namespace vel::startup {

// The engine for `con` under `settings`.
std::unique_ptr<db::Engine> createEngine(const TerminalSettings &settings, const db::Connection &con);

// Reads [TERMINAL] (gsReadTerminalSettings) and installs the engine factory
// every later Connection::Open uses. The embedded file is never created.
void installEngineFactoryFromConfig();

// The embedded database file at start (nothing to do on the ODBC engine):
// before connecting, a missing DBFILE is named in the "에러" box and the start
// ends. After connecting, a file that takes no writes (read-only by its mode,
// also for root, or its folder) is named likewise and the start ends; then
// SQLite's quick check runs, now or beside the home screen (a plant-sized
// file takes seconds): on a damaged file the box says so and that no job can
// be started, and every write of the session is refused with
// damagedWriteText().
enum class QuickCheck { Now, InBackground };
StartupDecision checkDatabaseFileBeforeConnect();
StartupDecision checkDatabaseFileAfterConnect(QuickCheck when);
// Waits for a background check to finish and its box to be shown; false
// when it is still running after `timeoutMs`.
bool waitForDatabaseCheck(int timeoutMs);
// Ends a background check at once (the program is ending).
void stopDatabaseCheck();

QString missingFileText(const QString &path);
QString readOnlyFileText(const QString &path);
QString damagedFileText(const QString &path);
QString damagedWriteText();

} // namespace vel::startup
