/*
 * Builds and runs the moulding-condition sheet as a modal entry form. buildControls lays out the
 * header and 44 touch labels on a 1800 by 1000 design that loadScaled fits to the display, and
 * stores each label in m_values at its position in moldColumns(). open copies the job into the
 * header with setJob, lsQuery fills the labels from the stored row and clears m_emptied, and exec
 * blocks. Each touch opens the keypad and records confirmed empty answers in m_emptied.
 * btnSave_Click passes the texts in column order, with m_emptied, to lsMoldSave and closes with
 * Accepted only when the save succeeded.
 */
#include "frm_s_test.h"

#include "common/clock.h"
#include "db/dbhelpers.h"
#include "dialogs/frm_msg_001.h"
#include "dialogs/frmkey2.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/run/runpanel.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QLabel>

using vel::quality::moldColumnIndex;
using vel::quality::moldColumns;
using vel::screens::run::kCaptionBack;
using vel::screens::run::kTouchBack;
using vel::screens::run::panelLabel;
using vel::ui::TouchButton;

namespace {

// kCaption is the window title and also the location passed to lsMoldLoad and lsMoldSave for their
// messages.
const QString kFormName = QString::fromLatin1(vel::quality::kMoldSheetFormName);
const QString kCaption = QString::fromUtf8(vel::quality::kMoldSheetCaption);

// The sheet is laid out at this size and scaled with the display.
const QSize kDesign(1800, 1000);

// The left block: four condition rows of five values under their captions.
constexpr int kBlockTop = 170;
// Each condition row is 169 high with an 8 gap, so row r starts at 170 + r*177 (170, 347, 524,
// 701) and the block ends at 870.
constexpr int kRowH = 169;
constexpr int kRowGap = 8;
// Value column c starts at 376 + c*144; the fifth ends at 952 + 136 = 1088, left of the right
// block at 1110. Each column has a 52-high caption, and its label starts 4 below that.
constexpr int kColLeft = 376;
constexpr int kColStep = 144;
constexpr int kColW = 136;
constexpr int kColCaptionH = 52;
// The right block: the times, then the day's and the night's readings.
constexpr int kRightLeft = 1110;
// The right block spans 1110 to 1780; its first 100 hold the shift captions, and the rest is split
// into equal columns 4 apart.
constexpr int kRightW = 670;
constexpr int kShiftW = 100;

// A static caption cell in the caption colour; it is parented to the form and kept in no member.
QLabel *caption(QWidget *parent, const QRect &rect, const QString &text, qreal points = 17)
{
    return panelLabel(parent, nullptr, rect, kCaptionBack, points, true, text);
}

// A house-font button with white text and the given colour and glyph; auto-repeat is off, so a
// held touch gives one click rather than repeated saves.
TouchButton *button(QWidget *parent, const char *name, const QString &text, const QRect &rect, const QColor &back,
                    TouchButton::Glyph glyph)
{
    auto *b = new TouchButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(rect);
    b->setBackColor(back);
    b->setForeColor(Qt::white);
    b->setGlyph(glyph);
    b->setFont(vel::ui::houseFont(24, true));
    b->setAutoRepeat(false);
    return b;
}

} // namespace

