#pragma once
// The log-in form: employee code and password, checked against B_EMPLOYEE
// (or the master code in both boxes), three attempts. On success the
// operator's code becomes gUserID and the next window opens; the third
// failure ends the program.
//
// A touch on a box opens the letters-and-digits keypad; a keyboard works too
// (Latin letters only). Enter anywhere is "OK", but only a real press: a key
// held down repeats, and the repeats must not use up the attempts.

#include "login/membercheck.h"
#include "ui/touchscreen.h"

#include <functional>

class QLabel;
class QPainter;

namespace vel::ui {
class FlatEdit;
class TouchButton;
} // namespace vel::ui

namespace vel::login {
// The log-in windows' background: a steel-blue ground with a faint grid,
// drawn for a window of `size` (laid out at the design size).
void paintBackdrop(QPainter &p, const QSize &size);
} // namespace vel::login

class FrmLogIn : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    explicit FrmLogIn(QWidget *parent = nullptr);

    vel::ui::FlatEdit *txt_member_code = nullptr; // employee code, at most 10 characters
    vel::ui::FlatEdit *txt_member_pass = nullptr; // password, at most 8, shown as '*'
    vel::ui::TouchButton *btn_ok = nullptr;       // log in
    vel::ui::TouchButton *btn_exit = nullptr;     // end the program
    QLabel *Label1 = nullptr;                     // "VERSION 1.0"
    QLabel *lblMemberCode = nullptr;              // caption of the code box
    QLabel *lblMemberPass = nullptr;              // caption of the password box

    // Opens the window that follows the log-in; called after gUserID is set
    // and before this form unloads. Unset: the work-order screen opens.
    std::function<void()> onLoggedIn;

    // The attempt the next failure is counted as (1, 2, 3).
    int attemptCounter() const { return m_attempts.counter(); }

public slots:
    void btn_ok_Click();
    void btn_exit_Click();
    void txt_member_code_Click();
    void txt_member_pass_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Enter (not a repeat) runs btn_ok_Click; true when the key was taken.
    bool enterPressed(QKeyEvent *event);
    // The keypad beside `box`; a confirmed entry becomes its text.
    void askKeypad(vel::ui::FlatEdit *box);

    vel::login::LogInAttempts m_attempts;
    QPixmap m_picture; // the product picture at its scaled size
};
