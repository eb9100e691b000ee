/*
 * Builds statement trees from T-SQL tokens by recursive descent. parse() runs a Parser over the
 * token list. Each statement method reads tokens through peek, accept and expect, takes its nodes
 * from the result's arena, and calls down through select, FROM and expression levels ordered by
 * precedence: OR, AND, NOT, predicates, additive, multiplicative, unary, primary. Every failure is
 * thrown as a ParseError and caught once in parse(), which hands back its message. Constructs
 * outside the handled subset get an "Unsupported T-SQL" message, and nesting counters bound the
 * recursion depth.
 */
#include "parser.h"

#include "errors.h"
#include "textfmt.h"

#include <QStringList>

#include <algorithm>

namespace vel::tsql {
namespace {

// Thrown from any depth of the descent. The unwinding runs each Nest destructor on the way out, so
// the counters drop back as the stack empties.
struct ParseError {
    QString message;
};

// Words that end an expression or a name list, so they are never taken as
// an alias.
bool isReserved(const Token &t) { return t.kind == Token::Word && t.reserved; }

// peek() and next() rely on the token list ending with the End token that tokenize() appends.
class Parser {
public:
    // arena, stringAsName and deepest are references into the caller's ParseResult, so what the
    // parser records outlives the Parser object.
    Parser(const QList<Token> &tokens, Arena &arena, bool &stringAsName, int &deepest)
        : m_t(tokens)
        , m_a(arena)
        , m_stringAsName(stringAsName)
        , m_deepest(deepest)
    {}

    // Any run of semicolons between statements is skipped. statement() either consumes at least
    // one token or throws, so this loop always ends.
    void parseAll(std::vector<Stmt *> &out)
    {
        while (true) {
            while (peek().isOp(";"))
                ++m_i;
            if (peek().kind == Token::End)
                break;
            out.push_back(statement());
        }
    }

private:
    const QList<Token> &m_t;
    Arena &m_a;
    bool &m_stringAsName;
    int &m_deepest;
    // Index of the next unread token.
    qsizetype m_i = 0;

    // How deep expressions, subqueries and blocks nest. Past SQL Server's
    // limits the statement is refused with its errors; the bounds also keep
    // the recursion here and in the emitter within the stack, and the
    // translated text within what SQLite's parser takes. Parentheses around
    // an expression add nothing to the translation and count apart.
    static constexpr int kMaxNesting = 32;
    static constexpr int kMaxParentheses = 256;
    static constexpr int kMaxCaseNesting = 10;
    // m_depth counts statements, expression() entries, each NOT and each prefix sign, and
    // subqueries. m_parenDepth counts only parenthesised expressions, and m_caseDepth counts
    // nested CASE.
    int m_depth = 0;
    int m_parenDepth = 0;
    int m_caseDepth = 0;

    // Adds `units` to a counter for its lifetime and throws once the counter would pass `limit`.
    class Nest {
    public:
        Nest(int &depth, int limit, bool isCase, int units = 1) : m_depth(depth), m_units(units)
        {
            m_depth += m_units;
            if (m_depth > limit) {
                // A constructor that throws never gets its destructor run, so the constructor
                // takes back its own units before throwing; without this the counter would stay
                // raised.
                m_depth -= m_units;
                throw ParseError{isCase ? caseNestedTooDeeply() : nestedTooDeeply()};
            }
        }
        // Also records the highest value reached. Both m_depth and m_parenDepth report here, so
        // `deepest` is the larger of the two; CASE nesting does not report.
        Nest(int &depth, int limit, int &deepest, int units = 1) : Nest(depth, limit, false, units)
        {
            deepest = std::max(deepest, m_depth);
        }
        ~Nest() { m_depth -= m_units; }
        Nest(const Nest &) = delete;
        Nest &operator=(const Nest &) = delete;

    private:
        int &m_depth;
        int m_units;
    };

    // A select inside another statement or expression. A derived table
    // counts twice (its select list adds no expression level, and SQLite
    // takes fewer nested selects than nested calls).
    Select *subquery(int units = 1)
    {
        // With the limit of 32, and one level for the enclosing statement, each derived table
        // costs 2.
        const Nest guard(m_depth, kMaxNesting, m_deepest, units);
        return selectStatement();
    }

    const Token &peek(qsizetype ahead = 0) const
    {
        const qsizetype k = m_i + ahead;
        // Reading past the end yields the last token (End), so lookahead never leaves the list.
        return k < m_t.size() ? m_t.at(k) : m_t.last();
    }
    // Returns the current token and advances, but never past the last one, so repeated calls at
    // the end keep returning End.
    const Token &next() { return m_t.at(m_i < m_t.size() - 1 ? m_i++ : m_i); }

    // Chooses the message by token kind: the end of the text, a reserved keyword, or the token's
    // text, with a String put back in single quotes.
    [[noreturn]] void syntax(const Token &t) const
    {
        if (t.kind == Token::End)
            throw ParseError{QStringLiteral("Incorrect syntax near the end of the statement.")};
        if (t.kind == Token::Word && t.reserved)
            throw ParseError{incorrectSyntaxNearKeyword(t.text)};
        QString near = t.text;
        if (t.kind == Token::String)
            near = QLatin1Char('\'') + t.text + QLatin1Char('\'');
        throw ParseError{incorrectSyntaxNear(near)};
    }
    [[noreturn]] void unsupported(const QString &what) const
    {
        throw ParseError{fmt(u"Unsupported T-SQL: %1", {sv(what)})};
    }

    // The accept forms consume a token only on a match; the expect forms throw a syntax error at
    // the token actually found.
    bool acceptWord(const char *w)
    {
        if (peek().isWord(w)) {
            ++m_i;
            return true;
        }
        return false;
    }
    void expectWord(const char *w)
    {
        if (!acceptWord(w))
            syntax(peek());
    }
    bool acceptOp(const char *op)
    {
        if (peek().isOp(op)) {
            ++m_i;
            return true;
        }
        return false;
    }
    void expectOp(const char *op)
    {
        if (!acceptOp(op))
            syntax(peek());
    }

