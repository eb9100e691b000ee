#pragma once
// Translates T-SQL statement texts, as the screens build them, into SQLite
// scripts with the results SQL Server would give. Translations are cached by
// text; the declared column types are read from the database on the handle.

#include "catalog.h"
#include "script.h"

#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;

namespace vel::tsql {

class Translator {
public:
    explicit Translator(sqlite3 *db = nullptr);
    ~Translator();
    Translator(const Translator &) = delete;
    Translator &operator=(const Translator &) = delete;

    void setDatabase(sqlite3 *db);

    // The translation of `sql`, from the cache when it was seen before.
    // Null (and `error` set) when the text uses something unsupported or is
    // not valid T-SQL.
    std::shared_ptr<const Script> translate(const QString &sql, QString &error);

    // Translates without the cache (for measurements and tests).
    std::shared_ptr<const Script> translateUncached(const QString &sql, QString &error);

    // Forgets cached translations and column types (after schema changes).
    void clearCache();
    qsizetype cacheSize() const { return m_cache.size(); }

private:
    sqlite3 *m_db = nullptr;
    Catalog m_catalog;
    QHash<QString, std::shared_ptr<const Script>> m_cache;
    bool m_lastSawMissingTable = false;
};

} // namespace vel::tsql
