#include "config.h"
#include "inifile.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/localip.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <functional>
#include <limits>

namespace vel::startup {
namespace {

const QString kDb = QStringLiteral("DB_SETTING");
const QString kWork = QStringLiteral("WORK_INFO");
const QString kFtp = QStringLiteral("FTP_SETTING");
const QString kTerminal = QStringLiteral("TERMINAL");

QString read(const QString &section, const QString &key, const QString &defaultValue)
{
    return ini::readSetting(section, key, defaultValue, configFilePath());
}

ini::WriteResult &writeResult()
{
    static ini::WriteResult result;
    return result;
}

void write(const QString &section, const QString &key, const QString &value)
{
    // The read that follows picks up whatever the file holds; the first
    // failure is kept for the start-up to report (a file made read-only
    // on purpose is not a failure).
    ini::WriteResult r;
    if (!ini::writePrivateProfileString(section, key, value, configFilePath(), &r)
        && r.failure != ini::WriteFailure::ReadOnly && writeResult().failure == ini::WriteFailure::None)
        writeResult() = r;
}

// ---- [TERMINAL] ---------------------------------------------------------------

// A value a [TERMINAL] key does not take, in the month's error log. Not through
// gsErrorLog: the settings are read before the database is opened, and its
// connection check would offer the operator a reconnect.
void logRefusedValue(const QString &key, const QString &value, const QString &fallback)
{
    const QString location = QStringLiteral("conf.ini [") + kTerminal + QStringLiteral("] ") + key;
    logStartProblem(location, QStringLiteral("unknown value \"%1\", default \"%2\" used").arg(value, fallback));
}

// Stores a key's text (trimmed, as read) into its field; false when the key
// does not take that text.
using Store = std::function<bool(TerminalSettings &, const QString &)>;
using Field = QString TerminalSettings::*;

// The kinds of value a key takes.
Store anyText(Field field)
{
    return [field](TerminalSettings &t, const QString &v) {
        t.*field = v;
        return true;
    };
}

// One of `choices` in any case, kept in the spelling of the choice.
Store oneOf(Field field, const QStringList &choices)
{
    return [field, choices](TerminalSettings &t, const QString &v) {
        for (const QString &c : choices) {
            if (c.compare(v, Qt::CaseInsensitive) == 0) {
                t.*field = c;
                return true;
            }
        }
        return false;
    };
}

// A file, relative to the program folder unless the path is absolute; kept absolute.
Store fileInProgramFolder(Field field)
{
    return [field](TerminalSettings &t, const QString &v) {
        t.*field = QDir::cleanPath(QDir(programFolder()).absoluteFilePath(v));
        return true;
    };
}

// A path like fileInProgramFolder, or the empty text for none.
Store optionalPathInProgramFolder(Field field)
{
    return [field](TerminalSettings &t, const QString &v) {
        t.*field = v.isEmpty() ? QString() : QDir::cleanPath(QDir(programFolder()).absoluteFilePath(v));
        return true;
    };
}

// Serial settings "speed,parity,bits,stop": a whole speed, parity n, e, o, m
// or s, 5 to 8 data bits, 1 or 2 stop bits ("9600,n,8,1"), kept in lower case.
Store serialSettings(Field field)
{
    return [field](TerminalSettings &t, const QString &v) {
        static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{2,6}),([neoms]),([5-8]),([12])$"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QString compact = QString(v).remove(QLatin1Char(' '));
        if (!form.match(compact).hasMatch())
            return false;
        t.*field = compact.toLower();
        return true;
    };
}

// An IPv4 address as dotted decimal text (db::parseDottedQuad); empty for none.
Store ipv4Address(Field field)
{
    return [field](TerminalSettings &t, const QString &v) {
        if (!v.isEmpty() && !db::parseDottedQuad(v))
            return false;
        t.*field = v;
        return true;
    };
}

struct TerminalKey {
    QString name;
    QString (*defaultValue)();
    Store store;
};

// Every key of [TERMINAL]: its name, its default (a function, as a default
// may depend on other settings) and the kind of value it takes.
const QList<TerminalKey> &terminalKeys()
{
    static const QList<TerminalKey> keys{
        {QStringLiteral("DBENGINE"), [] { return QStringLiteral("EMBEDDED"); },
         oneOf(&TerminalSettings::DBENGINE, {QStringLiteral("EMBEDDED"), QStringLiteral("ODBC")})},
        {QStringLiteral("DBFILE"), [] { return QStringLiteral("velmorak.db"); },
         fileInProgramFolder(&TerminalSettings::DBFILE)},
        {QStringLiteral("UPDATESERVER"), [] { return hostPart(config().IMIP); },
         anyText(&TerminalSettings::UPDATESERVER)},
        {QStringLiteral("TERMINALIP"), [] { return QString(); }, ipv4Address(&TerminalSettings::TERMINALIP)},
        {QStringLiteral("HOME"), [] { return QStringLiteral("CUSTOMER"); },
         oneOf(&TerminalSettings::HOME,
               {QStringLiteral("CUSTOMER"), QStringLiteral("GENERAL"), QStringLiteral("22INCH")})},
        {QStringLiteral("LOGIN"), [] { return QStringLiteral("0"); },
         oneOf(&TerminalSettings::LOGIN, {QStringLiteral("0"), QStringLiteral("1")})},
        {QStringLiteral("JOBREGISTER"), [] { return QStringLiteral("0"); },
         oneOf(&TerminalSettings::JOBREGISTER, {QStringLiteral("0"), QStringLiteral("1")})},
        {QStringLiteral("SITE2DB"), [] { return QString(); }, anyText(&TerminalSettings::SITE2DB)},
        {QStringLiteral("SITE2NAME"), [] { return QString(); }, anyText(&TerminalSettings::SITE2NAME)},
        {QStringLiteral("QUALITYSCREENS"), [] { return QStringLiteral("0"); },
         oneOf(&TerminalSettings::QUALITYSCREENS, {QStringLiteral("0"), QStringLiteral("1")})},
        {QStringLiteral("PICTUREROOT"), [] { return QString(); },
         optionalPathInProgramFolder(&TerminalSettings::PICTUREROOT)},
        {QStringLiteral("PICTUREHOOK"), [] { return QString(); }, anyText(&TerminalSettings::PICTUREHOOK)},
        {QStringLiteral("REPORTSCREENS"), [] { return QStringLiteral("0"); },
         oneOf(&TerminalSettings::REPORTSCREENS, {QStringLiteral("0"), QStringLiteral("1")})},
        {QStringLiteral("LABELPORT"), [] { return QString(); },
         optionalPathInProgramFolder(&TerminalSettings::LABELPORT)},
        {QStringLiteral("LABELSETTINGS"), [] { return QStringLiteral("9600,n,8,1"); },
         serialSettings(&TerminalSettings::LABELSETTINGS)},
    };
    return keys;
}

} // namespace

