#pragma once
// The time dialogs of the production-run screen: a ten-key pad that types a
// time of day as "HH:MM" (the colon comes by itself after the second digit)
// into one large display, with backspace, save and close.
//
//   frm_S_starttime  "시작시간"  -> the run screen's lblStTime
//   frm_S_endtime    "종료시간"  -> the run screen's lblEdTime
//   frm_S_Usertime   "시간설정"  -> the run screen's lvUserTime (a worker's
//                                   "종료시간" cell)
//
// Only a valid time ever reaches the run screen: exactly two hour digits
// 00-23, a colon and two minute digits 00-59. A wrong entry is answered with
// the dialog's message and the target keeps what it held; the dialog stays
// open for a new entry.

#include "entryform.h"

class QFrame;
class QLabel;

namespace vel::ui {
class TouchButtonArray;
}

namespace vel::dialogs {

// True for exactly "HH:MM" with hours 00-23 and minutes 00-59.
bool gfTimeCheck(const QString &text);

class TimeEntryForm : public EntryForm {
    Q_OBJECT
public:
    QLabel *lblTitle = nullptr;
    QFrame *Frame1 = nullptr;                    // white frame behind the display
    QLabel *display = nullptr;                   // lblStarttime / lblEndtime
    QLabel *lblHint = nullptr;                   // "HH:MM" in grey while empty
    vel::ui::TouchButtonArray *cmdNum = nullptr; // digit keys 0..9, by index
    vel::ui::TouchButton *cmdBackSpace = nullptr;
    vel::ui::TouchButton *cmdBlank = nullptr; // the key beside 0, without action

    QString text() const;

public slots:
    void cmdNum_Click(int index);
    void cmdBackSpace_Click();
    virtual void cmdSave_Click() = 0;
    virtual void Command14_Click();

protected:
    TimeEntryForm(QWidget *parent, const QString &formName, const QString &title, const QString &displayName);

    void setText(const QString &text);
    // Called after a digit made the text five characters long.
    virtual void fifthDigitTyped() {}
};

} // namespace vel::dialogs

// Start time: a valid entry replaces the run screen's lblStTime.
class frm_S_starttime : public vel::dialogs::TimeEntryForm {
    Q_OBJECT
public:
    frm_S_starttime(const vel::dialogs::RunScreenContext &screen, QWidget *parent = nullptr);
    QLabel *lblStarttime = nullptr;

    // Shows the dialog for a loaded job; true when a time was handed over.
    static bool open(const vel::dialogs::RunScreenContext &screen);

public slots:
    void cmdSave_Click() override;

private:
    // True when the display is not a valid time (the message was shown).
    bool lsTimeCheck();
    vel::dialogs::RunScreenContext m_screen;
};

// End time: a valid entry replaces the run screen's lblEdTime.
class frm_S_endtime : public vel::dialogs::TimeEntryForm {
    Q_OBJECT
public:
    frm_S_endtime(const vel::dialogs::RunScreenContext &screen, QWidget *parent = nullptr);
    QLabel *lblEndtime = nullptr;

    static bool open(const vel::dialogs::RunScreenContext &screen);

public slots:
    void cmdSave_Click() override;

private:
    bool lsTimeCheck();
    vel::dialogs::RunScreenContext m_screen;
};

// A worker's end time. The run screen writes lvUserTime into the worker's
// "종료시간" cell only when the dialog was saved (open() is true, exec()
// gives Accepted): a save hands over a valid time, or empty text to clear
// the cell. The dialog empties lvUserTime when it opens, so a closed dialog
// never leaves an earlier time behind.
class frm_S_Usertime : public vel::dialogs::TimeEntryForm {
    Q_OBJECT
public:
    frm_S_Usertime(const vel::dialogs::RunScreenContext &screen, QWidget *parent = nullptr);
    QLabel *lblEndtime = nullptr;

    static bool open(const vel::dialogs::RunScreenContext &screen);

public slots:
    void cmdSave_Click() override;
    void Command14_Click() override;

protected:
    void fifthDigitTyped() override;

private:
    void refuse();
    vel::dialogs::RunScreenContext m_screen;
};