// m_values starts with one null entry per moldColumns() entry, and each valueLabel call fills its
// own position; lsQuery and btnSave_Click dereference every entry, so every column needs a label
// from buildControls.
frm_S_test::frm_S_test(QWidget *parent)
    : EntryForm(parent, kFormName, kDesign, vel::ui::colors::screenBackground())
    , m_values(moldColumns().size(), nullptr)
{
    setWindowTitle(kCaption);
    buildControls();
    // The centring below reads width() and height() as loadScaled leaves them.
    loadScaled();
    // Centred on the screen that opened it, so the operator's hand does not travel.
    const QRect area = parent ? parent->window()->geometry() : vel::ui::displayGeometry();
    // With a 1920 by 1080 parent window at the origin and a 1600 by 900 form, the form moves to
    // (160, 90).
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

frm_S_test::~frm_S_test() = default;

// `column` must name an entry of moldColumns() (Q_ASSERT checks this in debug builds); the label
// is stored at that position and its click is routed to valueLabel_Click with it.
frm_S_test::TouchLabel *frm_S_test::valueLabel(const QString &column, const QString &name, const QRect &rect)
{
    auto *l = panelLabel<TouchLabel>(this, nullptr, rect, kTouchBack, 22, true);
    l->setObjectName(name);
    const int index = moldColumnIndex(column);
    Q_ASSERT(index >= 0);
    m_values[index] = l;
    // The lambda captures the position, not the label, so the slot looks the label up again in
    // m_values.
    connect(l, &TouchLabel::clicked, this, [this, index] { valueLabel_Click(index); });
    return l;
}

void frm_S_test::buildControls()
{
    using namespace vel::ui;

    // Caption and header band.
    lblCaption = panelLabel(this, "lblCaption", QRect(20, 14, 1760, 62), colors::titleBar(), 26, true, kCaption);
    lblCaption->setFrameShape(QFrame::NoFrame);
    // These hidden labels carry the job's work order, product code, car name and standard; setJob
    // fills them, and btnSave_Click reads the work order and product code from them.
    lblOp_Seq_Sub = addHiddenLabel(QStringLiteral("lblOp_Seq_Sub"), QString());
    lblProduct_code = addHiddenLabel(QStringLiteral("lblProduct_code"), QString());
    lblCar_name = addHiddenLabel(QStringLiteral("lblCar_name"), QString());
    lblStandard = addHiddenLabel(QStringLiteral("lblStandard"), QString());
    caption(this, QRect(20, 86, 150, 70), QStringLiteral("품번"), 20);
    lblPumbun = panelLabel(this, "lblPumbun", QRect(170, 86, 460, 70), Qt::white, 20, true);
    caption(this, QRect(650, 86, 150, 70), QStringLiteral("품명"), 20);
    lblProduct_name = panelLabel(this, "lblProduct_name", QRect(800, 86, 560, 70), Qt::white, 18, true);
    caption(this, QRect(1380, 86, 150, 70), QStringLiteral("일자"), 20);
    lblDate = panelLabel(this, "lblDate", QRect(1530, 86, 250, 70), Qt::white, 20, true);

    // Left: the moulding conditions under their vertical title.
    caption(this, QRect(20, kBlockTop, 70, 4 * kRowH + 3 * kRowGap), QStringLiteral("성\n형\n조\n건"), 26);
    struct Row {
        const char *title;
        const char *column;
        QList<TouchLabel *> *labels;
        const char *array;
        const char *heads[5];
    };
    // Each row gives the keypad column prefix, the public array it fills and the object-name
    // prefix. The column id is the prefix plus 1..5 and the object name is the prefix plus (0..4),
    // so lbl_cylinder[0] is column cylinder1, named lbl_cylinder(0).
    const Row rows[4] = {
        {" 실린더 온도 (℃)", "cylinder", &lbl_cylinder, "lbl_cylinder", {"HN", "H1", "H2", "H3", "쿠션량"}},
        {" 사 출  압 력 (kgf/cm², %)", "sacul", &lbl_sacul, "lbl_sacul", {"1차", "2차", "3차", "보압1차", "보압2차"}},
        {" 속       도 (mm/s, %)", "speed", &lbl_speed, "lbl_speed", {"1차", "2차", "3차", "4차", "-"}},
        {" 계 량  거 리 (mm)", "mm", &lbl_mm, "lbl_mm", {"1차", "2차", "3차", "4차", "석백"}},
    };
    for (int r = 0; r < 4; ++r) {
        const int y = kBlockTop + r * (kRowH + kRowGap);
        caption(this, QRect(98, y, 270, kRowH), QString::fromUtf8(rows[r].title), 17);
        for (int c = 0; c < 5; ++c) {
            const int x = kColLeft + c * kColStep;
            caption(this, QRect(x, y, kColW, kColCaptionH), QString::fromUtf8(rows[r].heads[c]), 16);
            rows[r].labels->append(valueLabel(QString::fromLatin1(rows[r].column) + QString::number(c + 1),
                                              QStringLiteral("%1(%2)").arg(QString::fromLatin1(rows[r].array)).arg(c),
                                              QRect(x, y + kColCaptionH + 4, kColW, kRowH - kColCaptionH - 4)));
        }
    }

    // Right, top: the times, a column per kind and a row per shift.
    caption(this, QRect(kRightLeft, kBlockTop, kRightW, 50), QStringLiteral("시 간"), 20);
    // timeW = (670 - 100 - 12) / 3 = 186, so the three time columns start at 1214, 1404 and 1594,
    // and the last ends at 1780.
    const int timeW = (kRightW - kShiftW - 3 * 4) / 3;
    const char *timeHeads[3] = {"사 출", "냉 각", "행 정"};
    const char *timeKinds[3] = {"s", "n", "h"};
    QList<TouchLabel *> *timeArrays[3] = {&lbltime_s, &lbltime_n, &lbltime_h};
    for (int k = 0; k < 3; ++k) {
        const int x = kRightLeft + kShiftW + 4 + k * (timeW + 4);
        caption(this, QRect(x, kBlockTop + 54, timeW, 50), QString::fromUtf8(timeHeads[k]));
        for (int s = 0; s < 2; ++s) {
            // Row 0 is the day shift at 278 and row 1 the night shift at 352; their column ids are
            // time_s_ju, time_s_ya and so on.
            const int y = kBlockTop + 108 + s * 74;
            const QString shift = s == 0 ? QStringLiteral("ju") : QStringLiteral("ya");
            timeArrays[k]->append(
                valueLabel(QStringLiteral("time_%1_%2").arg(QString::fromLatin1(timeKinds[k]), shift),
                           QStringLiteral("lbltime_%1(%2)").arg(QString::fromLatin1(timeKinds[k])).arg(s),
                           QRect(x, y, timeW, 70)));
        }
    }
    // A blank corner cell above the shift captions.
    caption(this, QRect(kRightLeft, kBlockTop + 54, kShiftW, 50), QString());
    caption(this, QRect(kRightLeft, kBlockTop + 108, kShiftW, 70), QStringLiteral("주"), 20);
    caption(this, QRect(kRightLeft, kBlockTop + 182, kShiftW, 70), QStringLiteral("야"), 20);

    // Right, below: three readings per shift of the shot count and the
    // operating time. The C/V counts are read and written like the others
    // but not shown: each would stand over the shot count of its reading.
    const int readTop = 436;
    // readW = (670 - 100 - 8) / 2 = 281, so the shot column starts at 1214 and the operating-time
    // column at 1499, ending at 1780.
    const int readW = (kRightW - kShiftW - 2 * 4) / 2;
    const int shotX = kRightLeft + kShiftW + 4;
    const int gadongX = shotX + readW + 4;
    caption(this, QRect(kRightLeft, readTop, kShiftW, 50), QString());
    QLabel *cvHead = caption(this, QRect(shotX, readTop, readW, 50), QStringLiteral("생산 C/V 수"));
    cvHead->setObjectName(QStringLiteral("lblCvHead"));
    cvHead->setVisible(false);
    caption(this, QRect(shotX, readTop, readW, 50), QStringLiteral("생산 SHOT수"));
    caption(this, QRect(gadongX, readTop, readW, 50), QStringLiteral(" 가 동 시 간"));
    for (int s = 0; s < 2; ++s) {
        const QString shift = s == 0 ? QStringLiteral("ju") : QStringLiteral("ya");
        // Day readings start at 490 and night readings at 682; each shift holds three 60-high
        // labels, 64 apart, beside its 188-high caption.
        const int top = readTop + 54 + s * 192;
        caption(this, QRect(kRightLeft, top, kShiftW, 188), s == 0 ? QStringLiteral("주") : QStringLiteral("야"), 20);
        QList<TouchLabel *> &cv = s == 0 ? lbl_cv_ju : lbl_cv_ya;
        QList<TouchLabel *> &shot = s == 0 ? lbl_shot_ju : lbl_shot_ya;
        QList<TouchLabel *> &gadong = s == 0 ? lbl_gadong_ju : lbl_gadong_ya;
        for (int n = 0; n < 3; ++n) {
            const int y = top + n * 64;
            const QString i = QString::number(n + 1);
            const QString index = QStringLiteral("(%1)").arg(n);
            // The C/V label takes the shot label's rectangle and is hidden, so touches there reach
            // only the shot label; it still sits in m_values and is loaded and saved.
            TouchLabel *c = valueLabel(QStringLiteral("cv_") + shift + i, QStringLiteral("lbl_cv_") + shift + index,
                                       QRect(shotX, y, readW, 60));
            c->setVisible(false);
            cv.append(c);
            shot.append(valueLabel(QStringLiteral("shot_") + shift + i, QStringLiteral("lbl_shot_") + shift + index,
                                   QRect(shotX, y, readW, 60)));
            gadong.append(valueLabel(QStringLiteral("gadong_") + shift + i,
                                     QStringLiteral("lbl_gadong_") + shift + index, QRect(gadongX, y, readW, 60)));
        }
    }

    // Save and cancel share the bottom of the right block, each 325 wide with a 20 gap, and
    // together end at 1780.
    btnSave = button(this, "btnSave", QStringLiteral("등     록"), QRect(kRightLeft, 886, 325, 100), colors::confirm(),
                     TouchButton::Glyph::Confirm);
    btnCancel = button(this, "btnCancel", QStringLiteral("취      소"), QRect(kRightLeft + 345, 886, 325, 100),
                       colors::cancel(), TouchButton::Glyph::Cancel);
    connect(btnSave, &QAbstractButton::clicked, this, &frm_S_test::btnSave_Click);
    connect(btnCancel, &QAbstractButton::clicked, this, &frm_S_test::btnCancel_Click);
}

bool frm_S_test::open(const vel::quality::QualityJob &job, QWidget *over)
{
    // Without a work order the sheet would be saved under an empty key.
    if (!job.loaded())
        return false;
    // The sheet lives on the stack: exec blocks until unloadForm closes it, and the sheet is
    // destroyed on return.
    frm_S_test sheet(over);
    sheet.setJob(job);
    sheet.lsQuery();
    // btnSave_Click closes with Accepted only after a successful save; cancel closes with
    // Rejected, so open returns false.
    return sheet.exec() == QDialog::Accepted;
}

void frm_S_test::setJob(const vel::quality::QualityJob &job)
{
    lblOp_Seq_Sub->setText(job.workOrder);
    lblProduct_code->setText(job.productCode);
    lblProduct_name->setText(job.productName);
    lblPumbun->setText(job.pumbun);
    // An empty job date becomes today's date from vel::now, in the same yyyy-MM-dd form.
    lblDate->setText(job.date.isEmpty() ? vel::now().date().toString(QStringLiteral("yyyy-MM-dd")) : job.date);
    lblCar_name->setText(job.carName);
    lblStandard->setText(job.standard);
}

void frm_S_test::lsQuery()
{
    // The values come back in moldColumns() order; value(i) yields an empty text past the list's
    // end, so a missing row empties every label.
    const QStringList values = vel::quality::lsMoldLoad(lblOp_Seq_Sub->text(), gCon, kCaption);
    for (int i = 0; i < m_values.size(); ++i)
        m_values.at(i)->setText(values.value(i));
    // Emptied positions are relative to this load; clearing the set keeps empties from an earlier
    // load out of the next save.
    m_emptied.clear();
}

void frm_S_test::valueLabel_Click(int column)
{
    // Positions outside m_values are ignored; the label connections only pass positions set by
    // valueLabel.
    if (column < 0 || column >= m_values.size())
        return;
    TouchLabel *label = m_values.at(column);
    // The keypad receives the column's field and the label, and returns no value when cancelled.
    const std::optional<QString> answer = frmKey2_jaju::askValue(this, moldColumns().at(column).field, label);
    if (!answer)
        return; // cancelled: the value stays as it is shown and stored
    // The text is shown as typed. An answer of only spaces counts as emptied, and a later
    // non-empty answer removes the position again, so the set holds only values that are empty at
    // save time.
    label->setText(*answer);
    // An empty answer was confirmed: the value goes, on the sheet and, at
    // the save, in the database.
    if (answer->trimmed().isEmpty())
        m_emptied.insert(column);
    else
        m_emptied.remove(column);
}

void frm_S_test::btnSave_Click()
{
    // Values are taken in m_values order, which is moldColumns() order, and keyed by the hidden
    // work-order label.
    vel::quality::MoldSheetInput in;
    in.key = lblOp_Seq_Sub->text();
    in.product = lblProduct_code->text();
    in.date = lblDate->text();
    for (const TouchLabel *l : m_values)
        in.values << l->text();
    in.emptied = m_emptied;
    const vel::quality::MoldSaveResult result = vel::quality::lsMoldSave(in, gCon, kCaption);
    // Any message from the save is shown, whether or not it succeeded.
    if (!result.message.isEmpty())
        frm_MSG_001::showMessage(result.message, this);
    // The sheet closes only on a saved result; otherwise it stays open with the operator's values
    // for another try.
    if (result.saved())
        unloadForm(QDialog::Accepted);
}

// Closing with Rejected makes open return false, and nothing is written.
void frm_S_test::btnCancel_Click() { unloadForm(QDialog::Rejected); }
