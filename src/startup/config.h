#pragma once
// conf.ini in the program folder.
//
// gsWriteConfig writes the built-in values of eight keys at every start, and
// gsReadConfig then reads every setting back, so the program always runs with
// the built-in DB_SETTING and FTP_SETTING values; a hand edit of those keys is
// overwritten at the next start. The server addresses are therefore host
// names (kDefaultDbHost, kDefaultFtpHost) that each site points at its own
// servers through its resolver (/etc/hosts or DNS).
//
// The [TERMINAL] section holds the terminal's own settings. Nothing in the
// program writes them, so a site sets them once and they survive restarts;
// gsReadTerminalSettings is their one reader.

#include "inifile.h"

#include <QString>

namespace vel::startup {

// Program-wide settings, filled once per start by gsReadConfig.
struct ConfigValues {
    QString DBNAME;
    QString DBUSER;
    QString DBPWD;
    QString COMGB;
    QString WorkCd;
    QString IMIP;
    QString FTPServer;
    qint32 FTPPort = 0;
    QString FTPUser;
    QString FTPPass;
};
ConfigValues &config();

// The built-in values gsWriteConfig writes.
inline constexpr const char *kDefaultDbHost = "velmorak-db";
inline constexpr const char *kDefaultFtpHost = "velmorak-ftp";
QString builtInDbName(); // "MES_VELMORAK"
QString builtInDbUser(); // "sa"
QString builtInDbPassword();
QString builtInImip();      // kDefaultDbHost + ",1433"
QString builtInFtpServer(); // kDefaultFtpHost + ",13579"
QString builtInFtpPort();   // "21"
QString builtInFtpUser();
QString builtInFtpPassword();

// The file both functions use: programFile("conf.ini").
QString configFilePath();

// The first failed write of the last gsWriteConfig (a read-only file is not
// one: it is left as it is on purpose); failure None when all went well.
const ini::WriteResult &configWriteResult();

// A line in the month's error log about a start-up file (conf.ini, the
// database file), written straight to the log: the database is not open, or
// not to be trusted, when these are found.
void logStartProblem(const QString &location, const QString &message);

// FTPPort's conversion: a whole number (blanks and a sign allowed) or a
// decimal rounded to the nearest whole number (halves to even); anything
// else, an empty text and values outside 32 bits give 0.
qint32 toInt32(const QString &text);

// [TERMINAL] settings, one field per key, filled by gsReadTerminalSettings.
// A new key is a field here and its row in the key table of config.cpp (name,
// default, and the kind of value it takes), plus its row in the README.
enum class EngineKind { Embedded, Odbc };
struct TerminalSettings {
    EngineKind engine = EngineKind::Embedded; // from DBENGINE
    QString DBENGINE;                         // "EMBEDDED" (default) or "ODBC", in capitals
    QString DBFILE;                           // the embedded database file, absolute
    QString UPDATESERVER;                     // update web server, host[:port]
    QString TERMINALIP;                       // the terminal's own address (dotted IPv4); empty: the resolver's
    QString HOME;                             // "CUSTOMER" (default), "GENERAL" or "22INCH": the home screen
    QString LOGIN;                            // "1": the log-in form before the home screen; "0" (default)
    QString JOBREGISTER;                      // "1": "작업등록" shown on the 22-inch screen; "0" (default)
    QString SITE2DB;                          // the second site's database for the site choice; empty: none
    QString SITE2NAME;                        // the second site's caption on the site choice
    QString QUALITYSCREENS;                   // "1": self-inspection and moulding sheet on the run screens; "0" (default)
    QString PICTUREROOT;                      // folder where the picture share is mounted, absolute; empty: no pictures
    QString PICTUREHOOK;                      // program and arguments run before a picture is read; empty: none
    QString REPORTSCREENS;                    // "1": the report tabs on the home screen's top bar; "0" (default)
    QString LABELPORT;                        // serial device of the label printer, absolute; empty: no labels
    QString LABELSETTINGS;                    // the label port's "speed,parity,bits,stop", e.g. "9600,n,8,1"

    bool logIn() const { return LOGIN == QLatin1String("1"); }
    bool jobRegister() const { return JOBREGISTER == QLatin1String("1"); }
    bool qualityScreens() const { return QUALITYSCREENS == QLatin1String("1"); }
    bool reportScreens() const { return REPORTSCREENS == QLatin1String("1"); }
};
TerminalSettings &terminalSettings();

// The host part of a server address with port: "host,1433" -> "host";
// "tcp:host\\INSTANCE,1433" -> "host".
QString hostPart(const QString &serverAddress);

// Reads every key of [TERMINAL] from conf.ini into terminalSettings(), and
// TERMINALIP into the address gfGetLocalIP answers. Uses IMIP as read by
// gsReadConfig for the UPDATESERVER default. A key that is missing or empty
// gets its default; a value the key does not take gets the default as well,
// and a line in the month's error log names the key and the value (no
// message: the database is not open yet, and the terminal runs on).
void gsReadTerminalSettings();

} // namespace vel::startup

// Writes DBNAME, DBUSER, DBPWD, IMIP (DB_SETTING), FTPServer, FTPPort,
// FTPUser, FTPPass (FTP_SETTING), in this order, with their built-in values.
void gsWriteConfig();
// Reads DBNAME, DBUSER, DBPWD, COMGB, WorkCd, IMIP, FTPServer, FTPPort,
// FTPUser, FTPPass, in this order, into config(), and DBNAME, DBUSER, DBPWD
// and IMIP into the database connection settings.
void gsReadConfig();