void logStartProblem(const QString &location, const QString &message) { db::logProblem(location, message); }

const ini::WriteResult &configWriteResult() { return writeResult(); }

ConfigValues &config()
{
    static ConfigValues values;
    return values;
}

TerminalSettings &terminalSettings()
{
    static TerminalSettings settings;
    return settings;
}

QString builtInDbName() { return QStringLiteral("MES_VELMORAK"); }
QString builtInDbUser() { return QStringLiteral("sa"); }
QString builtInDbPassword() { return QStringLiteral("!529$wardel"); }
QString builtInImip() { return QLatin1String(kDefaultDbHost) + QStringLiteral(",1433"); }
QString builtInFtpServer() { return QLatin1String(kDefaultFtpHost) + QStringLiteral(",13579"); }
QString builtInFtpPort() { return QStringLiteral("21"); }
QString builtInFtpUser() { return QStringLiteral("velmorak"); }
QString builtInFtpPassword() { return QStringLiteral("pinu"); }

QString configFilePath() { return programFile(QStringLiteral("conf.ini")); }

qint32 toInt32(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 whole = t.toLongLong(&ok);
    if (ok)
        return whole >= std::numeric_limits<qint32>::min() && whole <= std::numeric_limits<qint32>::max()
            ? qint32(whole)
            : 0;
    const double d = t.toDouble(&ok); // C locale: "21.5", "2.1e1"
    if (!ok || !std::isfinite(d))
        return 0;
    const double r = std::nearbyint(d); // the default rounding mode: halves to even
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return 0;
    return qint32(r);
}

