// velmorak-sql: runs T-SQL statements on a terminal's embedded database,
// through the same translation the terminal uses, and prints the results as
// tab-separated text. Sites use it to look into a terminal's database; the
// tests use it to check what the screens wrote. It also sets keys of a
// terminal's conf.ini with the terminal's own profile writer, for scripts.

#include "db/demodata.h"
#include "db/schemainit.h"
#include "db/sqliteengine.h"
#include "db/tsql/script.h"
#include "db/tsql/translator.h"
#include "startup/inifile.h"

#include "common/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <optional>

#include <sqlite3.h>

using namespace vel;
using namespace vel::db;

namespace {

// The codes the usage text lists. 1 is given only for a failed statement, a failed plan
// translation or a damaged file under --check. 2 covers bad arguments and database or profile
// files that cannot be made, opened or written.
enum Exit { ExitOk = 0, ExitSqlError = 1, ExitUsage = 2 };

// Printed as soon as parsing meets -h or --help. Arguments before it have already been checked;
// arguments after it are not looked at.
const char kUsage[] = "Usage: velmorak-sql [--db FILE] [-e STATEMENT]... [options]\n"
                      "       velmorak-sql --set-profile FILE SECTION KEY VALUE...\n"
                      "       velmorak-sql --check [--db FILE]\n"
                      "\n"
                      "Runs T-SQL statements on an embedded terminal database and prints each\n"
                      "result as tab-separated text: a header line with the field names, then one\n"
                      "line per row (Null as NULL; tab, CR and LF inside values as \\t, \\r, \\n).\n"
                      "Every result set of a batch is printed; the result sets are separated by an\n"
                      "empty line.\n"
                      "\n"
                      "Statements come from the -e options (each may hold several batches) or,\n"
                      "without -e, from standard input. A batch ends at a line holding only GO\n"
                      "or at the end of the input. The first failing batch stops the run: its\n"
                      "error goes to standard error and the exit code is 1.\n"
                      "\n"
                      "Options:\n"
                      "  --db FILE            the database (default: velmorak.db in the current folder);\n"
                      "                       it must exist unless one of the --create options makes it\n"
                      "  -e STATEMENT         a statement (batch) to run; repeatable\n"
                      "  --create-demo FILE   create a new database at FILE holding the demo plant;\n"
                      "                       statements then run on FILE unless --db names another\n"
                      "  --create-schema FILE create a new, empty database at FILE (schema only)\n"
                      "  --create-plant FILE  create a new database at FILE holding a plant-sized data\n"
                      "                       set for measurements (--orders N, --history M)\n"
                      "  --orders N           open work orders of --create-plant (default 20000)\n"
                      "  --history M          completed production records of --create-plant (default 1000000)\n"
                      "  --force              replace FILE of a --create option when it exists\n"
                      "  --now DATETIME       run as if the clock showed DATETIME (yyyy-MM-dd HH:mm:ss):\n"
                      "                       demo dates, GETDATE()\n"
                      "  --verbose            report affected rows and timings on standard error\n"
                      "  --plan               do not run the statements: print what each batch becomes\n"
                      "                       for SQLite, step by step, with SQLite's query plan\n"
                      "  --set-profile FILE SECTION KEY VALUE\n"
                      "                       set KEY of [SECTION] in the profile file FILE (conf.ini)\n"
                      "                       to VALUE as the terminal writes it: the key replaced in\n"
                      "                       place or added, every other line kept, CR LF; repeatable;\n"
                      "                       not combined with the database options\n"
                      "  --check              run SQLite's integrity check on the database and print\n"
                      "                       \"ok\" or each problem found; exit code 1 when the file\n"
                      "                       is damaged\n"
                      "  -h, --help           this text\n"
                      "\n"
                      "Exit codes: 0 done, 1 a statement failed, 2 usage, database or profile file problem.\n";

// Writes UTF-8 bytes straight to standard error with the program name in front, so messages stay
// apart from the tab-separated results on standard output.
void err(const QString &text)
{
    const QByteArray b = (QStringLiteral("velmorak-sql: ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

// Turns one result value into the text of a cell. Booleans print as 1 or 0, and date-times in a
// fixed format with milliseconds.
QString cellText(const QVariant &v)
{
    // An invalid variant and a typed null both print as NULL.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole doubles below 1e15 in size print without a decimal point: 3.0 gives "3". 2.5 gives
        // "2.5", and 1e15 falls through to the 'g' form, "1e+15". Below that limit every whole
        // double fits qint64 exactly. NaN and infinities also take the 'g' form.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default: break;
    }
    // Any other type goes through toString. Tab, CR and LF are escaped so each row stays on one
    // line and only real tabs separate its cells.
    QString s = v.toString();
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return s;
}

// Splits a script into batches at lines that hold only GO.
QStringList batches(const QString &script)
{
    QStringList out;
    QStringList current;
    // Joins the lines gathered since the last GO. A batch of only blank lines is dropped, so two
    // GO lines in a row or a trailing GO give no empty batch.
    auto flush = [&] {
        const QString text = current.join(QLatin1Char('\n'));
        if (!text.trimmed().isEmpty())
            out.append(text);
        current.clear();
    };
    QString normalised = script;
    // CR LF becomes LF first, so the batch text handed on has plain LF line ends.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &line : normalised.split(QLatin1Char('\n'))) {
        // GO is matched after trimming and in any case, so "  go " ends a batch. "GO 5" or "GO;"
        // is not a separator and stays in the batch as text.
        if (line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0)
            flush();
        else
            current.append(line);
    }
    // Takes the text after the last GO. A script without any GO is one batch only through this
    // call.
    flush();
    return out;
}

// Removes the database file together with the -wal, -shm and -journal files SQLite may keep beside
// it, so a new database at the same path does not start beside files left from the old one. It
// stops at the first file that exists but cannot be removed.
bool removeDatabaseFiles(const QString &path)
{
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString f = path + suffix;
        if (QFileInfo::exists(f) && !QFile::remove(f)) {
            err(QStringLiteral("cannot remove %1").arg(f));
            return false;
        }
    }
    return true;
}

// One --set-profile request. Requests are kept in command-line order.
struct ProfileKey {
    QString file, section, key, value;
};

// An empty string means the option was not given; later code tests each one with isEmpty.
struct Options {
    QList<ProfileKey> profileKeys;
    QString db;
    QStringList statements;
    QString createDemo, createSchema, createPlant;
    // Changed only by --orders and --history, and read only for --create-plant.
    PlantSize plant;
    bool force = false;
    bool verbose = false;
    bool check = false;
    bool plan = false;
    // Set only by --now; main pins the clock to it.
    std::optional<QDateTime> now;
};

// Parses the arguments; returns an exit code when the run should stop.
std::optional<int> parse(const QStringList &args, Options &o)
{
    // Takes the argument after position i as the option's value and moves i past it. At the end of
    // the list it names the option and fails. The next argument is taken even when it starts with
    // a dash, so "-e --verbose" runs the text "--verbose".
    auto needValue = [&](qsizetype &i, QString &out) -> bool {
        if (i + 1 >= args.size()) {
            err(QStringLiteral("%1 needs a value").arg(args.at(i)));
            return false;
        }
        out = args.at(++i);
        return true;
    };
    // Index 0 is the program itself.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        QString value;
        if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return ExitOk;
        } else if (a == QLatin1String("--db")) {
            if (!needValue(i, o.db))
                return ExitUsage;
        } else if (a == QLatin1String("-e")) {
            if (!needValue(i, value))
                return ExitUsage;
            // Each -e adds one text, which may hold several batches; batches() splits it later.
            o.statements.append(value);
        } else if (a == QLatin1String("--create-demo")) {
            if (!needValue(i, o.createDemo))
                return ExitUsage;
        } else if (a == QLatin1String("--create-schema")) {
            if (!needValue(i, o.createSchema))
                return ExitUsage;
        } else if (a == QLatin1String("--create-plant")) {
            if (!needValue(i, o.createPlant))
                return ExitUsage;
        } else if (a == QLatin1String("--orders") || a == QLatin1String("--history")) {
            if (!needValue(i, value))
                return ExitUsage;
            bool ok = false;
            // Negative or non-numeric counts are usage errors. --orders is capped before the int
            // conversion, so --orders 20000000000 becomes 10000000, while --history keeps the full
            // 64-bit count.
            const qint64 n = value.toLongLong(&ok);
            if (!ok || n < 0) {
                err(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(a, value));
                return ExitUsage;
            }
            if (a == QLatin1String("--orders"))
                o.plant.workOrders = int(qMin<qint64>(n, 10000000));
            else
                o.plant.historyRecords = n;
        } else if (a == QLatin1String("--now")) {
            if (!needValue(i, value))
                return ExitUsage;
            QDateTime t = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // A value with only the date part is tried next and then stands for midnight of that
            // day.
            if (!t.isValid())
                t = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!t.isValid()) {
                err(QStringLiteral("--now needs yyyy-MM-dd HH:mm:ss, not \"%1\"").arg(value));
                return ExitUsage;
            }
            o.now = t;
        } else if (a == QLatin1String("--set-profile")) {
            // The option needs four more arguments. With the option at i, i + 4 must still lie
            // inside the list: in a list of six with the option at 1, 5 < 6 passes.
            if (i + 4 >= args.size()) {
                err(QStringLiteral("--set-profile needs FILE SECTION KEY VALUE"));
                return ExitUsage;
            }
            // The four arguments are taken as they stand, even when one starts with a dash.
            const ProfileKey k{args.at(i + 1), args.at(i + 2), args.at(i + 3), args.at(i + 4)};
            i += 4;
            // File, section and key must not be blank, but VALUE may be empty.
            if (k.file.isEmpty() || k.section.trimmed().isEmpty() || k.key.trimmed().isEmpty()) {
                err(QStringLiteral("--set-profile needs a file, a section and a key that are not empty"));
                return ExitUsage;
            }
            o.profileKeys.append(k);
        } else if (a == QLatin1String("--check")) {
            o.check = true;
        } else if (a == QLatin1String("--force")) {
            o.force = true;
        } else if (a == QLatin1String("--verbose")) {
            o.verbose = true;
        } else if (a == QLatin1String("--plan")) {
            o.plan = true;
        } else {
            err(QStringLiteral("unknown argument \"%1\" (see --help)").arg(a));
            return ExitUsage;
        }
    }
    // Counts how many --create options were given.
    const int creates = int(!o.createDemo.isEmpty()) + int(!o.createSchema.isEmpty()) + int(!o.createPlant.isEmpty());
    if (creates > 1) {
        err(QStringLiteral("only one --create option at a time"));
        return ExitUsage;
    }
    // Only --db, -e and the --create options are refused here. With profile keys, main returns
    // before --check, --plan, --now or --verbose would be used.
    if (!o.profileKeys.isEmpty() && (creates > 0 || !o.db.isEmpty() || !o.statements.isEmpty())) {
        err(QStringLiteral("--set-profile is not combined with the database options"));
        return ExitUsage;
    }
    return std::nullopt;
}

