#pragma once
// The numeric keypads: frmKey2 (digits, clear, backspace) for quantities,
// worker counts and minutes, and frmKey2_jaju (digits, decimal point and the
// results "OK" and "NG") for the quality records.

#include "keypadform.h"

#include <optional>

class frmKey2 : public vel::dialogs::KeypadForm {
    Q_OBJECT
public:
    explicit frmKey2(QWidget *parent = nullptr);

    // The confirmed entry as typed; empty text after a cancel.
    static inline QString KEYPAD_no;

    // Shows the keypad and returns KEYPAD_no. `title` is the caption of the
    // box the entry is for; the keypad stands beside `box` (else below or
    // above it, else centred).
    static QString ask(QWidget *parent = nullptr, const QString &title = QString(), QWidget *box = nullptr);

public slots:
    void digitClicked(int digit);
    void cmdCrea_Click();
    void cmdBackSpace_Click();
};

class frmKey2_jaju : public vel::dialogs::KeypadForm {
    Q_OBJECT
public:
    explicit frmKey2_jaju(QWidget *parent = nullptr);

    static inline QString KEYPAD_no;

    static QString ask(QWidget *parent = nullptr, const QString &title = QString(), QWidget *box = nullptr);
    // The same for a value the operator may also empty: confirming an empty
    // display answers the empty text. Nothing when the keypad was cancelled
    // (told by the dialog's result, not by the text).
    static std::optional<QString> askValue(QWidget *parent, const QString &title, QWidget *box);

public slots:
    void digitClicked(int digit);
    void Command3_Click(); // decimal point
    void cmdOK_Click();
    void cmd_NG_Click();
    void cmdBackSpace_Click();

private:
    bool showsResult() const;
};
