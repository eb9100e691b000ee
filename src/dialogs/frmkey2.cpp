/*
 * Builds two numeric keypads on KeypadForm that share one layout: a title, the display and a 4 x 4
 * block of keys. frmKey2 types digits and has clear and backspace. frmKey2_jaju adds a decimal
 * point and the results OK and NG, lets the display be typed into, and treats a shown result as
 * one token that a digit or point replaces. Each ask builds a keypad on the stack, titles it,
 * places it beside the box and runs it modally, then returns the static KEYPAD_no that the base's
 * confirm or cancel wrote. askValue also lets an empty display confirm.
 */
#include "frmkey2.h"

#include "ui/housestyle.h"

#include <QLineEdit>

using vel::ui::TouchButton;

namespace {

// The 4 x 4 block of keys below the display.
constexpr int kMargin = 14;
constexpr int kGap = 10;
constexpr int kKeyW = 125;
constexpr int kKeyH = 112;
constexpr int kDisplayH = 96;
constexpr int kTitleH = 52; // the caption of the box the entry is for
// kDisplayTop is 14 + 52 + 7 = 73 and kKeysTop is 73 + 96 + 14 = 183, so key row 3 starts at 183 +
// 3 * 122 = 549.
constexpr int kDisplayTop = kMargin + kTitleH + kMargin / 2;
constexpr int kKeysTop = kDisplayTop + kDisplayH + kMargin;

QRect cell(int row, int column)
{
    return QRect(kMargin + column * (kKeyW + kGap), kKeysTop + row * (kKeyH + kGap), kKeyW, kKeyH);
}

// Four keys and three gaps between two margins: 558 wide, and 183 + 448 + 30 + 14 = 675 high.
QSize blockSize() { return QSize(2 * kMargin + 4 * kKeyW + 3 * kGap, kKeysTop + 4 * kKeyH + 3 * kGap + kMargin); }

QRect displayRect() { return QRect(kMargin, kDisplayTop, 4 * kKeyW + 3 * kGap, kDisplayH); }

QRect titleRect() { return QRect(kMargin, kMargin, 4 * kKeyW + 3 * kGap, kTitleH); }

// Digit d's place in the block: 1 2 3 / 4 5 6 / 7 8 9 on the first three
// rows; 0 at `zeroCell`.
QRect digitCell(int d, QRect zeroCell)
{
    if (d == 0)
        return zeroCell;
    // For d = 5 this gives (4 / 3, 4 % 3), which is row 1, column 1: the middle key.
    return cell((d - 1) / 3, (d - 1) % 3);
}

} // namespace

// ---- frmKey2 -------------------------------------------------------------

frmKey2::frmKey2(QWidget *parent)
    : KeypadForm(parent, QStringLiteral("frmKey2"), blockSize(), QColor(19, 150, 227), KEYPAD_no, displayRect())
{
    addTitle(titleRect());
    for (int d = 0; d <= 9; ++d) {
        TouchButton *k =
            addKey(QStringLiteral("cmd%1").arg(d), QString::number(d), digitCell(d, cell(3, 0)), KeyKind::Digit);
        connect(k, &QAbstractButton::clicked, this, [this, d] { digitClicked(d); });
    }
    // Column 3 holds clear, backspace and two hidden blanks; 0 sits at the bottom left, with
    // confirm and cancel beside it.
    TouchButton *clear = addKey(QStringLiteral("cmdCrea"), QStringLiteral("전체지움"), cell(0, 3), KeyKind::Function,
                                TouchButton::Glyph::Clear);
    TouchButton *back = addKey(QStringLiteral("cmdBackSpace"), QStringLiteral("한칸지움"), cell(1, 3),
                               KeyKind::Function, TouchButton::Glyph::Backspace);
    connect(clear, &QAbstractButton::clicked, this, &frmKey2::cmdCrea_Click);
    connect(back, &QAbstractButton::clicked, this, &frmKey2::cmdBackSpace_Click);
    addKey(QStringLiteral("cmdBlank1"), QString(), cell(2, 3), KeyKind::Blank);
    addKey(QStringLiteral("cmdBlank2"), QString(), cell(3, 3), KeyKind::Blank);
    addConfirmCancel(cell(3, 1), cell(3, 2));
    // The keypad is centred here; ask may then move it beside the box.
    loadCentred();
}

QString frmKey2::ask(QWidget *parent, const QString &title, QWidget *box)
{
    frmKey2 keypad(parent);
    keypad.setTitle(title);
    keypad.placeBeside(box);
    keypad.exec();
    // KEYPAD_no is returned whatever the exit; cancel leaves it empty, so callers read an empty
    // answer as a cancel.
    return KEYPAD_no;
}

