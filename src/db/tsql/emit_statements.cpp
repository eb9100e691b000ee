// Statements: SELECT, INSERT, UPDATE and DELETE (also joined), IF/ELSE and
// blocks as jumps, CREATE TABLE/INDEX, DROP TABLE, TRUNCATE.

#define QT_USE_QSTRINGBUILDER

#include "emitter.h"

#include <QStringList>

namespace vel::tsql {

// Appends the steps of one statement to out in run order; Block and IF bodies recurse into this
// method, so nested steps land between the jumps that skip them, and any TranslateError from the
// helpers leaves this statement unfinished.
void Emitter::statement(const Stmt *s, Script &out)
{
    switch (s->kind) {
    case Stmt::SelectStmt: {
        std::vector<OutCol> cols;
        Step st;
        // Passing cols lets select report the output columns, and the step keeps one meta type per
        // column in select-list order for reading the results back.
        st.sql = select(s->select, nullptr, &cols, nullptr);
        for (const OutCol &c : cols)
            st.columnTypes.append(c.type.metaType());
        out.steps.append(st);
        break;
    }
    case Stmt::Insert: out.steps.append(sqlStep(insert(s))); break;
    case Stmt::Update: out.steps.append(sqlStep(update(s))); break;
    case Stmt::Delete: out.steps.append(sqlStep(remove(s))); break;
    case Stmt::Block:
        for (const Stmt *b : s->body)
            statement(b, out);
        break;
    case Stmt::If: {
        // The condition is translated with no FROM sources in scope.
        Scope empty;
        Step test;
        test.kind = Step::JumpIfFalse;
        test.sql = fmt(u"SELECT CASE WHEN %1 THEN 1 ELSE 0 END", {sv(expr(s->cond, empty).sql)});
        // The condition is wrapped in CASE so the step yields 1 or 0; a condition that is NULL is
        // not true, so it yields 0 and takes the false branch.
        const qsizetype testIndex = out.steps.size();
        // The index is kept because the false target is only known once the body has been emitted;
        // the step is patched below.
        out.steps.append(test);
        for (const Stmt *b : s->body)
            statement(b, out);
        // With ELSE the layout is test, then-body, jump, else-body: test at 0 and a two-step body
        // (1, 2) put the jump at 3, so the test's target is 4; an else-body at 4 and 5 sets the
        // jump's target to 6. A target equal to the current step count points just past the steps
        // emitted so far.
        if (s->hasElse) {
            Step jump;
            jump.kind = Step::Jump;
            const qsizetype jumpIndex = out.steps.size();
            out.steps.append(jump);
            out.steps[testIndex].target = int(out.steps.size());
            for (const Stmt *b : s->elseBody)
                statement(b, out);
            out.steps[jumpIndex].target = int(out.steps.size());
        } else {
            // Without ELSE a false test skips just past the body.
            out.steps[testIndex].target = int(out.steps.size());
        }
        break;
    }
    case Stmt::CreateTable:
        out.steps.append(sqlStep(createTable(s)));
        // Declared after its SQL step so the statements that follow in the same text see the new
        // table's columns.
        declareTable(s);
        out.changesSchema = true;
        break;
    case Stmt::CreateIndex: {
        QStringList cols;
        for (const QString &c : s->columns) {
            // An entry ending in " DESC" (five characters) is split so that only the name is
            // quoted: "Amount DESC" becomes "\"Amount\" DESC" rather than one quoted name.
            const bool desc = c.endsWith(QLatin1String(" DESC"));
            cols << quoteName(desc ? c.chopped(5) : c) + (desc ? QStringLiteral(" DESC") : QString());
        }
        QString name = quoteName(s->indexName);
        if (s->table.temp)
            name.prepend(QStringLiteral("temp."));
        out.steps.append(sqlStep(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                     .arg(s->unique ? QStringLiteral("UNIQUE ") : QString(), name,
                                          quoteName(s->table.name), cols.join(QStringLiteral(", ")))));
        out.changesSchema = true;
        break;
    }
    case Stmt::DropTable:
        // Forgets the declared table, whether or not IF EXISTS is given, so later statements in
        // the text no longer see its columns.
        m_created.erase(createdKey(s->table));
        out.steps.append(sqlStep(QStringLiteral("DROP TABLE %1%2")
                                     .arg(s->ifExists ? QStringLiteral("IF EXISTS ") : QString(), tableSql(s->table))));
        out.changesSchema = true;
        break;
    // SQLite has no TRUNCATE, so this becomes a DELETE FROM with no WHERE.
    case Stmt::Truncate: out.steps.append(sqlStep(fmt(u"DELETE FROM %1", {sv(tableSql(s->table))}))); break;
    }
}

QString Emitter::insert(const Stmt *s)
{
    const TableInfo &info = tableInfo(s->table);
    std::vector<QString> columns = s->columns;
    // With no column list and a known table, the list is the table's non-identity columns in
    // declared order, so the values line up with them and the identity column is left to SQLite's
    // row number.
    if (columns.empty() && info.exists) {
        for (const ColumnInfo &c : info.columns)
            if (!c.identity)
                columns.push_back(c.name);
    }
    std::vector<SqlType> types;
    for (const QString &c : columns) {
        const ColumnInfo *ci = info.column(c);
        // For a known table an unknown name fails with SQL Server's message; for a missing table
        // names pass unchecked with a default type.
        if (info.exists && !ci)
            fail(fmt(u"Invalid column name '%1'.", {sv(c)}));
        // types stays parallel to columns, one entry per column.
        types.push_back(ci ? ci->type : SqlType());
    }
    QString sql = QStringLiteral("INSERT INTO ") + tableSql(s->table);
    if (!columns.empty()) {
        QStringList names;
        for (const QString &c : columns) {
            const ColumnInfo *ci = info.column(c);
            // The catalog's spelling of the name is used when the column is found.
            names << quoteName(ci ? ci->name : c);
        }
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (s->select) {
        // INSERT ... SELECT hands the target types to select so its output columns are converted
        // to them.
        sql += QLatin1Char(' ') + select(s->select, nullptr, nullptr, &types);
        return sql;
    }
    Scope empty;
    QStringList rows;
    for (const std::vector<Expr *> &row : s->values) {
        // The count is only checked when there is a column list; with none (missing table, no
        // list) rows are written as given.
        if (!columns.empty() && row.size() != columns.size())
            fail(row.size() > columns.size()
                     ? QStringLiteral("There are more columns in the INSERT statement than values specified in the "
                                      "VALUES clause. The number of values in the VALUES clause must match the number "
                                      "of columns specified in the INSERT statement.")
                     : QStringLiteral("There are fewer columns in the INSERT statement than values specified in the "
                                      "VALUES clause. The number of values in the VALUES clause must match the number "
                                      "of columns specified in the INSERT statement."));
        QStringList vals;
        for (size_t i = 0; i < row.size(); ++i) {
            Em v = expr(row[i], empty);
            // Values past the end of types, possible only without a column list, are left
            // unconverted.
            if (i < types.size())
                v = assign(v, types[i]);
            vals << v.sql;
        }
        rows << QLatin1Char('(') + vals.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    sql += QStringLiteral(" VALUES ") + rows.join(QStringLiteral(", "));
    return sql;
}

// The FROM entry that the UPDATE/DELETE target names, or -1.
int Emitter::targetIndex(const Stmt *s)
{
    // The first pass matches case-insensitively on the alias, or on the name for an entry without
    // one; derived tables are skipped.
    const QString target = s->table.name.toLower();
    for (size_t i = 0; i < s->from.size(); ++i) {
        const TableRef &r = s->from[i].source;
        if (r.derived)
            continue;
        if ((!r.alias.isEmpty() && r.alias.toLower() == target) || (r.alias.isEmpty() && r.name.toLower() == target))
            return int(i);
    }
    // A table that FROM names once, under an alias, is that one reference.
    int only = -1;
    // Example: UPDATE t ... FROM t AS a JOIN u finds no match above, then this pass finds the
    // single t reference at index 0; two aliased references to t fail as ambiguous. This pass also
    // requires the temp flag to match.
    for (size_t i = 0; i < s->from.size(); ++i) {
        const TableRef &r = s->from[i].source;
        if (r.derived || r.temp != s->table.temp || r.name.toLower() != target)
            continue;
        if (only >= 0)
            fail(fmt(u"The table '%1' is ambiguous.", {sv(s->table.name)}));
        only = int(i);
    }
    return only;
}

QString Emitter::update(const Stmt *s)
{
    // The alias given to the updated table so each SET subquery can tie the joined row to the row
    // being updated by rowid.
    static const QString outer = QStringLiteral("__tsql_target");
    TableRef target = s->table;
    int ti = -1;
    if (!s->from.empty()) {
        ti = targetIndex(s);
        if (ti < 0)
            unsupported(QStringLiteral("UPDATE of a table that its FROM clause does not name"));
        // The FROM entry replaces the target so its alias and temp flag are used.
        target = s->from[size_t(ti)].source;
        // Only joins that keep the target on a matched side are accepted.
        if (s->from[size_t(ti)].type != Join::First && s->from[size_t(ti)].type != Join::Inner
            && s->from[size_t(ti)].type != Join::Comma && s->from[size_t(ti)].type != Join::Cross)
            unsupported(QStringLiteral("UPDATE of the outer side of an outer join"));
    }
    const TableInfo &info = tableInfo(target);
    // With a single FROM entry the FROM only supplies the scope; the update is then written
    // directly.
    const bool joined = s->from.size() > 1;
    Scope scope;
    QString fromSql;
    if (!s->from.empty())
        fromSql = from(s->from, scope);
    else {
        // Without FROM the scope is built by hand from the target; a missing table is marked
        // opaque, since its columns are not known.
        Source src;
        src.table = &info;
        src.opaque = !info.exists;
        src.key = target.name.toLower();
        src.quotedKey = quoteName(target.name);
        scope.sources.push_back(src);
    }
    // The WHERE text is built once and reused both in each SET subquery and in the outer rowid
    // filter.
    const QString where = s->where ? expr(s->where, scope).sql : QString();
    const QString targetKey = quoteName(target.alias.isEmpty() ? target.name : target.alias);
    QStringList sets;
    for (const SetItem &it : s->sets) {
        const ColumnInfo *ci = info.column(it.column);
        if (info.exists && !ci)
            fail(fmt(u"Invalid column name '%1'.", {sv(it.column)}));
        Em v = expr(it.value, scope);
        v = assign(v, ci ? ci->type : SqlType());
        const QString col = quoteName(ci ? ci->name : it.column);
        // Each value becomes a subquery over the whole FROM, matched to the current row by rowid
        // and filtered by the same WHERE; LIMIT 1 takes one row when the join matches several.
        if (joined) {
            // the value may read the joined tables: take it from the matched row
            QString sub = fmt(u"(SELECT %1 FROM %2 WHERE %3.rowid = %4.rowid",
                              {sv(v.sql), sv(fromSql), sv(targetKey), sv(quoteName(outer))});
            if (!where.isEmpty())
                sub += QStringLiteral(" AND ") + where;
            sub += QStringLiteral(" LIMIT 1)");
            sets << col + QStringLiteral(" = ") + sub;
        } else {
            sets << col + QStringLiteral(" = ") + v.sql;
        }
    }
    // Example shape: UPDATE t AS "__tsql_target" SET "c" = (SELECT ... LIMIT 1) WHERE
    // "__tsql_target".rowid IN (SELECT "a".rowid FROM ... WHERE w), so rows the join misses keep
    // their values.
    if (joined) {
        // Only the rows the join matches are touched.
        QString sql = QStringLiteral("UPDATE %1 AS %2 SET %3 WHERE %2.rowid IN (SELECT %4.rowid FROM %5")
                          .arg(tableSql(target), quoteName(outer), sets.join(QStringLiteral(", ")), targetKey, fromSql);
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql + QLatin1Char(')');
    }
    QString sql = QStringLiteral("UPDATE ") + tableSql(target);
    if (!target.alias.isEmpty())
        sql += QStringLiteral(" AS ") + quoteName(target.alias);
    sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

QString Emitter::remove(const Stmt *s)
{
    TableRef target = s->table;
    if (!s->from.empty()) {
        const int ti = targetIndex(s);
        if (ti < 0)
            unsupported(QStringLiteral("DELETE of a table that its FROM clause does not name"));
        target = s->from[size_t(ti)].source;
    }
    const TableInfo &info = tableInfo(target);
    Scope scope;
    QString fromSql;
    if (!s->from.empty()) {
        fromSql = from(s->from, scope);
    } else {
        Source src;
        src.table = &info;
        src.opaque = !info.exists;
        // The scope key is the alias when one is given, so qualified references in WHERE resolve
        // to it.
        src.key = (target.alias.isEmpty() ? target.name : target.alias).toLower();
        src.quotedKey = quoteName(target.alias.isEmpty() ? target.name : target.alias);
        scope.sources.push_back(src);
    }
    const QString where = s->where ? expr(s->where, scope).sql : QString();
    // With a join, the rows to delete are the target rowids the joined FROM and WHERE produce.
    if (s->from.size() > 1) {
        const QString targetKey = quoteName(target.alias.isEmpty() ? target.name : target.alias);
        QString sql = fmt(u"DELETE FROM %1 WHERE rowid IN (SELECT %2.rowid FROM %3",
                          {sv(tableSql(target)), sv(targetKey), sv(fromSql)});
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        return sql + QLatin1Char(')');
    }
    QString sql = QStringLiteral("DELETE FROM ") + tableSql(target);
    if (!target.alias.isEmpty())
        sql += QStringLiteral(" AS ") + quoteName(target.alias);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

QString Emitter::createTable(const Stmt *s)
{
    QStringList cols;
    for (const ColumnDef &c : s->columnDefs) {
        bool ok = false;
        // An unrecognised type name stops the statement before any column is written.
        const SqlType t = SqlType::fromTypeName(c.type, ok);
        if (!ok)
            unsupported(fmt(u"column type %1", {sv(c.type.name)}));
        QString def = quoteName(c.name) + QLatin1Char(' ');
        if (c.identity) {
            // An identity column is written as SQLite's autoincrementing row number and skips NOT
            // NULL, PRIMARY KEY, DEFAULT and collation.
            def += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
            cols << def;
            continue;
        }
        const bool character = t.kind == SqlType::Text && c.type.name.contains(QLatin1String("CHAR"));
        // Decimals of more than 15 digits get the declared type from exactDeclared; declareTable
        // marks the same columns exact.
        if (t.kind == SqlType::Decimal && t.decPrecision() > 15) {
            def += SqlType::exactDeclared(c.type.name, t.decPrecision(), t.decScale());
        } else {
            // INTEGER PRIMARY KEY is SQLite's row number (read back as an identity): INTEGER is INT here
            def += c.type.name == QLatin1String("INTEGER") ? QStringLiteral("INT") : c.type.name;
            if (c.type.max)
                def += QStringLiteral(" MAX"); // SQLite's type names take numbers only in parentheses
            else if (character && c.type.arg1 < 0)
                def += QStringLiteral("(1)"); // a declared character column without a length holds one
            else if (c.type.arg1 >= 0)
                def += c.type.arg2 >= 0 ? fmt(u"(%1,%2)", {sv(c.type.arg1), sv(c.type.arg2)})
                                        : fmt(u"(%1)", {sv(c.type.arg1)});
        }
        if (c.notNull)
            def += QStringLiteral(" NOT NULL");
        if (c.primaryKey)
            def += QStringLiteral(" PRIMARY KEY");
        if (c.defaultValue) {
            Scope empty;
            // The default is converted to the column's type the way an assignment would be.
            def += QStringLiteral(" DEFAULT (") + assign(expr(c.defaultValue, empty), t).sql + QLatin1Char(')');
        }
        if (t.kind == SqlType::Text)
            def += QStringLiteral(" COLLATE TSQL");
        cols << def;
    }
    return fmt(u"CREATE TABLE %1 (%2)", {sv(tableSql(s->table)), sv(cols.join(QStringLiteral(", ")))});
}

QString Emitter::createdKey(const TableRef &t)
{
    // The lower-cased name makes "Orders" and "ORDERS" share a key, while a temp table gets its
    // own: temp Orders gives "temp.orders".
    return (t.temp ? QStringLiteral("temp.") : QString()) + t.name.toLower();
}

// A table made earlier in the same text: the statements after it see its
// declared columns as the catalog would show them once it is there.
void Emitter::declareTable(const Stmt *s)
{
    auto info = std::make_unique<TableInfo>();
    info->exists = true;
    info->temp = s->table.temp;
    info->name = s->table.name;
    for (const ColumnDef &c : s->columnDefs) {
        bool ok = false;
        ColumnInfo ci;
        ci.name = c.name;
        ci.quoted = quoteName(c.name);
        ci.type = SqlType::fromTypeName(c.type, ok);
        // A character column declared without a length holds one character, matching the "(1)"
        // createTable writes.
        if (ci.type.kind == SqlType::Text && !c.type.max && c.type.arg1 < 0
            && c.type.name.contains(QLatin1String("CHAR")))
            ci.type.length = 1;
        // Marked exact on the same rule createTable uses for choosing the declared type.
        ci.type.exact = ci.type.kind == SqlType::Decimal && ci.type.decPrecision() > 15;
        ci.tsqlCollated = ci.type.kind == SqlType::Text;
        ci.identity = c.identity;
        // The index is taken before push_back, so it is the column's position in columns.
        info->byName.insert(caseHash(ci.name), int(info->columns.size()));
        info->columns.push_back(ci);
    }
    // Assignment replaces any earlier table declared under the same key.
    m_created[createdKey(s->table)] = std::move(info);
}

} // namespace vel::tsql
