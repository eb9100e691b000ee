#include "enginesetup.h"

#include "db/odbcengine.h"
#include "db/sqliteengine.h"

namespace vel::startup {

std::unique_ptr<db::Engine> createEngine(const TerminalSettings &settings, const db::Connection &con)
{
    if (settings.engine == EngineKind::Odbc)
        return std::make_unique<db::OdbcEngine>(con.ConnectionString, con.ConnectionTimeout, con.CommandTimeout);
    return std::make_unique<db::SqliteEngine>(settings.DBFILE);
}

void installEngineFactoryFromConfig()
{
    gsReadTerminalSettings();
    const TerminalSettings settings = terminalSettings();
    db::setEngineFactory(
        [settings](const db::Connection &con) -> std::unique_ptr<db::Engine> { return createEngine(settings, con); });
}

} // namespace vel::startup