    // A bracketed or quoted name is always a name, even [FROM]; a Word is a name only if not
    // reserved, and a String never is.
    bool isNameToken(const Token &t) const
    {
        return t.kind == Token::QuotedName || (t.kind == Token::Word && !isReserved(t));
    }
    // Unlike isNameToken(), this takes reserved Words too, so a name after a dot or AS may be
    // spelled like a keyword. @variables are refused here, while #temp names pass.
    QString name()
    {
        const Token &t = peek();
        if (t.kind == Token::QuotedName || t.kind == Token::Word) {
            if (t.kind == Token::Word && t.text.startsWith(QLatin1Char('@')))
                unsupported(fmt(u"variable %1", {sv(t.text)}));
            ++m_i;
            return t.text;
        }
        syntax(t);
    }

    // ---- statements -------------------------------------------------------

    Stmt *statement()
    {
        // Each statement level counts, so nested IF and BEGIN blocks share the expression limit.
        const Nest guard(m_depth, kMaxNesting, m_deepest);
        const Token &t = peek();
        // A leading "(" starts a statement only when the run of "(" ends at SELECT, as in
        // "((SELECT 1))".
        if (t.isWord("SELECT") || (t.isOp("(") && startsSelectInParens())) {
            Stmt *s = m_a.stmt();
            s->kind = Stmt::SelectStmt;
            s->pos = t.pos;
            s->select = selectStatement();
            return s;
        }
        if (t.isWord("INSERT"))
            return insertStatement();
        if (t.isWord("UPDATE"))
            return updateStatement();
        if (t.isWord("DELETE"))
            return deleteStatement();
        if (t.isWord("IF"))
            return ifStatement();
        if (t.isWord("BEGIN")) {
            const Token &n = peek(1);
            if (n.isWord("TRAN") || n.isWord("TRANSACTION") || n.isWord("DISTRIBUTED"))
                unsupported(
                    QStringLiteral("BEGIN TRANSACTION inside a statement text (the connection manages transactions)"));
            if (n.isWord("TRY"))
                unsupported(QStringLiteral("BEGIN TRY"));
            ++m_i;
            Stmt *s = m_a.stmt();
            s->kind = Stmt::Block;
            s->pos = t.pos;
            // Runs until END; reaching End instead reports a syntax error at the end of the text,
            // and BEGIN END with nothing between gives an empty body.
            while (!peek().isWord("END")) {
                if (peek().kind == Token::End)
                    syntax(peek());
                if (acceptOp(";"))
                    continue;
                s->body.push_back(statement());
            }
            // Consumes the END itself.
            ++m_i;
            return s;
        }
        if (t.isWord("CREATE"))
            return createStatement();
        if (t.isWord("DROP"))
            return dropStatement();
        if (t.isWord("TRUNCATE")) {
            ++m_i;
            expectWord("TABLE");
            Stmt *s = m_a.stmt();
            s->kind = Stmt::Truncate;
            s->pos = t.pos;
            s->table = tableName();
            return s;
        }
        // Words that begin known T-SQL statements get a specific Unsupported message; any other
        // token falls through to a plain syntax error.
        if (t.kind == Token::Word) {
            static const char *const known[] = {"DECLARE",  "SET",       "EXEC",  "EXECUTE", "WHILE", "PRINT", "COMMIT",
                                                "ROLLBACK", "SAVE",      "USE",   "ALTER",   "MERGE", "WITH",  "GOTO",
                                                "RETURN",   "RAISERROR", "THROW", "WAITFOR", "GRANT", "DENY"};
            for (const char *k : known)
                if (t.isWord(k))
                    unsupported(fmt(u"%1 statement", {sv(t.text.toUpper())}));
        }
        syntax(t);
    }

    // Looks past any number of "(" without consuming them and checks only the first token after
    // them.
    bool startsSelectInParens() const
    {
        qsizetype k = m_i;
        while (k < m_t.size() && m_t.at(k).isOp("("))
            ++k;
        return k < m_t.size() && m_t.at(k).isWord("SELECT");
    }

    TableRef tableName()
    {
        TableRef r;
        r.pos = peek().pos;
        // [server.][database.][schema.]table, parts may be empty (db..table)
        QStringList parts{name()};
        while (peek().isOp(".")) {
            ++m_i;
            if (peek().isOp(".")) {
                parts << QString();
                continue;
            }
            parts << name();
        }
        const QString &last = parts.last();
        if (last.startsWith(QLatin1Char('#')))
            r.temp = true;
        r.name = last;
        r.written = parts.join(QLatin1Char('.'));
        // The schema is always the second-to-last part, so both "sys.objects" and "db.sys.objects"
        // are refused.
        if (parts.size() >= 2) {
            const QString &schema = parts.at(parts.size() - 2);
            if (schema.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0
                || schema.compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) == 0)
                unsupported(fmt(u"system catalog view %1", {sv(schema + QLatin1Char('.') + last)}));
        }
        // For server.db.schema.table the database is the third part from the end.
        if (parts.size() >= 3)
            r.database = parts.at(parts.size() - 3);
        return r;
    }

