#pragma once
// The terminal's way of waiting for the database (see db/dbwait.h): while a
// statement waits for a lock the screens go on painting (the clock, the busy
// pointer), input is dropped, and past one second a notice over the screen
// says that the terminal is waiting for the database.

#include <QString>

namespace vel::startup {

// Installs the hook for the whole program.
void installDatabaseWaitNotice();

// The notice's text and its widget's object name.
QString databaseWaitText();
inline constexpr const char *kDatabaseWaitNoticeName = "dbWaitNotice";

} // namespace vel::startup