void frmKey2::digitClicked(int digit) { appendToDisplay(QString::number(digit)); }

void frmKey2::cmdCrea_Click() { setDisplay(QString()); }

void frmKey2::cmdBackSpace_Click()
{
    const QString t = display();
    if (!t.isEmpty())
        setDisplay(t.left(t.size() - 1));
}

// ---- frmKey2_jaju --------------------------------------------------------

frmKey2_jaju::frmKey2_jaju(QWidget *parent)
    : KeypadForm(parent, QStringLiteral("frmKey2_jaju"), blockSize(), QColor(255, 224, 192), KEYPAD_no, displayRect())
{
    addTitle(titleRect());
    // The quality screens let the display be written directly as well.
    Text2->setReadOnly(false);
    Text2->setFocusPolicy(Qt::StrongFocus);

    for (int d = 0; d <= 9; ++d) {
        TouchButton *k =
            addKey(QStringLiteral("cmd%1").arg(d), QString::number(d), digitCell(d, cell(3, 1)), KeyKind::Digit);
        connect(k, &QAbstractButton::clicked, this, [this, d] { digitClicked(d); });
    }
    // In this layout 0 moves to the bottom centre, with backspace to its left and the point to its
    // right; OK and NG take the top of column 3, and confirm and cancel take the bottom.
    TouchButton *ok = addKey(QStringLiteral("cmdOK"), QStringLiteral("OK"), cell(0, 3), KeyKind::Result);
    // addKey gives result keys no background, so each one sets its own.
    ok->setBackColor(QColor(25, 105, 200));
    TouchButton *ng = addKey(QStringLiteral("cmd_NG"), QStringLiteral("NG"), cell(1, 3), KeyKind::Result);
    ng->setBackColor(QColor(225, 85, 20));
    TouchButton *back = addKey(QStringLiteral("cmdBackSpace"), QStringLiteral("한칸지움"), cell(3, 0),
                               KeyKind::Function, TouchButton::Glyph::Backspace);
    TouchButton *point = addKey(QStringLiteral("Command3"), QStringLiteral("."), cell(3, 2), KeyKind::Digit);
    point->setFont(vel::ui::houseFont(44, true));
    connect(ok, &QAbstractButton::clicked, this, &frmKey2_jaju::cmdOK_Click);
    connect(ng, &QAbstractButton::clicked, this, &frmKey2_jaju::cmd_NG_Click);
    connect(back, &QAbstractButton::clicked, this, &frmKey2_jaju::cmdBackSpace_Click);
    connect(point, &QAbstractButton::clicked, this, &frmKey2_jaju::Command3_Click);
    addConfirmCancel(cell(2, 3), cell(3, 3));
    loadCentred();
}

QString frmKey2_jaju::ask(QWidget *parent, const QString &title, QWidget *box)
{
    frmKey2_jaju keypad(parent);
    keypad.setTitle(title);
    keypad.placeBeside(box);
    keypad.exec();
    return KEYPAD_no;
}

std::optional<QString> frmKey2_jaju::askValue(QWidget *parent, const QString &title, QWidget *box)
{
    frmKey2_jaju keypad(parent);
    keypad.setTitle(title);
    keypad.placeBeside(box);
    // Set before exec so that the base's confirm accepts an empty display.
    keypad.setEmptyConfirms(true);
    if (keypad.exec() != QDialog::Accepted)
        return std::nullopt;
    return KEYPAD_no;
}

// Only the whole display counts: "OK" is a result, "OK1" is not.
bool frmKey2_jaju::showsResult() const { return display() == QLatin1String("OK") || display() == QLatin1String("NG"); }

void frmKey2_jaju::digitClicked(int digit)
{
    // A value after a result starts a new entry.
    if (showsResult())
        setDisplay(QString());
    appendToDisplay(QString::number(digit));
}

void frmKey2_jaju::Command3_Click()
{
    if (showsResult())
        setDisplay(QString());
    // A point needs a character before it, so it adds nothing on an empty display, and nothing
    // right after a result, since the result was just cleared.
    if (!display().isEmpty())
        appendToDisplay(QStringLiteral("."));
}

void frmKey2_jaju::cmdOK_Click() { setDisplay(QStringLiteral("OK")); }

void frmKey2_jaju::cmd_NG_Click() { setDisplay(QStringLiteral("NG")); }

// Removes two characters when a result is shown and one otherwise: "12" becomes "1", and "NG"
// becomes empty.
void frmKey2_jaju::cmdBackSpace_Click()
{
    const QString t = display();
    if (t.isEmpty())
        return;
    // A result goes whole.
    setDisplay(t.left(t.size() - (showsResult() ? 2 : 1)));
}