    void skipTableHints()
    {
        // WITH (NOLOCK), WITH (UPDLOCK, HOLDLOCK), or the old form (NOLOCK)
        const bool withKeyword = peek().isWord("WITH") && peek(1).isOp("(");
        // The bare form is taken only when "(" is followed by a known hint, so in "INSERT t (a,
        // b)" the column list is left alone.
        const bool bare = peek().isOp("(") && peek(1).kind == Token::Word && isHint(peek(1));
        if (!withKeyword && !bare)
            return;
        if (withKeyword)
            ++m_i;
        expectOp("(");
        // Tracks nested parentheses, so INDEX(ix) is skipped whole. Only words at the outer level
        // must be hints; names inside nested parentheses and the separating commas are not
        // checked.
        int depth = 1;
        while (depth > 0) {
            const Token &h = next();
            if (h.kind == Token::End)
                syntax(h);
            if (h.isOp("("))
                ++depth;
            else if (h.isOp(")"))
                --depth;
            else if (depth == 1 && h.kind == Token::Word && !isHint(h))
                unsupported(fmt(u"table hint %1", {sv(h.text)}));
        }
    }
    // Compared through isWord(), so case does not matter.
    static bool isHint(const Token &t)
    {
        static const char *const hints[] = {"NOLOCK",         "UPDLOCK",         "HOLDLOCK",      "ROWLOCK",
                                            "PAGLOCK",        "TABLOCK",         "TABLOCKX",      "XLOCK",
                                            "READPAST",       "READUNCOMMITTED", "READCOMMITTED", "READCOMMITTEDLOCK",
                                            "REPEATABLEREAD", "SERIALIZABLE",    "NOWAIT",        "INDEX",
                                            "FORCESEEK",      "FORCESCAN",       "NOEXPAND"};
        for (const char *h : hints)
            if (t.isWord(h))
                return true;
        return false;
    }

    // Reserved words never start an alias, so in "FROM t LEFT JOIN u" the LEFT is not taken as an
    // alias of t.
    bool aliasFollows() const
    {
        const Token &t = peek();
        if (t.isWord("AS"))
            return true;
        return isNameToken(t);
    }
    QString alias()
    {
        acceptWord("AS");
        const Token &t = peek();
        // A String is accepted wherever alias() is called, and m_stringAsName records that this
        // happened.
        if (t.kind == Token::String) { // 'alias' is accepted in select lists
            m_stringAsName = true;
            ++m_i;
            return t.text;
        }
        return name();
    }

    TableRef tableSource()
    {
        TableRef r;
        if (peek().isOp("(")) {
            if (!startsSelectInParens())
                unsupported(QStringLiteral("parenthesised join"));
            r.pos = peek().pos;
            expectOp("(");
            // A derived table must have an alias; a column list after the alias and PIVOT are
            // refused.
            r.derived = subquery(2);
            expectOp(")");
            if (!aliasFollows())
                syntax(peek());
            r.alias = alias();
            if (peek().isOp("("))
                unsupported(QStringLiteral("derived table column list"));
            if (peek().isWord("PIVOT") || peek().isWord("UNPIVOT"))
                unsupported(peek().text.toUpper());
            return r;
        }
        // A non-reserved word followed by "(" counts as a function call unless a hint follows the
        // parenthesis, so "fn(1)" is refused while "t (NOLOCK)" goes on to tableName().
        if (peek().kind == Token::Word && peek(1).isOp("(") && !isReserved(peek()) && !isHint(peek(2)))
            unsupported(fmt(u"table-valued function %1", {sv(peek().text)}));
        r = tableName();
        skipTableHints();
        // Hints may come before the alias, after it, or both.
        if (aliasFollows()) {
            r.alias = alias();
            skipTableHints();
        }
        if (peek().isWord("PIVOT") || peek().isWord("UNPIVOT"))
            unsupported(peek().text.toUpper());
        return r;
    }

    void fromClause(std::vector<Join> &joins)
    {
        // The first source has no join keyword. Comma and CROSS JOIN sources take no ON; every
        // other join requires one.
        Join first;
        first.type = Join::First;
        first.source = tableSource();
        joins.push_back(first);
        while (true) {
            Join j;
            if (acceptOp(",")) {
                j.type = Join::Comma;
                j.source = tableSource();
                joins.push_back(j);
                continue;
            }
            if (peek().isWord("CROSS")) {
                if (peek(1).isWord("APPLY"))
                    unsupported(QStringLiteral("CROSS APPLY"));
                ++m_i;
                expectWord("JOIN");
                j.type = Join::Cross;
                j.source = tableSource();
                joins.push_back(j);
                continue;
            }
            // A bare OUTER without APPLY falls through and ends the clause.
            if (peek().isWord("OUTER") && peek(1).isWord("APPLY"))
                unsupported(QStringLiteral("OUTER APPLY"));
            if (acceptWord("JOIN")) {
                j.type = Join::Inner;
            } else if (peek().isWord("INNER") && peek(1).isWord("JOIN")) {
                m_i += 2;
                j.type = Join::Inner;
            } else if (peek().isWord("LEFT") || peek().isWord("RIGHT") || peek().isWord("FULL")) {
                j.type = peek().isWord("LEFT") ? Join::Left : peek().isWord("RIGHT") ? Join::Right : Join::Full;
                ++m_i;
                acceptWord("OUTER");
                // Join hints between the join type and JOIN are refused.
                if (peek().isWord("LOOP") || peek().isWord("HASH") || peek().isWord("MERGE"))
                    unsupported(fmt(u"join hint %1", {sv(peek().text)}));
                expectWord("JOIN");
            } else {
                // Any other token ends the FROM clause and is left for the caller.
                break;
            }
            j.source = tableSource();
            expectWord("ON");
            j.on = expression();
            joins.push_back(j);
        }
    }

    Select *selectStatement()
    {
        Select *s = selectTerm();
        while (true) {
            QString op;
            if (peek().isWord("UNION")) {
                ++m_i;
                op = acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
            } else if (acceptWord("EXCEPT")) {
                op = QStringLiteral("EXCEPT");
            } else if (acceptWord("INTERSECT")) {
                op = QStringLiteral("INTERSECT");
            } else {
                break;
            }
            // Only the last term may end in ORDER BY (and it orders them all).
            const Select *before = s->compound.empty() ? s : s->compound.back().second;
            if (!before->orderBy.empty())
                syntax(m_t.at(m_i - (op == QLatin1String("UNION ALL") ? 2 : 1)));
            Select *rhs = selectTerm();
            s->compound.emplace_back(op, rhs);
        }
        // With a compound, the last term's ORDER BY moves to the head Select, so `s->orderBy`
        // orders the whole result. A single term keeps its own ORDER BY.
        if (!s->compound.empty()) {
            // The last term took the ORDER BY, which belongs to the whole.
            Select *last = s->compound.back().second;
            s->orderBy = std::move(last->orderBy);
            last->orderBy.clear();
        }
        if (peek().isWord("OPTION"))
            unsupported(QStringLiteral("OPTION clause"));
        if (peek().isWord("FOR") && (peek(1).isWord("XML") || peek(1).isWord("JSON") || peek(1).isWord("BROWSE")))
            unsupported(fmt(u"FOR %1", {sv(peek(1).text.toUpper())}));
        return s;
    }