// Writes the keys of the --set-profile options, in their order; the first
// that cannot be written stops the run.
int setProfileKeys(const QList<ProfileKey> &keys)
{
    // Keys already written stay written when a later one fails.
    for (const ProfileKey &k : keys) {
        if (!ini::writePrivateProfileString(k.section, k.key, k.value, k.file)) {
            err(QStringLiteral("cannot write %1").arg(k.file));
            return ExitUsage;
        }
    }
    return ExitOk;
}

// Makes the database of a --create option; returns an exit code on failure.
std::optional<int> create(const Options &o, const QString &file)
{
    // An existing file is refused without --force. With --force, the file and its side files are
    // removed before the new database is made.
    if (QFileInfo::exists(file)) {
        if (!o.force) {
            err(QStringLiteral("%1 exists; use --force to replace it").arg(file));
            return ExitUsage;
        }
        if (!removeDatabaseFiles(file))
            return ExitUsage;
    }
    QElapsedTimer timer;
    timer.start();
    DbError e;
    SqliteEngine engine(file);
    // Opening and schema creation both report through e, so one message covers whichever failed.
    if (!engine.open(e) || !createSchema(engine, e)) {
        err(QStringLiteral("cannot create %1: %2").arg(file, e.description));
        return ExitUsage;
    }
    // Only one of these can be set, since parse allows a single --create option. --create-schema
    // adds nothing on top of the schema.
    if (!o.createDemo.isEmpty()) {
        if (!seedDemo(engine, e)) {
            err(QStringLiteral("cannot fill %1 with the demo plant: %2").arg(file, e.description));
            return ExitUsage;
        }
    } else if (!o.createPlant.isEmpty()) {
        QString error;
        // The plant generator works on the raw SQLite handle and reports through a string rather
        // than DbError.
        if (!generatePlant(engine.handle(), o.plant, &error)) {
            err(QStringLiteral("cannot fill %1 with the plant: %2").arg(file, error));
            return ExitUsage;
        }
    }
    // The time covers opening, schema and filling, but not the removal of an old file.
    if (o.verbose)
        err(QStringLiteral("created %1 in %2 ms").arg(file).arg(timer.elapsed()));
    return std::nullopt;
}

