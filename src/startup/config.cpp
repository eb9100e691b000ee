#include "config.h"
#include "inifile.h"

#include "common/programfolder.h"
#include "db/dbhelpers.h"

#include <QDebug>
#include <QDir>

#include <cmath>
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

void write(const QString &section, const QString &key, const QString &value)
{
    // As with the profile writer, a failed write is not examined: the read
    // that follows picks up whatever the file holds.
    ini::writePrivateProfileString(section, key, value, configFilePath());
}

} // namespace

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
    const double d = t.toDouble(&ok);   // C locale: "21.5", "2.1e1"
    if (!ok || !std::isfinite(d))
        return 0;
    const double r = std::nearbyint(d);  // the default rounding mode: halves to even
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
    TerminalSettings &t = terminalSettings();
    const QString engine = read(kTerminal, QStringLiteral("DBENGINE"), QStringLiteral("EMBEDDED")).toUpper();
    if (engine == QLatin1String("ODBC")) {
        t.engine = EngineKind::Odbc;
    } else {
        if (engine != QLatin1String("EMBEDDED"))
            qWarning().noquote() << "conf.ini: unknown DBENGINE" << engine << "- using the embedded database";
        t.engine = EngineKind::Embedded;
    }
    t.DBENGINE = t.engine == EngineKind::Odbc ? QStringLiteral("ODBC") : QStringLiteral("EMBEDDED");

    QString file = read(kTerminal, QStringLiteral("DBFILE"), QString());
    if (file.isEmpty())
        file = QStringLiteral("velmorak.db");
    t.DBFILE = QDir::cleanPath(QDir(programFolder()).absoluteFilePath(file));

    QString server = read(kTerminal, QStringLiteral("UPDATESERVER"), QString());
    if (server.isEmpty())
        server = hostPart(config().IMIP);
    t.UPDATESERVER = server;
}

} // namespace vel::startup

void gsWriteConfig()
{
    using namespace vel::startup;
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