    Select *selectTerm()
    {
        // A parenthesised term returns the inner Select with no extra node and counts as a
        // subquery level.
        if (acceptOp("(")) {
            Select *inner = subquery();
            expectOp(")");
            return inner;
        }
        Select *s = m_a.select();
        s->pos = peek().pos;
        expectWord("SELECT");
        if (acceptWord("DISTINCT"))
            s->distinct = true;
        else
            acceptWord("ALL");
        // TOP takes either a parenthesised expression or a bare Number. "TOP -1" is a syntax error
        // because its first token is the operator "-".
        if (acceptWord("TOP")) {
            if (acceptOp("(")) {
                s->top = expression();
                expectOp(")");
            } else {
                const Token &n = peek();
                if (n.kind != Token::Number)
                    syntax(n);
                s->top = primary();
            }
            if (peek().isWord("PERCENT"))
                unsupported(QStringLiteral("TOP ... PERCENT"));
            if (peek().isWord("WITH") && peek(1).isWord("TIES"))
                unsupported(QStringLiteral("TOP ... WITH TIES"));
        }
        do {
            SelectItem it;
            const Token &t = peek();
            if (t.isOp("*")) {
                ++m_i;
                it.star = true;
            } else if (isNameToken(t) && peek(1).isOp(".") && peek(2).isOp("*")) {
                it.star = true;
                it.starQual = t.text;
                m_i += 3;
            } else if (isNameToken(t) && peek(1).isOp("=") && t.kind != Token::String) {
                // alias = expression
                it.alias = t.text;
                it.hasAlias = true;
                m_i += 2;
                it.expr = expression();
            } else {
                // "@v = expr" is refused as an assignment; any other @variable is refused later in
                // primary().
                if (t.kind == Token::Word && t.text.startsWith(QLatin1Char('@')) && peek(1).isOp("="))
                    unsupported(QStringLiteral("variable assignment in SELECT"));
                it.expr = expression();
                // isReserved() is false for every String token, so any string after an expression
                // becomes its alias; "SELECT 'a' 'b'" names the column b.
                if (peek().isWord("AS") || isNameToken(peek())
                    || (peek().kind == Token::String && !isReserved(peek()))) {
                    it.alias = alias();
                    it.hasAlias = true;
                }
            }
            s->items.push_back(it);
        } while (acceptOp(","));
        if (peek().isWord("INTO"))
            unsupported(QStringLiteral("SELECT ... INTO"));
        // Clauses are read only in the order FROM, WHERE, GROUP BY, HAVING, ORDER BY; a clause out
        // of place is left unread for parseAll(), which then fails on it.
        if (acceptWord("FROM"))
            fromClause(s->from);
        if (acceptWord("WHERE"))
            s->where = expression();
        if (peek().isWord("GROUP")) {
            ++m_i;
            expectWord("BY");
            if (peek().isWord("ALL"))
                unsupported(QStringLiteral("GROUP BY ALL"));
            do {
                s->groupBy.push_back(expression());
            } while (acceptOp(","));
            // This catches the ROLLUP and CUBE forms, and the message names the word after WITH.
            if (peek().isWord("WITH"))
                unsupported(fmt(u"GROUP BY ... WITH %1", {sv(peek(1).text)}));
        }
        if (acceptWord("HAVING"))
            s->having = expression();
        if (peek().isWord("ORDER")) {
            ++m_i;
            expectWord("BY");
            do {
                OrderItem o;
                o.expr = expression();
                if (acceptWord("DESC"))
                    o.desc = true;
                else
                    acceptWord("ASC");
                s->orderBy.push_back(o);
            } while (acceptOp(","));
            if (peek().isWord("OFFSET"))
                unsupported(QStringLiteral("OFFSET ... FETCH"));
        }
        return s;
    }

    Stmt *insertStatement()
    {
        Stmt *s = m_a.stmt();
        s->kind = Stmt::Insert;
        s->pos = peek().pos;
        expectWord("INSERT");
        acceptWord("INTO");
        s->table = tableName();
        skipTableHints();
        // The column list is read only when "(" does not lead to SELECT, so "INSERT t (SELECT
        // ...)" is read as a source.
        if (peek().isOp("(") && !startsSelectInParens()) {
            ++m_i;
            do {
                // a column may be written qualified
                QString c = name();
                // A qualified column keeps only its last part: "t.a" becomes "a".
                while (acceptOp("."))
                    c = name();
                s->columns.push_back(c);
            } while (acceptOp(","));
            expectOp(")");
        }
        if (peek().isWord("OUTPUT"))
            unsupported(QStringLiteral("OUTPUT clause"));
        if (acceptWord("VALUES")) {
            // Each parenthesised row becomes one vector of expressions, and several rows may
            // follow separated by commas.
            do {
                expectOp("(");
                std::vector<Expr *> row;
                do {
                    if (peek().isWord("DEFAULT"))
                        unsupported(QStringLiteral("DEFAULT in VALUES"));
                    row.push_back(expression());
                } while (acceptOp(","));
                expectOp(")");
                s->values.push_back(std::move(row));
            } while (acceptOp(","));
        } else if (peek().isWord("SELECT") || peek().isOp("(")) {
            s->select = selectStatement();
        } else if (peek().isWord("DEFAULT")) {
            unsupported(QStringLiteral("DEFAULT VALUES"));
        } else if (peek().isWord("EXEC") || peek().isWord("EXECUTE")) {
            unsupported(QStringLiteral("INSERT ... EXEC"));
        } else {
            syntax(peek());
        }
        return s;
    }

