#pragma once
// The system message box of the terminal (what gfMsgBox shows): the caption,
// icon, text and buttons a caller asks for, drawn touch-sized in the house
// style (the message forms' type and button size) instead of a desktop box
// with a 32-pixel-high "OK" nobody can hit with a glove. The button words
// are Qt's own, from its Korean catalogue (installQtTranslations), without
// the keyboard mnemonic a touch panel has no use for.

#include "common/messagebox.h"

#include <QDialog>
#include <QList>

class QLabel;

namespace vel::ui {

class TouchButton;

// Loads Qt's own catalogue for the system's language, else Korean (qtbase_ko
// from Qt's translations folder), into the application. Idempotent; false
// when no catalogue could be loaded (the words then stay English).
bool installQtTranslations();

// The word Qt shows on the standard button of `answer` ("확인", "예", ...
// with the Korean catalogue), mnemonic removed.
QString standardButtonText(vel::MsgAnswer answer);

class SystemMessageBox : public QDialog {
    Q_OBJECT
public:
    // Laid out at once, scaled to the display, centred on `parent` (else on
    // the display).
    explicit SystemMessageBox(const vel::MessageRequest &request, QWidget *parent = nullptr);

    const vel::MessageRequest &request() const { return m_request; }
    // The answer of the button that closed the box (or of Escape).
    vel::MsgAnswer answer() const { return m_answer; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *iconLabel() const { return m_icon; }
    QLabel *textLabel() const { return m_text; }
    // The buttons from left to right; each carries its answer in the
    // property "answer" (an int of vel::MsgAnswer).
    QList<TouchButton *> buttons() const { return m_buttons; }

    // Shows a box modally and gives its answer.
    static vel::MsgAnswer ask(const vel::MessageRequest &request, QWidget *parent = nullptr);

public slots:
    // Escape and the window manager's close take the answer of the Cancel
    // button, else of the No button, the way a desktop box does; a box with
    // only OK answers OK.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void finish(vel::MsgAnswer answer);
    bool escapeAnswer(vel::MsgAnswer &answer) const;

    vel::MessageRequest m_request;
    vel::MsgAnswer m_answer = vel::MsgAnswer::Ok;
    QLabel *m_title = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    QList<TouchButton *> m_buttons;
    bool m_finishing = false;
    double m_scale = 1.0;
};

} // namespace vel::ui
