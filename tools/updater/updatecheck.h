#pragma once
// The checks of velmorak-update, each a step that either passes or names why
// the update stops. The package is trusted only after its detached signature
// verifies against the release key the installed package brought; every
// other check reads the verified file.

#include <QString>
#include <QStringList>

namespace vel::update {

// Where the installed package keeps what the updater trusts and runs.
inline QString releaseKeyring() { return QStringLiteral("/usr/share/velmorak/release-key.gpg"); }
inline QString installHelper() { return QStringLiteral("/usr/lib/velmorak/velmorak-install-helper"); }
inline QString packageName() { return QStringLiteral("velmorak"); }

// The most a download may hold: a package (the terminal is a few MB) and a
// detached signature.
constexpr qint64 kMaxPackageBytes = 256LL * 1024 * 1024;
constexpr qint64 kMaxSignatureBytes = 64 * 1024;

// A program's outcome: exit code (-1: did not start or did not end) and
// what it wrote, both channels.
struct ProgramRun {
    int exitCode = -1;
    QString output;
};
ProgramRun runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000);

// A published version as the package names it: digits and single points
// ("1.1", "2.05"), at most 32 characters; anything else is refused before it
// goes into a file name or an address.
bool isVersionText(const QString &text);

// `candidate` newer than `installed` both by Debian's order and by the
// start-up's leading-number rule; empty when it is, else why not.
QString newerCheck(const QString &candidate, const QString &installed);

// Downloads `url` into `file` (created), at most `maxBytes`, giving up when
// nothing arrives for `idleMs`. Empty when the whole body (status 200) was
// written, else why not (the status, the size, the time-out).
QString download(const QString &url, const QString &file, qint64 maxBytes, int idleMs = 30000);

// gpgv on `signature` over `file` against `keyring`; empty when it verifies.
QString verifySignature(const QString &file, const QString &signature, const QString &keyring);

// dpkg-deb --info, then the package name, the announced version and the
// machine's architecture in the package's control fields; empty when all
// match.
QString checkPackageFields(const QString &file, const QString &version, const QString &architecture);

// The installed version of the terminal's package, empty when none.
QString installedVersion();

} // namespace vel::update