// What a batch becomes for SQLite, and how SQLite means to run each step:
// where a statement of the terminal is slow, this shows the index it lacks.
bool printPlan(SqliteEngine &engine, const QString &batch, QTextStream &out)
{
    QString error;
    // The same translation the terminal applies. A failure here makes main stop with exit code 1
    // before the remaining batches.
    const auto script = engine.translator().translate(batch, error);
    if (!script) {
        err(QStringLiteral("error: %1").arg(error));
        return false;
    }
    // Steps are numbered from 0, so "jump to 3" refers to the step printed as "-- step 3".
    for (qsizetype i = 0; i < script->steps.size(); ++i) {
        const tsql::Step &step = script->steps.at(i);
        if (step.kind == tsql::Step::Jump) {
            out << "-- step " << i << ": jump to " << step.target << '\n';
            continue;
        }
        // Conditional steps are marked "(test)" and planned like any other SQL step.
        out << "-- step " << i << (step.kind == tsql::Step::JumpIfFalse ? " (test)" : "") << '\n' << step.sql << '\n';
        // Column 3 of each row EXPLAIN QUERY PLAN returns is SQLite's description of one step of
        // its plan.
        const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + step.sql).toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(engine.handle(), text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
            // a step that needs an earlier one (a temporary table) cannot be planned alone
            out << "-- no plan: " << QString::fromUtf8(sqlite3_errmsg(engine.handle())) << '\n';
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            out << "--   " << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))) << '\n';
        sqlite3_finalize(st);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options o;
    // Parse also stops the run with 0 after --help.
    if (const auto stop = parse(app.arguments(), o))
        return *stop;
    // Profile keys are written on their own, before the clock or any database is touched.
    if (!o.profileKeys.isEmpty())
        return setProfileKeys(o.profileKeys);

    FixedClock fixed;
    std::optional<ScopedClock> pinned;
    // The pinned clock lives until main returns, so demo data made by --create-demo and GETDATE()
    // in the statements both see the --now time.
    if (o.now) {
        fixed.set(*o.now);
        pinned.emplace(fixed);
    }

    // Parse allows at most one of the three, so the first non-empty one is the only one given.
    const QString created = !o.createDemo.isEmpty() ? o.createDemo
        : !o.createSchema.isEmpty()                 ? o.createSchema
                                                    : o.createPlant;
    if (!created.isEmpty()) {
        if (const auto stop = create(o, created))
            return *stop;
    }

    // Statements: the -e options, else standard input unless a database was
    // just made or is only checked (then there may be nothing to run).
    QStringList script = o.statements;
    // Standard input is read only when there is no -e, nothing was created and there is no
    // --check.
    if (script.isEmpty() && created.isEmpty() && !o.check) {
        QTextStream in(stdin);
        in.setEncoding(QStringConverter::Utf8);
        script.append(in.readAll());
    }
    QStringList work;
    for (const QString &s : script)
        work.append(batches(s));
    // With no batches and no --check nothing needs the database, so a missing file is no error
    // then.
    if (work.isEmpty() && !o.check)
        return ExitOk;

    // The database is --db first, then the file just created, then velmorak.db in the working
    // folder. So "--create-demo X --db Y" makes X but runs the statements on Y.
    const QString db = !o.db.isEmpty() ? o.db : !created.isEmpty() ? created : QStringLiteral("velmorak.db");
    if (!QFileInfo::exists(db)) {
        // Opening would silently make an empty database.
        err(QStringLiteral("no database file %1").arg(db));
        return ExitUsage;
    }
    SqliteEngine engine(db);
    DbError e;
    if (!engine.open(e)) {
        err(QStringLiteral("cannot open %1: %2").arg(db, e.description));
        return ExitUsage;
    }

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    // The check runs before any plan or statement. A damaged file ends the run with 1, and "ok"
    // lets the statements follow.
    if (o.check) {
        QStringList problems;
        if (!engine.integrityCheck(problems, e)) {
            err(QStringLiteral("cannot check %1: %2").arg(db, e.description));
            return ExitUsage;
        }
        if (problems.isEmpty())
            out << "ok\n";
        for (const QString &p : std::as_const(problems))
            out << p << '\n';
        out.flush();
        if (!problems.isEmpty())
            return ExitSqlError;
    }
    // --plan replaces execution, so nothing in the batches runs or changes the database.
    if (o.plan) {
        for (const QString &batch : std::as_const(work)) {
            if (!printPlan(engine, batch, out))
                return ExitSqlError;
        }
        out.flush();
        return ExitOk;
    }
    // Spans all batches, so an empty line goes between every two result sets, also across batches,
    // and never before the first.
    bool printedResult = false;
    for (const QString &batch : work) {
        QList<ResultSet> results;
        // Stays -1 unless the engine reports an affected-row count; verbose output then shows the
        // rows read instead.
        qint64 rows = -1;
        QElapsedTimer timer;
        timer.start();
        if (!engine.executeAll(batch, results, &rows, e)) {
            // Results of earlier batches are flushed first, so they appear before the error
            // message on a shared terminal.
            out.flush();
            // ADO's number, and SQL Server's own where the message has one
            err(e.nativeNumber != 0
                    ? QStringLiteral("error %1 (Msg %2): %3").arg(e.number).arg(e.nativeNumber).arg(e.description)
                    : QStringLiteral("error %1: %2").arg(e.number).arg(e.description));
            return ExitSqlError;
        }
        for (const ResultSet &rs : std::as_const(results)) {
            if (printedResult)
                out << '\n';
            printedResult = true;
            // The header holds the field names even when the set has no rows.
            out << rs.names.join(QLatin1Char('\t')) << '\n';
            for (int r = 0; r < rs.rowCount(); ++r) {
                QStringList cells;
                cells.reserve(rs.columnCount());
                for (int c = 0; c < rs.columnCount(); ++c)
                    cells.append(cellText(rs.at(r, c)));
                out << cells.join(QLatin1Char('\t')) << '\n';
            }
        }
        if (o.verbose) {
            // Standard output is flushed first, so the timing line follows the results it belongs
            // to.
            out.flush();
            qint64 read = 0;
            for (const ResultSet &rs : std::as_const(results))
                read += rs.rowCount();
            // With no affected count, the rows of all result sets are added up: sets of 3 and 4
            // rows report "(7 rows)".
            if (rows >= 0)
                err(QStringLiteral("(%1 rows affected) %2 ms").arg(rows).arg(timer.elapsed()));
            else
                err(QStringLiteral("(%1 rows) %2 ms").arg(read).arg(timer.elapsed()));
        }
    }
    // Flushes the last results before the exit code is returned.
    out.flush();
    return ExitOk;
}
