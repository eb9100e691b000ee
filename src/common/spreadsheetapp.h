#pragma once
// The one seam for the spreadsheet application that shows and prints the
// files the grids export. The program asks through spreadsheetApp(); the
// default is LibreOffice Calc (an optional part of a terminal: without it the
// requests fail with a reason that names what is missing), tests install an
// implementation that records the requests.

#include <QString>

namespace vel {

class SpreadsheetApp {
public:
    virtual ~SpreadsheetApp() = default;
    // The default printer's name; empty when the system has none.
    virtual QString defaultPrinter() = 0;
    // Opens `file` for the user in a window of its own (not waited for).
    virtual bool show(const QString &file, QString &reason) = 0;
    // Prints `file` on the default printer and waits until it is handed over.
    virtual bool print(const QString &file, QString &reason) = 0;
};

// Installs `app` (not owned); nullptr restores LibreOffice.
void setSpreadsheetApp(SpreadsheetApp *app);
SpreadsheetApp &spreadsheetApp();

// LibreOffice Calc through its command line: shown detached, printed
// headless with a profile of its own (an open Calc window would otherwise
// take the job over); a print that has not finished within the time-out is
// stopped and reported.
class LibreOfficeApp : public SpreadsheetApp {
public:
    QString defaultPrinter() override;
    bool show(const QString &file, QString &reason) override;
    bool print(const QString &file, QString &reason) override;

    // The soffice program; empty when LibreOffice is not installed.
    static QString program();
    int printTimeoutMs = 60000;
};

} // namespace vel