    Stmt *updateStatement()
    {
        Stmt *s = m_a.stmt();
        s->kind = Stmt::Update;
        s->pos = peek().pos;
        expectWord("UPDATE");
        if (peek().isWord("TOP"))
            unsupported(QStringLiteral("UPDATE TOP"));
        s->table = tableName();
        skipTableHints();
        expectWord("SET");
        do {
            SetItem it;
            if (peek().kind == Token::Word && peek().text.startsWith(QLatin1Char('@')))
                unsupported(QStringLiteral("variable assignment in UPDATE"));
            it.column = name();
            // Each dot moves the previous part into `qual`: "t.a" gives qual t and column a, and
            // "s.t.a" gives qual t.
            while (acceptOp(".")) {
                it.qual = it.column;
                it.column = name();
            }
            // A two-character operator ending in "=" other than <=, >= and != is a compound
            // assignment such as "+="; "<>" ends in ">" and falls to expectOp("=").
            if (peek().kind == Token::Op && peek().text.size() == 2 && peek().text.endsWith(QLatin1Char('='))
                && !peek().isOp("<=") && !peek().isOp(">=") && !peek().isOp("!="))
                unsupported(fmt(u"compound assignment %1", {sv(peek().text)}));
            expectOp("=");
            it.value = expression();
            s->sets.push_back(it);
        } while (acceptOp(","));
        if (peek().isWord("OUTPUT"))
            unsupported(QStringLiteral("OUTPUT clause"));
        // T-SQL's UPDATE ... FROM form: the joins come after the SET list.
        if (acceptWord("FROM"))
            fromClause(s->from);
        if (acceptWord("WHERE")) {
            if (peek().isWord("CURRENT"))
                unsupported(QStringLiteral("WHERE CURRENT OF"));
            s->where = expression();
        }
        return s;
    }

    Stmt *deleteStatement()
    {
        Stmt *s = m_a.stmt();
        s->kind = Stmt::Delete;
        s->pos = peek().pos;
        expectWord("DELETE");
        if (peek().isWord("TOP"))
            unsupported(QStringLiteral("DELETE TOP"));
        // The first FROM is optional; a second FROM introduces joins. Without that second FROM, a
        // name after the table is its alias, as in "DELETE FROM t x WHERE ...".
        acceptWord("FROM");
        s->table = tableName();
        skipTableHints();
        if (peek().isWord("OUTPUT"))
            unsupported(QStringLiteral("OUTPUT clause"));
        if (acceptWord("FROM"))
            fromClause(s->from);
        else if (aliasFollows() && !peek().isWord("WHERE"))
            s->table.alias = alias();
        if (acceptWord("WHERE"))
            s->where = expression();
        return s;
    }

    Stmt *ifStatement()
    {
        Stmt *s = m_a.stmt();
        s->kind = Stmt::If;
        s->pos = peek().pos;
        expectWord("IF");
        s->cond = expression();
        // The branch is one statement; several need BEGIN ... END. Each nested statement counts
        // toward the nesting limit.
        s->body.push_back(statement());
        // Semicolons after the THEN branch are skipped, so "IF c SELECT 1; ELSE SELECT 2" keeps
        // its ELSE.
        while (acceptOp(";")) {
        }
        if (acceptWord("ELSE")) {
            s->hasElse = true;
            s->elseBody.push_back(statement());
        }
        return s;
    }

    Stmt *createStatement()
    {
        const int pos = peek().pos;
        expectWord("CREATE");
        if (peek().isWord("INDEX") || peek().isWord("UNIQUE") || peek().isWord("CLUSTERED")
            || peek().isWord("NONCLUSTERED"))
            return createIndex(pos);
        if (!peek().isWord("TABLE"))
            unsupported(fmt(u"CREATE %1", {sv(peek().text.toUpper())}));
        ++m_i;
        Stmt *s = m_a.stmt();
        s->kind = Stmt::CreateTable;
        s->pos = pos;
        s->table = tableName();
        expectOp("(");
        // Column options may come in any order and repeat until a word that is not an option.
        do {
            if (peek().isWord("CONSTRAINT") || peek().isWord("PRIMARY") || peek().isWord("UNIQUE")
                || peek().isWord("FOREIGN") || peek().isWord("CHECK") || peek().isWord("INDEX"))
                unsupported(QStringLiteral("table constraint in CREATE TABLE"));
            ColumnDef c;
            c.name = name();
            c.type = typeName();
            while (true) {
                if (acceptWord("IDENTITY")) {
                    c.identity = true;
                    if (acceptOp("(")) {
                        // The IDENTITY seed and increment are parsed and discarded; only the flag
                        // is kept.
                        expression();
                        if (acceptOp(","))
                            expression();
                        expectOp(")");
                    }
                } else if (peek().isWord("NOT") && peek(1).isWord("NULL")) {
                    m_i += 2;
                    c.notNull = true;
                } else if (acceptWord("NULL")) {
                } else if (peek().isWord("PRIMARY")) {
                    ++m_i;
                    expectWord("KEY");
                    c.primaryKey = true;
                    acceptWord("CLUSTERED");
                    acceptWord("NONCLUSTERED");
                } else if (acceptWord("DEFAULT")) {
                    // DEFAULT takes a single primary(), such as a literal or a parenthesised
                    // expression.
                    c.defaultValue = primary();
                } else if (acceptWord("COLLATE")) {
                    // The collation name is read and dropped.
                    name();
                } else {
                    break;
                }
            }
            s->columnDefs.push_back(c);
        } while (acceptOp(",") && !peek().isOp(")")); // SQL Server takes a comma before the closing parenthesis
        expectOp(")");
        return s;
    }

