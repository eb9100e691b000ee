#pragma once
// The start-up version check: the installed version (first field of
// Velmorak_pnversion.txt in the program folder) against the one published on
// the update web server, and the hand-over to the updater (velmorak-update)
// when the installed one is older.

#include "startup/startup.h"

#include <QString>

namespace vel::startup {

// File and path names of the version check.
inline QString localVersionFileName() { return QStringLiteral("Velmorak_pnversion.txt"); }
inline QString remoteVersionPath() { return QStringLiteral("/Velmorak/Velmorak_pnversion.txt"); }
inline QString updaterFileName() { return QStringLiteral("velmorak-update"); }
// What the updater leaves in the program folder when an update failed: the
// published version it tried on the first line, the reason on the second.
inline QString updateFailureFileName() { return QStringLiteral("velmorak-update.failed"); }
// How long a failed update of one published version is not tried again: the
// terminal starts on its installed version meanwhile instead of handing over
// at every start. A newer published version is tried at once.
constexpr qint64 kUpdateRetrySeconds = 3600;

// The leading numeric part of a text: blanks (space, tab, line feed) are
// skipped, then an optional sign, digits, one decimal point and an exponent
// are read; reading stops at the first character that cannot continue the
// number. A text without a leading number is 0. "1.10" is 1.1, "3abc" is 3.
double leadingNumber(const QString &text);

// The first field of a version file's contents: up to the first comma or the
// end of the first line, blanks around it and enclosing double quotes removed.
QString firstField(const QByteArray &contents);

// Reading the local version file.
enum class LocalVersionStatus {
    Missing,    // no such file: the version stays empty
    Read,       // the first field was read (it may be empty text)
    Unreadable, // the file exists but holds nothing (zero length) or cannot be opened
};
struct LocalVersion {
    LocalVersionStatus status = LocalVersionStatus::Missing;
    QString text;
};
LocalVersion readLocalVersion(const QString &path);

// True when the updater must run: no installed version, or an installed
// version smaller than the published one.
bool isUpdateNeeded(const QString &localText, const QString &remoteText);

// The update web server's base URL ("http://host:port") from the
// UPDATESERVER setting ("host", "host:port" or a full "http://..." URL);
// when the setting is empty, the host part of IMIP ("host,1433") on port 80.
QString updateServerBase(const QString &updateServerSetting, const QString &imip);

// Result of one HTTP GET.
struct FetchResult {
    bool ok = false; // status 200 with a body of at most kMaxBodyBytes
    int status = 0;  // the HTTP status, 0 when no answer arrived
    QString body;
    QString error; // why not: the address and the status, time-out or refusal
};

// The most of a version file the check reads.
constexpr qint64 kMaxBodyBytes = 64 * 1024;

// One blocking HTTP GET with a time-out, run on a local event loop so the
// user-interface thread keeps serving its events (and cannot hang forever).
// Fails on any status other than 200 and on a body longer than kMaxBodyBytes.
FetchResult httpGet(const QString &url, int timeoutMs);

struct VersionCheckSettings {
    QString serverBase;    // "http://host:port"
    int timeoutMs = 10000; // the whole fetch, connection included
};

// The settings from the configuration that was read at start-up: the
// UPDATESERVER setting, or the database server's host from IMIP.
VersionCheckSettings versionCheckSettingsFromConfig(int timeoutMs);

// The version check. Continue: start-up goes on. EndAfterUpdater: the updater
// was started (not waited for) and the program must end now. End: the
// "에러" box was shown and the program must end.
StartupDecision lsVersionCheck(const VersionCheckSettings &settings);

// The updater the start-up hands over to: velmorak-update beside the
// terminal's executable (where the package installs both), else in the
// program folder; empty when there is none.
QString updaterPath();

// Starts the updater, detached, without arguments, in the program folder.
bool startUpdater();

// A failed update of `publishedVersion` recorded by the updater less than
// kUpdateRetrySeconds ago: its reason, else empty (no record, another
// version, or an old record).
QString recentUpdateFailure(const QString &publishedVersion);

} // namespace vel::startup
