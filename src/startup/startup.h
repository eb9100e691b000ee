#pragma once
// The start-up sequence as separate steps. Each step returns what the
// program must do next instead of ending the program itself, so the entry
// point (and a test) decides how to end. The steps show their own messages
// through the system message box seam.
//
// Order: guardSingleInstance, loadConfiguration, lsVersionCheck (these three
// at load), then, one second after the start-up window appeared,
// connectDatabase; then the home screen.

#include <QString>

namespace vel::startup {

class SingleInstanceGuard;

enum class StartupDecision {
    Continue,        // go on with the next step
    End,             // end the program (the user has been told why)
    EndAfterUpdater, // the updater was started: end the program at once
};

// The process exit code that goes with an ending decision: 1 for a failed
// start; for the hand-over to the updater 75 (EX_TEMPFAIL), not 0, so that
// the kiosk service tells it from the operator's own end and starts the
// terminal again once the updater has ended.
constexpr int kUpdaterHandOverExitCode = 75;
int exitCodeFor(StartupDecision decision);

// The box every failed start-up step ends with.
QString serverFailureText();
void showServerFailure();
// The same box with a line saying what failed before its last line.
void showServerFailure(const QString &detail);

// conf.ini cannot be read as a profile file: which file, which line, why.
QString configUnreadableText(const QString &file, int line, const QString &reason);
// A write of conf.ini ran out of disk space; the old file is kept.
QString diskFullText(const QString &file);

// Texts of the start-up window.
inline QString productLineText() { return QStringLiteral("Quor 생산정보화 시스템"); }
inline QString connectingText() { return QStringLiteral("DataBase에 연결중입니다. 잠시 기다려 주십시요."); }

// 1. Only one copy per program folder: when another copy holds the lock,
// "이미 실행중입니다." (notice, information icon) and End.
StartupDecision guardSingleInstance(SingleInstanceGuard &guard);

// 2. A conf.ini that cannot be read ends the start with a box naming the file
// and the line. gsWriteConfig (a full disk: the old file is kept, a log line
// and a box, and the start goes on), then gsReadConfig; then the terminal's
// own settings ([TERMINAL]) and, from them, the engine every later
// connection opens.
StartupDecision loadConfiguration();

// 4. (after the one-second timer) gfDBConnect; when it fails, the "에러" box
// and End. Then the server-time query; its failure is reported by the error
// handler and the start-up goes on.
StartupDecision connectDatabase();

// The two lines of the server-time query, as sent.
QString serverTimeQuery();

} // namespace vel::startup