    Stmt *createIndex(int pos)
    {
        Stmt *s = m_a.stmt();
        s->kind = Stmt::CreateIndex;
        s->pos = pos;
        // UNIQUE is recognised only before CLUSTERED or NONCLUSTERED, and the clustering word is
        // discarded.
        s->unique = acceptWord("UNIQUE");
        if (acceptWord("CLUSTERED") || acceptWord("NONCLUSTERED")) {
        }
        expectWord("INDEX");
        s->indexName = name();
        expectWord("ON");
        s->table = tableName();
        expectOp("(");
        do {
            QString c = name();
            // DESC is kept by appending " DESC" to the column text, while ASC is dropped.
            if (acceptWord("DESC"))
                c += QStringLiteral(" DESC");
            else
                acceptWord("ASC");
            s->columns.push_back(c);
        } while (acceptOp(","));
        expectOp(")");
        if (peek().isWord("INCLUDE") || peek().isWord("WHERE") || peek().isWord("WITH"))
            unsupported(fmt(u"CREATE INDEX ... %1", {sv(peek().text.toUpper())}));
        return s;
    }

    Stmt *dropStatement()
    {
        const int pos = peek().pos;
        expectWord("DROP");
        if (!peek().isWord("TABLE"))
            unsupported(fmt(u"DROP %1", {sv(peek().text.toUpper())}));
        ++m_i;
        Stmt *s = m_a.stmt();
        s->kind = Stmt::DropTable;
        s->pos = pos;
        // Only a single table, with an optional IF EXISTS, is accepted.
        if (peek().isWord("IF") && peek(1).isWord("EXISTS")) {
            m_i += 2;
            s->ifExists = true;
        }
        s->table = tableName();
        if (peek().isOp(","))
            unsupported(QStringLiteral("DROP TABLE of several tables"));
        return s;
    }

    TypeName typeName()
    {
        TypeName t;
        const Token &w = peek();
        if (w.kind != Token::Word && w.kind != Token::QuotedName)
            syntax(w);
        ++m_i;
        // A bracketed type name is also accepted, and the name is upper-cased, so [int] and INT
        // give the same TypeName.
        t.name = w.text.toUpper();
        if (t.name == QLatin1String("DOUBLE") && acceptWord("PRECISION"))
            t.name = QStringLiteral("FLOAT");
        if (t.name == QLatin1String("CHARACTER") || t.name == QLatin1String("NATIONAL"))
            unsupported(fmt(u"type %1", {sv(w.text)}));
        // Takes either MAX or one or two Number tokens read with toInt(); "DECIMAL(18, 2)" gives
        // arg1 18 and arg2 2.
        if (acceptOp("(")) {
            if (acceptWord("MAX")) {
                t.max = true;
            } else {
                const Token &a = next();
                if (a.kind != Token::Number)
                    syntax(a);
                t.arg1 = a.text.toInt();
                if (acceptOp(",")) {
                    const Token &b = next();
                    if (b.kind != Token::Number)
                        syntax(b);
                    t.arg2 = b.text.toInt();
                }
            }
            expectOp(")");
        }
        return t;
    }

    // ---- expressions ------------------------------------------------------

    Expr *make(Expr::Kind k, int pos)
    {
        Expr *e = m_a.expr();
        e->kind = k;
        e->pos = pos;
        return e;
    }

    Expr *expression()
    {
        // Each entry counts one level, so every nested expression() call (arguments, CASE parts,
        // IN items) adds depth, while chains of binary operators do not.
        const Nest guard(m_depth, kMaxNesting, m_deepest);
        return orExpr();
    }

    Expr *orExpr()
    {
        Expr *l = andExpr();
        // The loop builds left-associative trees: "a OR b OR c" becomes OR(OR(a, b), c). AND binds
        // tighter because the operands here are andExpr().
        while (peek().isWord("OR")) {
            const int pos = next().pos;
            Expr *e = make(Expr::Binary, pos);
            e->text = QStringLiteral("OR");
            e->args = {l, andExpr()};
            l = e;
        }
        return l;
    }

    Expr *andExpr()
    {
        Expr *l = notExpr();
        while (peek().isWord("AND")) {
            const int pos = next().pos;
            Expr *e = make(Expr::Binary, pos);
            e->text = QStringLiteral("AND");
            e->args = {l, notExpr()};
            l = e;
        }
        return l;
    }

    Expr *notExpr()
    {
        if (peek().isWord("NOT")) {
            const int pos = next().pos;
            // Each NOT counts a level, so a long chain of NOTs hits the limit rather than the
            // stack.
            const Nest guard(m_depth, kMaxNesting, m_deepest);
            Expr *e = make(Expr::Unary, pos);
            e->text = QStringLiteral("NOT");
            e->args = {notExpr()};
            return e;
        }
        return predicate();
    }

    Expr *predicate()
    {
        Expr *l = additive();
        while (true) {
            const Token &t = peek();
            if (t.kind == Token::Op
                && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("!=")
                    || t.text == QLatin1String("<") || t.text == QLatin1String(">") || t.text == QLatin1String("<=")
                    || t.text == QLatin1String(">=") || t.text == QLatin1String("!<")
                    || t.text == QLatin1String("!>"))) {
                ++m_i;
                if (peek().isWord("ALL") || peek().isWord("ANY") || peek().isWord("SOME"))
                    unsupported(fmt(u"comparison with %1 (subquery)", {sv(peek().text.toUpper())}));
                Expr *e = make(Expr::Binary, t.pos);
                // The alternate spellings are normalised: != becomes <>, !< becomes >= and !>
                // becomes <=.
                e->text = t.text == QLatin1String("!=") ? QStringLiteral("<>")
                    : t.text == QLatin1String("!<")     ? QStringLiteral(">=")
                    : t.text == QLatin1String("!>")     ? QStringLiteral("<=")
                                                        : t.text;
                e->args = {l, additive()};
                l = e;
                continue;
            }
            if (t.isWord("IS")) {
                ++m_i;
                Expr *e = make(Expr::IsNull, t.pos);
                e->negated = acceptWord("NOT");
                expectWord("NULL");
                e->args = {l};
                l = e;
                continue;
            }
            bool neg = false;
            // NOT is consumed on trial; if BETWEEN, IN or LIKE does not follow, m_i goes back to
            // `save` and the predicate ends before the NOT.
            qsizetype save = m_i;
            if (t.isWord("NOT")) {
                ++m_i;
                neg = true;
            }
            const Token &k = peek();
            if (k.isWord("BETWEEN")) {
                ++m_i;
                Expr *e = make(Expr::Between, k.pos);
                e->negated = neg;
                // The bounds are additive(), so in "x BETWEEN 1 AND 2 AND y" the first AND belongs
                // to BETWEEN and the second joins the predicates.
                Expr *lo = additive();
                expectWord("AND");
                Expr *hi = additive();
                e->args = {l, lo, hi};
                l = e;
                continue;
            }
            if (k.isWord("IN")) {
                ++m_i;
                expectOp("(");
                Expr *e;
                if (peek().isWord("SELECT")) {
                    e = make(Expr::InSelect, k.pos);
                    e->select = subquery();
                    e->args = {l};
                } else {
                    // args[0] is the tested value and the listed values follow it.
                    e = make(Expr::InList, k.pos);
                    e->args.push_back(l);
                    do {
                        e->args.push_back(expression());
                    } while (acceptOp(","));
                }
                expectOp(")");
                e->negated = neg;
                l = e;
                continue;
            }
            if (k.isWord("LIKE")) {
                ++m_i;
                Expr *e = make(Expr::Like, k.pos);
                e->negated = neg;
                e->args = {l, additive()};
                // ESCAPE adds a third argument.
                if (acceptWord("ESCAPE"))
                    e->args.push_back(additive());
                l = e;
                continue;
            }
            m_i = save;
            break;
        }
        return l;
    }

