/*
 * Builds the time dialogs of the run screen. TimeEntryForm lays out a title, a framed display with
 * a grey "HH:MM" hint, a ten-key block, backspace, save and close. cmdNum_Click grows the text
 * towards "HH:MM" and puts the colon in by itself. Each subclass's cmdSave_Click validates the
 * text with gfTimeCheck and writes it to its field of the RunScreenContext copy before closing as
 * Accepted. An empty display closes start and end as Rejected, while frm_S_Usertime hands the
 * empty text over. frm_S_Usertime also uses the fifthDigitTyped hook to check a time as soon as it
 * is complete.
 */
#include "timeentryform.h"

#include "common/apptitle.h"
#include "common/messagebox.h"
#include "ui/housestyle.h"

#include <QFrame>
#include <QLabel>

namespace vel::dialogs {

using vel::ui::TouchButton;

namespace {

// Layout at design size: title, display, a 3 x 4 block of keys
// (1 2 3 / 4 5 6 / 7 8 9 / blank 0 backspace), save and close below.
constexpr int kMargin = 16;
constexpr int kGap = 12;
constexpr int kKeyW = 150;
constexpr int kKeyH = 104;
constexpr int kTitleH = 60;
constexpr int kDisplayTop = kMargin + kTitleH + 8;
constexpr int kDisplayH = 112;
constexpr int kKeysTop = kDisplayTop + kDisplayH + kMargin;
// Worked out: the display starts at y 84, the keys at 212 and the save and close row at 680, so
// the form is 506 wide and 808 high.
constexpr int kWidth = 2 * kMargin + 3 * kKeyW + 2 * kGap;
constexpr int kButtonsTop = kKeysTop + 4 * (kKeyH + kGap) + 4;
constexpr int kButtonH = 112;
constexpr int kHeight = kButtonsTop + kButtonH + kMargin;

QRect key(int row, int column)
{
    // Rows and columns step by a key plus a gap. For example, key(1, 2) is at x 16 + 2 * 162 = 340
    // and y 212 + 116 = 328.
    return QRect(kMargin + column * (kKeyW + kGap), kKeysTop + row * (kKeyH + kGap), kKeyW, kKeyH);
}

// Digits 1 to 9 fill rows 0 to 2 from left to right (5 goes to key(1, 1), 9 to key(2, 2)). 0 takes
// the middle of the bottom row.
QRect digitKey(int d) { return d == 0 ? key(3, 1) : key((d - 1) / 3, (d - 1) % 3); }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

int twoDigits(const QString &text, int at)
{
    // Both characters must already be digits, which gfTimeCheck tests first. For example, "23"
    // gives 2 * 10 + 3 = 23.
    return (text.at(at).unicode() - '0') * 10 + (text.at(at + 1).unicode() - '0');
}

} // namespace

bool gfTimeCheck(const QString &text)
{
    // Length and colon are tested before any digit: "7:30" (four characters) fails here.
    if (text.size() != 5 || text.at(2) != QLatin1Char(':'))
        return false;
    for (int i : {0, 1, 3, 4})
        if (!isDigit(text.at(i)))
            return false;
    // Each field has its own range: "24:00" and "12:60" fail, while "00:00" and "23:59" pass.
    return twoDigits(text, 0) <= 23 && twoDigits(text, 3) <= 59;
}

TimeEntryForm::TimeEntryForm(QWidget *parent, const QString &formName, const QString &title, const QString &displayName)
    : EntryForm(parent, formName, QSize(kWidth, kHeight), QColor(19, 150, 227))
{
    lblTitle =
        addCaption(QStringLiteral("lblTitle"), title, QRect(kMargin, kMargin, kWidth - 2 * kMargin, kTitleH), 26);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(kMargin, kDisplayTop, kWidth - 2 * kMargin, kDisplayH);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setLineWidth(3);
    Frame1->setAutoFillBackground(true);
    // The frame takes the system's window background (white on a panel).
    QPalette framePal = Frame1->palette();
    framePal.setColor(QPalette::Window, framePal.color(QPalette::Base));
    framePal.setColor(QPalette::WindowText, QColor(48, 58, 72));
    Frame1->setPalette(framePal);

    display = new QLabel(this);
    display->setObjectName(displayName);
    display->setGeometry(kMargin + 6, kDisplayTop + 6, kWidth - 2 * kMargin - 12, kDisplayH - 12);
    display->setAlignment(Qt::AlignCenter);
    display->setFont(vel::ui::houseFont(48, true));
    QPalette displayPal = display->palette();
    displayPal.setColor(QPalette::WindowText, Qt::black);
    display->setPalette(displayPal);

    // The form of the entry, in grey, while nothing is typed.
    lblHint = new QLabel(QStringLiteral("HH:MM"), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    // The hint takes the display's rectangle and font, so it stands exactly where typed text will
    // appear.
    lblHint->setGeometry(display->geometry());
    lblHint->setAlignment(Qt::AlignCenter);
    lblHint->setFont(vel::ui::houseFont(48, true));
    QPalette hintPal = lblHint->palette();
    hintPal.setColor(QPalette::WindowText, QColor(170, 176, 186));
    lblHint->setPalette(hintPal);
    // Lowering the hint and then the frame leaves the frame at the bottom, the hint above it, and
    // the display above both.
    lblHint->lower();
    Frame1->lower();

    cmdNum = new vel::ui::TouchButtonArray(this);
    for (int d = 0; d <= 9; ++d) {
        auto *b = new TouchButton(QString::number(d), this);
        b->setObjectName(QStringLiteral("cmdNum(%1)").arg(d));
        b->setGeometry(digitKey(d));
        b->setBackColor(vel::ui::colors::key());
        b->setFont(vel::ui::houseFont(32, true));
        b->setAutoRepeat(false);
        // Each key is registered under its own digit, so cmdNum_Click receives the digit itself as
        // its index.
        cmdNum->add(b, d);
    }
    connect(cmdNum, &vel::ui::TouchButtonArray::clicked, this, &TimeEntryForm::cmdNum_Click);

    cmdBlank = new TouchButton(QString(), this);
    cmdBlank->setObjectName(QStringLiteral("cmdBlank"));
    cmdBlank->setGeometry(key(3, 0));
    // A place in the block without a function: left empty.
    cmdBlank->setEnabled(false);
    cmdBlank->hide();

    cmdBackSpace = new TouchButton(QStringLiteral("한칸지움"), this);
    cmdBackSpace->setObjectName(QStringLiteral("cmdBackSpace"));
    cmdBackSpace->setGeometry(key(3, 2));
    cmdBackSpace->setBackColor(QColor(255, 196, 64));
    cmdBackSpace->setGlyph(TouchButton::Glyph::Backspace);
    cmdBackSpace->setFont(vel::ui::houseFont(16, true));
    cmdBackSpace->setAutoRepeat(false);
    connect(cmdBackSpace, &QAbstractButton::clicked, this, &TimeEntryForm::cmdBackSpace_Click);

    // (506 - 32 - 12) / 2 = 231, so save and close share one row, a gap apart.
    const int buttonW = (kWidth - 2 * kMargin - kGap) / 2;
    addSaveClose(QRect(kMargin, kButtonsTop, buttonW, kButtonH),
                 QRect(kMargin + buttonW + kGap, kButtonsTop, buttonW, kButtonH));
    // The slots are named through the base class, but cmdSave_Click is pure virtual and
    // Command14_Click is virtual, so a click reaches the subclass's override.
    connect(cmdSave, &QAbstractButton::clicked, this, &TimeEntryForm::cmdSave_Click);
    connect(Command14, &QAbstractButton::clicked, this, &TimeEntryForm::Command14_Click);
}

QString TimeEntryForm::text() const { return display->text(); }

void TimeEntryForm::setText(const QString &text)
{
    display->setText(text);
    // The grey hint shows only while the display is empty.
    lblHint->setVisible(text.isEmpty());
}

void TimeEntryForm::cmdNum_Click(int index)
{
    if (index < 0 || index > 9)
        return;
    const QString t = text();
    const QString digit = QString::number(index);
    // The length decides the step. "" becomes "1" and then "12"; the third digit brings its colon
    // ("12:3"), and the fourth ends at "12:34". At five characters, further digits are ignored.
    switch (t.size()) {
    case 0:
    case 1:
    case 3: setText(t + digit); break;
    case 2: setText(t + QLatin1Char(':') + digit); break;
    case 4:
        setText(t + digit);
        // The hook runs only after the last digit, so a subclass can check a complete time at
        // once.
        fifthDigitTyped();
        break;
    default: break; // a complete time takes no further digit
    }
}

void TimeEntryForm::cmdBackSpace_Click()
{
    const QString t = text();
    // Backspace removes one character, the colon included: "12:3" becomes "12:" and then "12", and
    // the next digit brings a new colon. Empty text is left as it is.
    if (t.size() >= 1 && t.size() <= 5)
        setText(t.left(t.size() - 1));
}

void TimeEntryForm::Command14_Click() { unloadForm(QDialog::Rejected); }

} // namespace vel::dialogs

using vel::dialogs::RunScreenContext;

namespace {

void inputError(const QString &message)
{
    // Shows a critical box with one OK button under its own caption, not the application title.
    vel::gfMsgBox(message, vel::MsgButtons::Ok, vel::MsgIcon::Critical, QStringLiteral("입력오류"));
}

} // namespace

// ---- frm_S_starttime -----------------------------------------------------

frm_S_starttime::frm_S_starttime(const RunScreenContext &screen, QWidget *parent)
    : TimeEntryForm(parent ? parent : screen.screen, QStringLiteral("frm_S_starttime"), QStringLiteral("시작시간"),
                    QStringLiteral("lblStarttime"))
    , m_screen(screen)
{
    // The subclass keeps its own name for the display the base created.
    lblStarttime = display;
    loadCentred();
}

bool frm_S_starttime::open(const RunScreenContext &screen)
{
    // When the run screen has no job loaded, nothing is shown and the result is false.
    return vel::dialogs::execForLoadedJob<frm_S_starttime>(screen);
}

bool frm_S_starttime::lsTimeCheck()
{
    // A valid time returns false. Otherwise the message is shown and the display is cleared, so
    // the whole time is typed again.
    if (vel::dialogs::gfTimeCheck(text()))
        return false;
    inputError(QStringLiteral("시작시간이 잘못 입력되었습니다."));
    setText(QString());
    return true;
}

void frm_S_starttime::cmdSave_Click()
{
    // Nothing typed: the start time stays as it is.
    if (text().isEmpty()) {
        unloadForm(QDialog::Rejected);
        return;
    }
    if (lsTimeCheck())
        return; // the start time is kept; a new entry can be typed
    // Only a time that passed gfTimeCheck reaches lblStTime. A null label is skipped by
    // setCaption.
    RunScreenContext::setCaption(m_screen.lblStTime, text());
    unloadForm(QDialog::Accepted);
}

// ---- frm_S_endtime -------------------------------------------------------

frm_S_endtime::frm_S_endtime(const RunScreenContext &screen, QWidget *parent)
    : TimeEntryForm(parent ? parent : screen.screen, QStringLiteral("frm_S_endtime"), QStringLiteral("종료시간"),
                    QStringLiteral("lblEndtime"))
    , m_screen(screen)
{
    lblEndtime = display;
    loadCentred();
}

bool frm_S_endtime::open(const RunScreenContext &screen)
{
    return vel::dialogs::execForLoadedJob<frm_S_endtime>(screen);
}

bool frm_S_endtime::lsTimeCheck()
{
    if (vel::dialogs::gfTimeCheck(text()))
        return false;
    // The wrong text stays on the display to be corrected with backspace.
    inputError(QStringLiteral("종료시간이 잘못 입력되었습니다."));
    return true;
}

void frm_S_endtime::cmdSave_Click()
{
    if (text().isEmpty()) {
        unloadForm(QDialog::Rejected);
        return;
    }
    if (lsTimeCheck())
        return; // the end time is kept
    // The end time is written only after the check above has passed.
    RunScreenContext::setCaption(m_screen.lblEdTime, text());
    unloadForm(QDialog::Accepted);
}

// ---- frm_S_Usertime ------------------------------------------------------

frm_S_Usertime::frm_S_Usertime(const RunScreenContext &screen, QWidget *parent)
    : TimeEntryForm(parent ? parent : screen.screen, QStringLiteral("frm_S_Usertime"), QStringLiteral("시간설정"),
                    QStringLiteral("lblEndtime"))
    , m_screen(screen)
{
    lblEndtime = display;
    // No time from an earlier showing may outlive this one.
    if (m_screen.lvUserTime)
        m_screen.lvUserTime->clear();
    loadCentred();
}

bool frm_S_Usertime::open(const RunScreenContext &screen)
{
    // Unlike the start and end dialogs, this one is shown without the loaded-job check.
    frm_S_Usertime form(screen);
    return form.exec() == QDialog::Accepted;
}

void frm_S_Usertime::refuse()
{
    vel::gfMsgBox(QStringLiteral("시간입력이 잘못됐습니다."), vel::MsgButtons::Ok, vel::MsgIcon::Critical,
                  vel::appTitle());
    // The display is cleared after the message, so the operator types the whole time again.
    setText(QString());
}

void frm_S_Usertime::fifthDigitTyped()
{
    // The check runs as soon as the fifth character is typed, so "25:00" is refused and cleared
    // before save is pressed.
    if (!vel::dialogs::gfTimeCheck(text()))
        refuse();
}

void frm_S_Usertime::cmdSave_Click()
{
    // Empty text is handed over as it is: it clears a time typed into the
    // cell before. Anything else must be a complete, valid time.
    if (!text().isEmpty() && !vel::dialogs::gfTimeCheck(text())) {
        refuse();
        return;
    }
    // A null lvUserTime is skipped, and the dialog still closes as saved.
    if (m_screen.lvUserTime)
        *m_screen.lvUserTime = text();
    unloadForm(QDialog::Accepted);
}

void frm_S_Usertime::Command14_Click()
{
    // Cancel empties lvUserTime as the constructor does, so the run screen finds no time after a
    // close.
    if (m_screen.lvUserTime)
        m_screen.lvUserTime->clear();
    unloadForm(QDialog::Rejected);
}
