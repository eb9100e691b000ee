#pragma once
// The letter keypads: frmKey2_English (A-Z, minus, decimal point) and
// frmKey2_EnglishandNum (the same with a row of digits), used for member
// codes and passwords. A character key typed while KEYPAD_no still holds an
// earlier answer starts a new entry. One decimal point per entry.

#include "keypadform.h"

namespace vel::dialogs {

class LetterKeypad : public KeypadForm {
    Q_OBJECT
public:
    // "1" once a decimal point is in the current entry, else "0".
    QString decimalPointFlag() const { return m_pointFlag; }
    bool shiftState() const { return m_shift; }
    qint16 shiftCounter() const { return m_shiftCounter; }

public slots:
    void characterClicked(const QString &character); // digit, letter or "-"
    void letterClicked(QChar letter);
    void Command15_Click(); // minus
    void Command3_Click();  // decimal point
    void cmdCrea_Click();
    void cmdBackSpace_Click();
    void cmdshift_Click();

protected:
    LetterKeypad(QWidget *parent, const QString &formName, QSize designSize, QString &keypadNo, bool withDigits);

private:
    QString m_pointFlag = QStringLiteral("0");
    bool m_shift = false;
    qint16 m_shiftCounter = 2;
};

} // namespace vel::dialogs

class frmKey2_English : public vel::dialogs::LetterKeypad {
    Q_OBJECT
public:
    explicit frmKey2_English(QWidget *parent = nullptr);

    static inline QString KEYPAD_no;

    static QString ask(QWidget *parent = nullptr);
};

class frmKey2_EnglishandNum : public vel::dialogs::LetterKeypad {
    Q_OBJECT
public:
    explicit frmKey2_EnglishandNum(QWidget *parent = nullptr);

    static inline QString KEYPAD_no;

    static QString ask(QWidget *parent = nullptr);
};