    Expr *additive()
    {
        Expr *l = multiplicative();
        while (true) {
            const Token &t = peek();
            if (t.isOp("+") || t.isOp("-") || t.isOp("&") || t.isOp("|") || t.isOp("^")) {
                ++m_i;
                Expr *e = make(Expr::Binary, t.pos);
                e->text = t.text;
                e->args = {l, multiplicative()};
                l = e;
                continue;
            }
            // "||", which the lexer emits as one token, is a syntax error here; it is read neither
            // as concatenation nor as OR.
            if (t.isOp("||"))
                syntax(t);
            break;
        }
        return l;
    }

    Expr *multiplicative()
    {
        Expr *l = unary();
        while (peek().isOp("*") || peek().isOp("/") || peek().isOp("%")) {
            const Token &t = next();
            Expr *e = make(Expr::Binary, t.pos);
            e->text = t.text;
            e->args = {l, unary()};
            l = e;
        }
        return l;
    }

    Expr *unary()
    {
        const Token &t = peek();
        if (t.isOp("-") || t.isOp("+") || t.isOp("~")) {
            ++m_i;
            // Each prefix sign counts a level, so "- - - 1 ..." is bounded.
            const Nest guard(m_depth, kMaxNesting, m_deepest);
            Expr *operand = unary();
            // fold a signed number literal
            if (t.isOp("-")
                && (operand->kind == Expr::IntLit || operand->kind == Expr::DecLit || operand->kind == Expr::FloatLit)
                && !operand->text.startsWith(QLatin1Char('-'))) {
                operand->text.prepend(QLatin1Char('-'));
                operand->pos = t.pos;
                return operand;
            }
            // A "+" before a numeric literal is dropped; "~" always gives a Unary node.
            if (t.isOp("+")
                && (operand->kind == Expr::IntLit || operand->kind == Expr::DecLit || operand->kind == Expr::FloatLit))
                return operand;
            Expr *e = make(Expr::Unary, t.pos);
            e->text = t.text;
            e->args = {operand};
            return e;
        }
        Expr *e = primary();
        if (peek().isWord("COLLATE"))
            unsupported(QStringLiteral("COLLATE in an expression (comparisons use the database's collation)"));
        return e;
    }

