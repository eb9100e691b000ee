#pragma once
// Which engine a connection opens, from conf.ini's [TERMINAL] DBENGINE:
// ODBC opens SQL Server through the ODBC driver "SQL Server" with the
// connection's string and time-outs; anything else (the default, EMBEDDED)
// opens the embedded database file DBFILE.

#include "config.h"
#include "db/connection.h"

#include <memory>

namespace vel::startup {

// The engine for `con` under `settings`.
std::unique_ptr<db::Engine> createEngine(const TerminalSettings &settings, const db::Connection &con);

// Reads [TERMINAL] (gsReadTerminalSettings) and installs the engine factory
// every later Connection::Open uses.
void installEngineFactoryFromConfig();

} // namespace vel::startup
