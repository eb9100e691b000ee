#define QT_USE_QSTRINGBUILDER
#include "translator.h"

#include "emitter.h"
#include "errors.h"
#include "lexer.h"
#include "parser.h"

#include <sqlite3.h>

#include <algorithm>

namespace vel::tsql {
namespace {

// Fills the placeholders of a translation with the strings of a text.
QString instantiate(const QString &sql, const std::vector<QString> &strings)
{
    if (!sql.contains(QChar(0xE000)))
        return sql;
    QString out;
    out.reserve(sql.size() + 64);
    const QChar *p = sql.constData();
    const qsizetype n = sql.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i].unicode() != 0xE000)
            continue;
        out.append(p + run, i - run);
        qsizetype j = i + 1;
        int ordinal = 0;
        while (j < n && p[j].unicode() != 0xE001)
            ordinal = ordinal * 10 + (p[j++].unicode() - '0');
        out += quoteString(size_t(ordinal) < strings.size() ? strings[size_t(ordinal)] : QString());
        i = j;
        run = j + 1;
    }
    out.append(p + run, n - run);
    return out;
}

std::shared_ptr<const Script> instantiate(const Script &tmpl, const std::vector<QString> &strings)
{
    auto out = std::make_shared<Script>(tmpl);
    for (Step &s : out->steps)
        s.sql = instantiate(s.sql, strings);
    return out;
}

// The text with the contents of its strings left out: texts of one shape
// differ only in the values of their strings (N'...' and '...' differ).
QString shapeOf(const QString &sql, const std::vector<StringSpan> &spans)
{
    QString key;
    key.reserve(sql.size());
    qsizetype run = 0;
    for (const StringSpan &t : spans) {
        key.append(sql.constData() + run, t.pos - run);
        if (sql.at(t.pos) != QLatin1Char('\''))
            key += QLatin1Char('N');
        key += QChar(0xE002);
        run = t.end;
    }
    key.append(sql.constData() + run, sql.size() - run);
    return key;
}

// Whether a text can share a translation with others of its shape: not when
// it holds the characters that mark strings and placeholders in shapes and
// translations, a NUL (the text ends there for SQL Server) or a surrogate
// (possibly without its pair): such texts are tokenized every time.
bool shareable(const QString &sql)
{
    for (const QChar c : sql) {
        const char16_t u = c.unicode();
        if (u == 0 || (u >= 0xE000 && u <= 0xE002) || (u >= 0xD800 && u <= 0xDFFF))
            return false;
    }
    return true;
}

QString dependentValues(const std::vector<int> &ordinals, const std::vector<QString> &strings)
{
    QString k;
    for (int o : ordinals) {
        k += strings[size_t(o)];
        k += QChar(0xE001);
    }
    return k;
}

} // namespace

struct Translator::Shape {
    // Each way the translation of this shape depended on string values:
    // which strings it read, and the translation for each set of their values.
    struct Variant {
        std::vector<int> dependsOn;
        QHash<QString, std::shared_ptr<const Script>> byValues;
    };
    std::vector<Variant> variants;
};

Translator::Translator(sqlite3 *db) : m_db(db), m_catalog(db) {}
Translator::~Translator() = default;

void Translator::setDatabase(sqlite3 *db)
{
    m_db = db;
    m_catalog.setDatabase(db);
    m_cache.clear();
    m_shapes.clear();
}

void Translator::setCurrentDatabase(const QString &name)
{
    // Translations read the name only to tell it from other databases'
    // names, regardless of case: the same name keeps them.
    const bool same = name.compare(m_currentDatabase, Qt::CaseInsensitive) == 0;
    m_currentDatabase = name;
    if (same)
        return;
    m_cache.clear();
    m_shapes.clear();
}

void Translator::setFilterPushdown(bool on)
{
    if (m_pushdown == on)
        return;
    m_pushdown = on;
    m_cache.clear();
    m_shapes.clear();
}

void Translator::setCacheLimits(int texts, int shapes)
{
    m_cache.setMaxCost(texts);
    m_shapes.setMaxCost(shapes);
}

void Translator::clearCache()
{
    m_cache.clear();
    m_shapes.clear();
    m_catalog.clear();
}