    Expr *primary()
    {
        const Token &t = peek();
        switch (t.kind) {
        case Token::End: syntax(t);
        case Token::Number: {
            ++m_i;
            Expr *e;
            if (t.text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
                e = make(Expr::BinLit, t.pos);
                // Only the hex digits are kept, upper-cased, so "0x" alone gives an empty text.
                e->text = t.text.mid(2).toUpper();
                return e;
            }
            if (t.text.contains(QLatin1Char('e')) || t.text.contains(QLatin1Char('E'))) {
                e = make(Expr::FloatLit, t.pos);
            } else {
                e = make(t.text.contains(QLatin1Char('.')) ? Expr::DecLit : Expr::IntLit, t.pos);
                // The 38-digit check applies to IntLit and DecLit only, not to FloatLit.
                if (significantDigits(t.text) > 38)
                    throw ParseError{numberOutOfRange(t.text)};
            }
            e->text = t.text;
            return e;
        }
        case Token::String: {
            ++m_i;
            Expr *e = make(Expr::StrLit, t.pos);
            e->text = t.text;
            e->national = t.national;
            e->ordinal = t.ordinal;
            return e;
        }
        case Token::Op:
            if (t.isOp("(")) {
                ++m_i;
                if (peek().isWord("SELECT")) {
                    Expr *e = make(Expr::Subquery, t.pos);
                    e->select = subquery();
                    expectOp(")");
                    return e;
                }
                // The parentheses count against their own limit, and orExpr() is called instead of
                // expression(), so they add nothing to m_depth. The inner node is returned without
                // wrapping.
                const Nest guard(m_parenDepth, kMaxParentheses, m_deepest);
                Expr *inner = orExpr();
                expectOp(")");
                return inner;
            }
            // A bare "*" in an expression, as in COUNT(*).
            if (t.isOp("*")) {
                ++m_i;
                return make(Expr::Star, t.pos);
            }
            syntax(t);
        // These two kinds fall through to the name handling below.
        case Token::QuotedName:
        case Token::Word: break;
        }
        if (t.kind == Token::Word) {
            if (t.text.startsWith(QLatin1Char('@'))) {
                if (t.text.startsWith(QLatin1String("@@")))
                    unsupported(fmt(u"system function %1", {sv(t.text.toUpper())}));
                unsupported(fmt(u"variable %1", {sv(t.text)}));
            }
            if (t.isWord("NULL")) {
                ++m_i;
                return make(Expr::NullLit, t.pos);
            }
            if (t.isWord("CASE"))
                return caseExpr();
            if (t.isWord("EXISTS")) {
                ++m_i;
                expectOp("(");
                Expr *e = make(Expr::Exists, t.pos);
                e->select = subquery();
                expectOp(")");
                return e;
            }
            if ((t.isWord("PARSE") || t.isWord("TRY_PARSE")) && peek(1).isOp("("))
                unsupported(fmt(u"%1 (CAST or CONVERT read the us_english forms)", {sv(t.text.toUpper())}));
            if ((t.isWord("CAST") || t.isWord("TRY_CAST")) && peek(1).isOp("(")) {
                m_i += 2;
                Expr *e = make(Expr::Cast, t.pos);
                e->attempt = t.isWord("TRY_CAST");
                e->args = {expression()};
                expectWord("AS");
                e->type = typeName();
                expectOp(")");
                return e;
            }
            if ((t.isWord("CONVERT") || t.isWord("TRY_CONVERT")) && peek(1).isOp("(")) {
                m_i += 2;
                Expr *e = make(Expr::Convert, t.pos);
                e->attempt = t.isWord("TRY_CONVERT");
                e->type = typeName();
                expectOp(",");
                e->args = {expression()};
                if (acceptOp(","))
                    e->args.push_back(expression());
                expectOp(")");
                return e;
            }
            // A non-reserved word before "(" is a call; LEFT and RIGHT are reserved for joins but
            // are also accepted as function names here.
            if (peek(1).isOp("(") && (!isReserved(t) || t.isWord("LEFT") || t.isWord("RIGHT")))
                return functionCall();
            // Any other reserved word in operand position is a syntax error, e.g. "SELECT FROM".
            if (isReserved(t))
                syntax(t);
        }
        // column reference: [qual.]name, possibly with more leading parts
        ++m_i;
        Expr *e = make(Expr::Column, t.pos);
        e->text = t.text;
        // Each further part shifts the previous one into `qual`, so "db.dbo.t.c" keeps qual t and
        // text c. An empty part, as in "a..b", is skipped, and "t.*" turns the node into a
        // qualified Star.
        while (peek().isOp(".")) {
            ++m_i;
            if (peek().isOp("*")) {
                ++m_i;
                e->kind = Expr::Star;
                e->qual = e->text;
                e->text.clear();
                return e;
            }
            if (peek().isOp("."))
                continue;
            e->qual = e->text;
            e->text = name();
        }
        // A QuotedName followed by "(" also lands here, e.g. "[fn](1)".
        if (peek().isOp("(")) {
            // schema-qualified function such as dbo.fn(...)
            unsupported(fmt(u"user-defined function %1", {sv(e->text)}));
        }
        return e;
    }

    // Digits of a decimal number that count towards its precision.
    static int significantDigits(QStringView number)
    {
        // Leading zeros do not count, but digits after the point do: "0001234.50" gives 6 digits
        // and "0.5" gives 1.
        qsizetype i = 0;
        while (i < number.size() && number[i] == u'0')
            ++i;
        int digits = 0;
        for (; i < number.size(); ++i)
            if (number[i] != u'.')
                ++digits;
        return digits;
    }

    Expr *functionCall()
    {
        const Token &t = next();
        Expr *e = make(Expr::Func, t.pos);
        // The name is upper-cased, and an empty argument list such as GETDATE() is allowed.
        e->text = t.text.toUpper();
        expectOp("(");
        if (acceptOp(")"))
            return finishFunction(e);
        // DISTINCT before the arguments, as in COUNT(DISTINCT a), is recorded; ALL is read and
        // dropped.
        if (acceptWord("DISTINCT"))
            e->distinct = true;
        else
            acceptWord("ALL");
        do {
            e->args.push_back(expression());
        } while (acceptOp(","));
        expectOp(")");
        return finishFunction(e);
    }

    Expr *finishFunction(Expr *e)
    {
        if (peek().isWord("OVER"))
            unsupported(fmt(u"window function %1(...) OVER", {sv(e->text)}));
        if (peek().isWord("WITHIN"))
            unsupported(fmt(u"%1(...) WITHIN GROUP", {sv(e->text)}));
        return e;
    }

    Expr *caseExpr()
    {
        // Uses the CASE limit of 10 with its own message and does not update the deepest level;
        // the expressions inside still count toward m_depth.
        const Nest guard(m_caseDepth, kMaxCaseNesting, true);
        Expr *e = make(Expr::Case, next().pos);
        // Without WHEN right after CASE this is a simple CASE with an operand; at least one WHEN
        // is required either way.
        if (!peek().isWord("WHEN"))
            e->operand = expression();
        if (!peek().isWord("WHEN"))
            syntax(peek());
        while (acceptWord("WHEN")) {
            Expr *w = expression();
            expectWord("THEN");
            Expr *th = expression();
            // args alternate: args[2k] is a WHEN condition and args[2k+1] is its THEN result.
            e->args.push_back(w);
            e->args.push_back(th);
        }
        if (acceptWord("ELSE"))
            e->elseExpr = expression();
        expectWord("END");
        return e;
    }
};

} // namespace

bool parse(const QList<Token> &tokens, ParseResult &result, QString &error)
{
    try {
        Parser p(tokens, result.arena, result.stringAsName, result.depth);
        // Statements parsed before a failing one stay in result.statements even when false is
        // returned.
        p.parseAll(result.statements);
    } catch (const ParseError &e) {
        error = e.message;
        return false;
    }
    return true;
}

bool parse(const QString &sql, ParseResult &result, QString &error)
{
    QList<Token> tokens;
    // Lexer errors are returned as they are, and the parser never runs in that case.
    if (!tokenize(sql, tokens, error))
        return false;
    return parse(tokens, result, error);
}

} // namespace vel::tsql
