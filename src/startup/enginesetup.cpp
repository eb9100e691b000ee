#include "enginesetup.h"

#include "db/odbcengine.h"
#include "db/sqliteengine.h"

#include <QFileInfo>

#include <memory>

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
    // Once the database file has been there, a reconnect opens that file or
    // fails: a file renamed or deleted mid-session must not come back as an
    // empty database that the terminal then writes into.
    auto seen = std::make_shared<bool>(false);
    db::setEngineFactory([settings, seen](const db::Connection &con) -> std::unique_ptr<db::Engine> {
        std::unique_ptr<db::Engine> engine = createEngine(settings, con);
        if (auto *file = dynamic_cast<db::SqliteEngine *>(engine.get())) {
            if (QFileInfo::exists(settings.DBFILE))
                *seen = true;
            file->setCreateIfMissing(!*seen);
        }
        return engine;
    });
}

} // namespace vel::startup
