#pragma once
// What the four on-screen keypads share: the display Text2 across the top,
// large keys below it, and the answer KEYPAD_no that outlives the form
// (empty text after a cancel). Each keypad class has its own KEYPAD_no.

#include "ui/modalform.h"
#include "ui/touchbutton.h"

class QLabel;
class QLineEdit;

namespace vel::dialogs {

class KeypadForm : public vel::ui::ModalForm {
    Q_OBJECT
public:
    QLineEdit *Text2 = nullptr;                // the display
    vel::ui::TouchButton *Command13 = nullptr; // confirm
    vel::ui::TouchButton *Command14 = nullptr; // cancel

    QLabel *lblTitle = nullptr; // what the entry is for

    // The text on the display.
    QString display() const;

    // The caption of the box being edited, shown above the display.
    void setTitle(const QString &title);
    // Moves the keypad beside the box it edits (right of it, else left),
    // else below or above it, never over it and never off the display;
    // without a box it stays centred.
    void placeBeside(const QWidget *box);
    // Lets confirm close the keypad on an empty display too, for a value the
    // operator may empty: the caller then tells confirm from cancel by the
    // result of exec() (Accepted or Rejected), as both leave KEYPAD_no empty.
    void setEmptyConfirms(bool confirms) { m_emptyConfirms = confirms; }

public slots:
    // Confirm: a non-empty display becomes the answer and the keypad closes;
    // on an empty display nothing happens, unless empty answers are taken
    // (setEmptyConfirms).
    void Command13_Click();
    // Cancel: the answer becomes empty text and the keypad closes.
    void Command14_Click();

protected:
    KeypadForm(QWidget *parent, const QString &formName, QSize designSize, const QColor &background, QString &keypadNo,
               const QRect &displayRect);

    enum class KeyKind { Digit, Letter, Function, Confirm, Cancel, Result, Blank };
    vel::ui::TouchButton *addKey(const QString &objectName, const QString &caption, const QRect &rect, KeyKind kind,
                                 vel::ui::TouchButton::Glyph glyph = vel::ui::TouchButton::Glyph::None);
    // The confirm and cancel keys (Command13, Command14) with their actions.
    void addConfirmCancel(const QRect &confirmRect, const QRect &cancelRect);
    // The title band (lblTitle) at `rect`, empty until setTitle.
    void addTitle(const QRect &rect);
    void setDisplay(const QString &text);
    void appendToDisplay(const QString &text);
    // Scales to the display and centres the keypad on the home screen.
    void loadCentred();

    QString &m_keypadNo;
    bool m_emptyConfirms = false;
};

} // namespace vel::dialogs