std::shared_ptr<const Script> Translator::translate(const QString &sql, QString &error)
{
    if (const auto *hit = m_cache.object(sql))
        return *hit;
    error.clear();

    std::vector<StringSpan> spans;
    std::vector<QString> strings;
    bool usable = shareable(sql) && scanStrings(sql, spans, strings);
    const QString shape = usable ? shapeOf(sql, spans) : QString();

    // A text of a known shape: its strings go into the translation made before.
    if (usable) {
        if (const Shape *sh = m_shapes.object(shape)) {
            for (const Shape::Variant &v : sh->variants) {
                auto t = v.byValues.constFind(dependentValues(v.dependsOn, strings));
                if (t != v.byValues.constEnd()) {
                    auto script = instantiate(*t.value(), strings);
                    m_cache.insert(sql, new std::shared_ptr<const Script>(script));
                    return script;
                }
            }
        }
    }

    QList<Token> tokens;
    if (!tokenize(sql, tokens, error))
        return nullptr;
    std::vector<QString> scanned;
    scanned.swap(strings);
    for (const Token &t : tokens)
        if (t.kind == Token::String)
            strings.push_back(t.text);
    if (scanned != strings)
        usable = false; // the quick scan must see the strings the tokenizer sees
    std::vector<int> dependsOn;
    bool cacheable = false;
    auto tmpl = translateTokens(tokens, error, dependsOn, cacheable);
    if (!tmpl)
        return nullptr;
    auto script = instantiate(*tmpl, strings);
    if (!cacheable)
        return script;
    m_cache.insert(sql, new std::shared_ptr<const Script>(script));
    if (usable) {
        std::sort(dependsOn.begin(), dependsOn.end());
        Shape *entry = m_shapes.object(shape);
        if (!entry) {
            entry = new Shape;
            m_shapes.insert(shape, entry);
        }
        Shape::Variant *variant = nullptr;
        for (Shape::Variant &v : entry->variants)
            if (v.dependsOn == dependsOn)
                variant = &v;
        if (!variant) {
            entry->variants.push_back({dependsOn, {}});
            variant = &entry->variants.back();
        }
        if (variant->byValues.size() < 256)
            variant->byValues.insert(dependentValues(dependsOn, strings), tmpl);
    }
    return script;
}

std::shared_ptr<const Script> Translator::translateUncached(const QString &sql, QString &error)
{
    error.clear();
    QList<Token> tokens;
    if (!tokenize(sql, tokens, error))
        return nullptr;
    std::vector<QString> strings;
    for (const Token &t : tokens)
        if (t.kind == Token::String)
            strings.push_back(t.text);
    std::vector<int> dependsOn;
    bool cacheable = false;
    auto tmpl = translateTokens(tokens, error, dependsOn, cacheable);
    return tmpl ? instantiate(*tmpl, strings) : nullptr;
}

// Whether SQLite's parser takes the translation of a deeply nested text: its
// stack holds fewer nested selects and CASE forms than SQL Server's limits
// allow, and such a text must be refused in SQL Server's words, not SQLite's.
// Each step is prepared once (the translation is cached); only the two
// nesting failures count, the rest is the engine's to report when it runs.
bool Translator::fitsEngine(const Script &script, const QList<Token> &tokens) const
{
    if (!m_db)
        return true;
    std::vector<QString> strings;
    for (const Token &t : tokens)
        if (t.kind == Token::String)
            strings.push_back(t.text);
    for (const Step &step : script.steps) {
        const QByteArray sql = instantiate(step.sql, strings).toUtf8();
        sqlite3_stmt *st = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK) {
            const QLatin1String message(sqlite3_errmsg(m_db));
            if (message == QLatin1String("parser stack overflow")
                || message.startsWith(QLatin1String("Expression tree is too large")))
                return false;
        }
    }
    return true;
}

std::shared_ptr<Script> Translator::translateTokens(const QList<Token> &tokens, QString &error,
                                                    std::vector<int> &dependsOn, bool &cacheable)
{
    ParseResult parsed;
    if (!parse(tokens, parsed, error))
        return nullptr;
    auto script = std::make_shared<Script>();
    Emitter em(m_catalog, m_pushdown);
    em.currentDatabase = m_currentDatabase;
    try {
        for (const Stmt *s : parsed.statements)
            em.statement(s, *script);
    } catch (const TranslateError &e) {
        error = e.message;
        return nullptr;
    }
    if ((parsed.depth >= kTrialDepth || tokens.size() > kTrialTokens) && !fitsEngine(*script, tokens)) {
        error = nestedTooDeeply();
        return nullptr;
    }
    dependsOn = em.dependsOn;
    // A text naming a table that does not exist yet (a temporary table made
    // later) is translated again next time, with that table's column types.
    cacheable = !script->changesSchema && !em.sawMissingTable && !parsed.stringAsName;
    if (parsed.stringAsName) {
        // a 'string' used as an alias: every string is part of the shape
        dependsOn.clear();
        for (const Token &t : tokens)
            if (t.kind == Token::String)
                dependsOn.push_back(t.ordinal);
        cacheable = !script->changesSchema && !em.sawMissingTable;
    }
    return script;
}

} // namespace vel::tsql
