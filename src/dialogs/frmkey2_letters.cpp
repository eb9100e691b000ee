/*
 * Lays out the letter keypads on KeypadForm: an optional row of ten digits, three rows of nine for
 * A to Z plus backspace, and a bottom row of six for minus, point, a blank, clear, confirm and
 * cancel. The two subclasses differ only in the digit row and height; each hands its own static
 * KEYPAD_no to the base, and its ask runs the keypad modally and returns that string. Digits,
 * letters and minus pass through characterClicked, which clears a leftover answer in m_keypadNo
 * before appending. m_pointFlag holds "1" while the entry has a point; the point key, clear and
 * backspace keep it in step.
 */
#include "frmkey2_letters.h"

#include "ui/housestyle.h"

#include <QLineEdit>

using vel::ui::TouchButton;

namespace {

constexpr int kWidth = 800; // 12000 twips
constexpr int kMargin = 13;
constexpr int kGap = 6;
constexpr int kRowH = 76;
constexpr int kDisplayTop = 10;
constexpr int kDisplayH = 66;
constexpr int kInner = kWidth - 2 * kMargin;

// Key `i` of a row of `n` equal keys spanning the inner width.
QRect rowKey(int top, int i, int n)
{
    // Key widths stay fractional and each edge is truncated, so rounding spreads across the row:
    // for nine keys w = 726 / 9 = 80.67, key 0 spans 13 to 93, and key 8 ends at 787, the inner
    // right edge.
    const double w = double(kInner - (n - 1) * kGap) / n;
    const int left = kMargin + int(i * (w + kGap));
    const int right = kMargin + int(i * (w + kGap) + w);
    return QRect(left, top, right - left, kRowH);
}

// Rows start 84 below the top and sit 82 apart: row 3 at 330, row 4 at 412.
int rowTop(int row) { return kDisplayTop + kDisplayH + 8 + row * (kRowH + kGap); }

} // namespace

