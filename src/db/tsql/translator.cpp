#include "translator.h"

#include <sqlite3.h>

namespace vel::tsql {

Translator::Translator(sqlite3 *db) : m_db(db) {}
Translator::~Translator() = default;

void Translator::setDatabase(sqlite3 *db)
{
    m_db = db;
    clearCache();
}

void Translator::clearCache() { m_cache.clear(); }

std::shared_ptr<const Script> Translator::translate(const QString &sql, QString &error)
{
    auto it = m_cache.constFind(sql);
    if (it != m_cache.constEnd())
        return it.value();
    auto script = translateUncached(sql, error);
    if (script)
        m_cache.insert(sql, script);
    return script;
}

std::shared_ptr<const Script> Translator::translateUncached(const QString &sql, QString &error)
{
    error.clear();
    auto script = std::make_shared<Script>();
    Step s;
    s.sql = sql;
    script->steps.append(s);
    return script;
}

} // namespace vel::tsql
