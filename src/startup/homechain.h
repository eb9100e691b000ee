#pragma once
// The windows that follow the database connection, chosen by the terminal's
// [TERMINAL] keys:
//
//   LOGIN=1                                 the log-in form first
//   HOME=GENERAL, SITE2DB set, DBENGINE=ODBC the site choice next: "본 사" keeps
//                                           DBNAME, the second site's label
//                                           connects to SITE2DB for this run
//                                           (conf.ini is not changed)
//   HOME=CUSTOMER | GENERAL | 22INCH        then the home screen
//
// Without keys the home screen comes straight after the connection. Each
// window shows the next one before it goes, so the program never stands
// without a window (it ends on its last one).

class QWidget;

namespace vel::startup {

// The first window after the connection (FrmSplash's home loader): already
// loaded, shown by the caller.
QWidget *openFirstWindow();

// The home screen HOME names, loaded (not shown).
QWidget *homeScreenForm();

// Whether the site choice comes between the log-in and the home screen.
bool siteChoiceWanted();

} // namespace vel::startup
