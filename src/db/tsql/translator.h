#pragma once
// Translates T-SQL statement texts, as the screens build them, into SQLite
// scripts with the results SQL Server would give. Translations are cached by
// text; the declared column types are read from the database on the handle.

#include "catalog.h"

#include "script.h"
#include <QCache>

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

struct sqlite3;

namespace vel::tsql {

struct Token;

class Translator {
public:
    explicit Translator(sqlite3 *db = nullptr);
    ~Translator();
    Translator(const Translator &) = delete;
    Translator &operator=(const Translator &) = delete;

    void setDatabase(sqlite3 *db);
    // The name of the database the statements run in: db.schema.table names
    // of any other database are not found.
    void setCurrentDatabase(const QString &name);
    const QString &currentDatabase() const { return m_currentDatabase; }

    // The translation of `sql`, from the cache when it was seen before.
    // Texts that differ only in the values of their strings (the same
    // statement for another work order) share one translation: the values
    // are put into it, unless the translation depended on them (a folded
    // conversion, a prefix range). N'...' and '...' make different shapes;
    // a text holding a NUL, a surrogate or the private-use characters that
    // mark strings in shapes is never shared with another.
    // Null (and `error` set) when the text uses something unsupported or is
    // not valid T-SQL.
    std::shared_ptr<const Script> translate(const QString &sql, QString &error);

    // Translates without the cache (for measurements and tests).
    std::shared_ptr<const Script> translateUncached(const QString &sql, QString &error);

    // Whether constant filters of the outer query are carried into grouped
    // derived tables (on by default; off only to compare results).
    void setFilterPushdown(bool on);
    bool filterPushdown() const { return m_pushdown; }

    // Forgets cached translations and column types (after schema changes).
    void clearCache();
    qsizetype cacheSize() const { return m_cache.size(); }
    // At most this many texts and shapes are kept, the least recently used
    // going first: a terminal repeats a few statements all day, while every
    // record number makes a text of its own.
    static constexpr int kCachedTexts = 1024;
    static constexpr int kCachedShapes = 512;
    // Keeps at most `texts` texts and `shapes` shapes from now on (a soak
    // test fills them within its warm-up, so that their filling is not
    // taken for growth).
    void setCacheLimits(int texts, int shapes);

private:
    struct Shape;
    // The translation with placeholders for the strings it does not depend on.
    std::shared_ptr<Script> translateTokens(const QList<Token> &tokens, QString &error, std::vector<int> &dependsOn,
                                            bool &cacheable);
    // Texts nested at least this deep, or this long (a chain of 1000
    // operators is a tree 1000 deep), are tried on SQLite's parser.
    static constexpr int kTrialDepth = 12;
    static constexpr qsizetype kTrialTokens = 1500;
    bool fitsEngine(const Script &script, const QList<Token> &tokens) const;

    sqlite3 *m_db = nullptr;
    bool m_pushdown = true;
    QString m_currentDatabase;
    Catalog m_catalog;
    // by the whole text
    QCache<QString, std::shared_ptr<const Script>> m_cache{kCachedTexts};
    // by the text without its strings' values (see translate())
    QCache<QString, Shape> m_shapes{kCachedShapes};
};

} // namespace vel::tsql