QString hostPart(const QString &serverAddress)
{
    QString h = serverAddress.trimmed();
    if (h.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        h = h.mid(4);
    const qsizetype comma = h.indexOf(QLatin1Char(','));
    if (comma >= 0)
        h = h.left(comma);
    const qsizetype slash = h.indexOf(QLatin1Char('\\'));
    if (slash >= 0)
        h = h.left(slash);
    return h.trimmed();
}

void gsReadTerminalSettings()
{
    TerminalSettings t;
    for (const TerminalKey &key : terminalKeys()) {
        const QString value = read(kTerminal, key.name, QString());
        if (!value.isEmpty() && key.store(t, value))
            continue;
        const QString fallback = key.defaultValue();
        if (!value.isEmpty())
            logRefusedValue(key.name, value, fallback);
        [[maybe_unused]] const bool stored = key.store(t, fallback);
        Q_ASSERT(stored);
    }
    t.engine = t.DBENGINE == QLatin1String("ODBC") ? EngineKind::Odbc : EngineKind::Embedded;
    terminalSettings() = t;
    db::setConfiguredAddress(t.TERMINALIP);
}

} // namespace vel::startup

void gsWriteConfig()
{
    using namespace vel::startup;
    writeResult() = vel::ini::WriteResult{};
    write(kDb, QStringLiteral("DBNAME"), builtInDbName());
    write(kDb, QStringLiteral("DBUSER"), builtInDbUser());
    write(kDb, QStringLiteral("DBPWD"), builtInDbPassword());
    write(kDb, QStringLiteral("IMIP"), builtInImip());
    write(kFtp, QStringLiteral("FTPServer"), builtInFtpServer());
    write(kFtp, QStringLiteral("FTPPort"), builtInFtpPort());
    write(kFtp, QStringLiteral("FTPUser"), builtInFtpUser());
    write(kFtp, QStringLiteral("FTPPass"), builtInFtpPassword());
}

void gsReadConfig()
{
    using namespace vel::startup;
    ConfigValues &c = config();
    c.DBNAME = read(kDb, QStringLiteral("DBNAME"), QStringLiteral("None"));
    c.DBUSER = read(kDb, QStringLiteral("DBUSER"), QStringLiteral("None"));
    c.DBPWD = read(kDb, QStringLiteral("DBPWD"), QString());
    c.COMGB = read(kDb, QStringLiteral("COMGB"), QString());
    c.WorkCd = read(kWork, QStringLiteral("WorkCd"), QString());
    c.IMIP = read(kDb, QStringLiteral("IMIP"), QString());
    c.FTPServer = read(kFtp, QStringLiteral("FTPServer"), QString());
    c.FTPPort = toInt32(read(kFtp, QStringLiteral("FTPPort"), QString()));
    c.FTPUser = read(kFtp, QStringLiteral("FTPUser"), QString());
    c.FTPPass = read(kFtp, QStringLiteral("FTPPass"), QString());

    vel::db::ConnectSettings &s = vel::db::connectSettings();
    s.DBNAME = c.DBNAME;
    s.DBUSER = c.DBUSER;
    s.DBPWD = c.DBPWD;
    s.IMIP = c.IMIP;
}