namespace vel::dialogs {

LetterKeypad::LetterKeypad(QWidget *parent, const QString &formName, QSize designSize, QString &keypadNo,
                           bool withDigits)
    : KeypadForm(parent, formName, designSize, QColor(19, 150, 227), keypadNo,
                 QRect(kMargin, kDisplayTop, kInner, kDisplayH))
{
    int row = 0;
    if (withDigits) {
        for (int i = 0; i < 10; ++i) {
            // With i = 9 this gives 0, so zero sits at the right end of the row.
            const int d = (i + 1) % 10; // 1 ... 9, 0
            TouchButton *k =
                addKey(QStringLiteral("cmd%1").arg(d), QString::number(d), rowKey(rowTop(row), i, 10), KeyKind::Digit);
            connect(k, &QAbstractButton::clicked, this, [this, d] { characterClicked(QString::number(d)); });
        }
        ++row;
    }
    // A-I, J-R, S-Z and backspace: nine keys a row.
    for (int i = 0; i < 26; ++i) {
        const QChar letter = QChar(u'A' + i);
        // i / 9 fills rows of 9, 9 and 8 letters, which leaves slot 8 of the third row for
        // backspace.
        const QRect r = rowKey(rowTop(row + i / 9), i % 9, 9);
        TouchButton *k = addKey(QStringLiteral("cmd") + letter.toLower(), QString(letter), r, KeyKind::Letter);
        connect(k, &QAbstractButton::clicked, this, [this, letter] { letterClicked(letter); });
    }
    TouchButton *back = addKey(QStringLiteral("cmdBackSpace"), QString(), rowKey(rowTop(row + 2), 8, 9),
                               KeyKind::Function, TouchButton::Glyph::Backspace);
    connect(back, &QAbstractButton::clicked, this, &LetterKeypad::cmdBackSpace_Click);
    row += 3;

    // Minus, decimal point, (blank), clear, confirm, cancel.
    const int bottom = rowTop(row);
    TouchButton *minus =
        addKey(QStringLiteral("Command15"), QStringLiteral("-"), rowKey(bottom, 0, 6), KeyKind::Letter);
    TouchButton *point = addKey(QStringLiteral("Command3"), QStringLiteral("."), rowKey(bottom, 1, 6), KeyKind::Letter);
    // A lone point or dash is a small mark; drawn larger it is found at a glance.
    minus->setFont(vel::ui::houseFont(48, true));
    point->setFont(vel::ui::houseFont(48, true));
    addKey(QStringLiteral("cmdBlank1"), QString(), rowKey(bottom, 2, 6), KeyKind::Blank);
    // The shift key sits on the blank place but is not offered: letters are
    // always capitals.
    TouchButton *shift =
        addKey(QStringLiteral("cmdshift"), QStringLiteral("Shift"), rowKey(bottom, 2, 6), KeyKind::Function);
    // The blank and the hidden shift share slot 2, so that place shows nothing.
    shift->hide();
    TouchButton *clear = addKey(QStringLiteral("cmdCrea"), QStringLiteral("전체지움"), rowKey(bottom, 3, 6),
                                KeyKind::Function, TouchButton::Glyph::Clear);
    addConfirmCancel(rowKey(bottom, 4, 6), rowKey(bottom, 5, 6));
    connect(minus, &QAbstractButton::clicked, this, &LetterKeypad::Command15_Click);
    connect(point, &QAbstractButton::clicked, this, &LetterKeypad::Command3_Click);
    connect(shift, &QAbstractButton::clicked, this, &LetterKeypad::cmdshift_Click);
    connect(clear, &QAbstractButton::clicked, this, &LetterKeypad::cmdCrea_Click);

    // Load: shift off, counter 2, no decimal point.
    m_shift = false;
    m_shiftCounter = 2;
    m_pointFlag = QStringLiteral("0");
    loadCentred();
}

void LetterKeypad::characterClicked(const QString &character)
{
    // An answer left from an earlier use: this key starts a new entry.
    if (!m_keypadNo.isEmpty()) {
        // The flag is cleared together with the display, so the new entry may take a point again.
        m_keypadNo = QString();
        setDisplay(QString());
        m_pointFlag = QStringLiteral("0");
    }
    appendToDisplay(character);
}

void LetterKeypad::letterClicked(QChar letter)
{
    // Letters come out in lower case only while m_shift is on.
    characterClicked(m_shift ? QString(letter.toLower()) : QString(letter.toUpper()));
}

void LetterKeypad::Command15_Click() { characterClicked(QStringLiteral("-")); }

void LetterKeypad::Command3_Click()
{
    // A second point adds nothing; the flag is set either way.
    if (m_pointFlag != QLatin1String("1"))
        appendToDisplay(QStringLiteral("."));
    m_pointFlag = QStringLiteral("1");
}

void LetterKeypad::cmdCrea_Click()
{
    setDisplay(QString());
    m_pointFlag = QStringLiteral("0");
}

void LetterKeypad::cmdBackSpace_Click()
{
    const QString t = display();
    if (t.isEmpty())
        return;
    setDisplay(t.left(t.size() - 1));
    // The flag follows the entry: removing the point allows a new one.
    m_pointFlag = display().contains(QLatin1Char('.')) ? QStringLiteral("1") : QStringLiteral("0");
}

// Shift follows the counter's parity before the increment: starting from 2, the first call turns
// it off, the second turns it on, and each later call toggles it. The key is hidden, so no touch
// reaches this slot.
void LetterKeypad::cmdshift_Click()
{
    m_shift = (m_shiftCounter % 2) != 0;
    ++m_shiftCounter;
}

} // namespace vel::dialogs

// With no digit row, the height is the top a fifth row would have, 412, plus 12.
frmKey2_English::frmKey2_English(QWidget *parent)
    : LetterKeypad(parent, QStringLiteral("frmKey2_English"), QSize(kWidth, rowTop(4) + 12), KEYPAD_no, false)
{}

// There is no title or placement, so the letter keypad stays centred.
QString frmKey2_English::ask(QWidget *parent)
{
    frmKey2_English keypad(parent);
    keypad.exec();
    return KEYPAD_no;
}

// The height is fixed at 500: the bottom row, here row 4, starts at 412 and ends at 488.
frmKey2_EnglishandNum::frmKey2_EnglishandNum(QWidget *parent)
    : LetterKeypad(parent, QStringLiteral("frmKey2_EnglishandNum"), QSize(kWidth, 500), KEYPAD_no, true)
{}

QString frmKey2_EnglishandNum::ask(QWidget *parent)
{
    frmKey2_EnglishandNum keypad(parent);
    keypad.exec();
    return KEYPAD_no;
}
