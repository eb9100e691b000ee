#pragma once
// The countdown boxes of the general edition: five seconds to an automatic
// job start (frm_MSG_Start) or end (frm_MSG_End). Left alone the form closes
// itself on the fifth tick and sets the opening screen's lvStartPop to true;
// cancel sets it to false and closes at once.

#include "messageform.h"

class QLabel;
class QTimer;

namespace vel::dialogs {

class CountdownForm : public MessageForm {
    Q_OBJECT
public:
    QLabel *Lb_Sec = nullptr;                  // the seconds, inside the first line
    vel::ui::TouchButton *Command14 = nullptr; // cancel
    QTimer *Timer2 = nullptr;                  // 1000 ms

    // The seconds counter (4 after loading).
    qint16 counter() const { return m_counter; }
    // The message as written on load and on every tick.
    QString message() const;

public slots:
    void Timer2_Timer();
    void Command14_Click();

protected:
    CountdownForm(QWidget *parent, const QString &formName, const QString &firstLine, const QString &secondLine,
                  bool &lvStartPop);
    void showEvent(QShowEvent *event) override;

private:
    void placeSeconds();

    QString m_firstLine;
    QString m_secondLine;
    bool &m_startPop;
    qint16 m_counter = 4;
};

} // namespace vel::dialogs

class frm_MSG_Start : public vel::dialogs::CountdownForm {
    Q_OBJECT
public:
    // `lvStartPop` is the flag of the general-edition work-order screen.
    explicit frm_MSG_Start(bool &lvStartPop, QWidget *parent = nullptr);
};

class frm_MSG_End : public vel::dialogs::CountdownForm {
    Q_OBJECT
public:
    // `lvStartPop` is the flag of the general-edition production-run screen.
    explicit frm_MSG_End(bool &lvStartPop, QWidget *parent = nullptr);
};
