#include "frm_msg_countdown.h"

#include "ui/housestyle.h"
#include "ui/resizer.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

namespace vel::dialogs {

namespace {
// The words before the gap where the seconds stand, and the gap itself.
const QString kGap = QStringLiteral("   ");
} // namespace

CountdownForm::CountdownForm(QWidget *parent, const QString &formName, const QString &firstLine,
                             const QString &secondLine, bool &lvStartPop)
    : MessageForm(parent, formName, QSize(960, 520), QColor(19, 150, 227), QRect(30, 40, 900, 250))
    , m_firstLine(firstLine)
    , m_secondLine(secondLine)
    , m_startPop(lvStartPop)
{
    // The gap's position is computed from the lines as they stand, so the
    // label must not re-wrap them.
    Lb_msg->setWordWrap(false);

    Lb_Sec = new QLabel(this);
    Lb_Sec->setObjectName(QStringLiteral("Lb_Sec"));
    Lb_Sec->setFont(Lb_msg->font());
    Lb_Sec->setAlignment(Qt::AlignCenter);
    // Red figures on the form's blue would be unreadable; a small white
    // plate behind the figure keeps it red and legible.
    Lb_Sec->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 0, 0); background: white; border-radius: 4px; }"));
    Lb_Sec->setGeometry(0, 0, 10, 10);

    Command14 = cancelButton(QStringLiteral("Command14"), QStringLiteral("취소"), QRect(320, 330, 320, 140));
    connect(Command14, &QAbstractButton::clicked, this, &CountdownForm::Command14_Click);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &CountdownForm::Timer2_Timer);

    // On load: the message, 5 seconds shown, the counter at 4.
    Lb_msg->setText(message());
    Lb_Sec->setText(QStringLiteral("5"));
    m_counter = 4;

    loadAt(QString::fromLatin1(kGeneralHomeScreenName), 0.25, 0.25);
    placeSeconds();
    connect(resizer(), &vel::ui::Resizer::scaled, this, &CountdownForm::placeSeconds);
}

QString CountdownForm::message() const
{
    const QChar lf(10);
    return m_firstLine + lf + m_secondLine + lf + QStringLiteral("[취소]를 눌러주세요.");
}

void CountdownForm::showEvent(QShowEvent *event)
{
    MessageForm::showEvent(event);
    // The five seconds run from the moment the operator sees the box.
    if (!Timer2->isActive())
        Timer2->start();
}

void CountdownForm::Timer2_Timer()
{
    Lb_msg->setText(message());
    const qint16 shown = m_counter;
    Lb_Sec->setText(QString::number(shown));
    --m_counter;
    if (shown == 0) {
        Timer2->stop();
        m_startPop = true;
        unloadForm();
    }
}

void CountdownForm::Command14_Click()
{
    Timer2->stop();
    m_startPop = false;
    unloadForm(QDialog::Rejected);
}

void CountdownForm::placeSeconds()
{
    // Lb_msg centres its lines; find where the gap of the first line lands.
    const QFontMetrics fm(Lb_msg->font());
    const QRect area = Lb_msg->contentsRect();
    const QString text = Lb_msg->text();
    const QRect block = fm.boundingRect(area, int(Lb_msg->alignment()), text);
    const int gapAt = int(m_firstLine.indexOf(kGap));
    const int lineWidth = fm.horizontalAdvance(m_firstLine);
    const int lineLeft = area.left() + (area.width() - lineWidth) / 2;
    const int gapLeft = lineLeft + fm.horizontalAdvance(m_firstLine.left(gapAt));
    const int gapWidth = fm.horizontalAdvance(kGap);
    const int figureWidth = fm.horizontalAdvance(QStringLiteral("0"));
    const int width = std::max(gapWidth, figureWidth + 4);
    const QPoint origin = Lb_msg->mapTo(this, QPoint(gapLeft + (gapWidth - width) / 2, block.top()));
    Lb_Sec->setFont(Lb_msg->font());
    Lb_Sec->setGeometry(origin.x(), origin.y(), width, fm.height());
    Lb_Sec->raise();
}

} // namespace vel::dialogs

frm_MSG_Start::frm_MSG_Start(bool &lvStartPop, QWidget *parent)
    : CountdownForm(parent, QStringLiteral("frm_MSG_Start"), QStringLiteral("선택한 작업이   초 후에 자동 시작됩니다."),
                    QStringLiteral("작업 시작을 원치 않으시면"), lvStartPop)
{}

frm_MSG_End::frm_MSG_End(bool &lvStartPop, QWidget *parent)
    : CountdownForm(parent, QStringLiteral("frm_MSG_End"), QStringLiteral("선택한 작업이   초 후에 자동 종료됩니다."),
                    QStringLiteral("작업 종료를 원치 않으시면"), lvStartPop)
{}
