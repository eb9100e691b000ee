#include "frm_s_dayreport_velmorak.h"

#include "common/clock.h"
#include "dialogs/frm_msg_002.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "screens/workorder/programend.h"
#include "ui/forms.h"
#include "ui/housestyle.h"
#include "ui/touchbutton.h"

#include <QLabel>

namespace {

QLabel *hiddenLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setVisible(false);
    return l;
}

QLabel *panelLabel(QWidget *parent, const QRect &rect, const QColor &back, qreal points, bool bold,
                   const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(rect);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, vel::ui::readableTextOn(back));
    l->setPalette(pal);
    l->setFont(vel::ui::houseFont(points, bold));
    l->setFrameShape(QFrame::Box);
    return l;
}

} // namespace

frm_S_dayReport_Velmorak::frm_S_dayReport_Velmorak(QWidget *parent)
    : vel::ui::TouchScreen(parent)
{
    using namespace vel::ui;
    setObjectName(QStringLiteral("frm_S_dayReport_Velmorak"));
    setWindowTitle(QStringLiteral("작업지시목록"));

    lblseq = hiddenLabel(this, "lblseq");
    lblDemand_Su = hiddenLabel(this, "lblDemand_Su");
    lblSeq_Sub = hiddenLabel(this, "lblSeq_Sub");
    lblOp_seq_sub = hiddenLabel(this, "lblOp_seq_sub");
    lblProcess_code = hiddenLabel(this, "lblProcess_code");
    lblTotal_OK = hiddenLabel(this, "lblTotal_OK");
    lblTotal_Bad = hiddenLabel(this, "lblTotal_Bad");

    // Top bar: the two screen tabs, the clock, minimise and exit.
    btnJakupJisi = new TouchButton(QStringLiteral("작업지시목록"), this);
    btnJakupJisi->setObjectName(QStringLiteral("btnJakupJisi"));
    btnJakupJisi->setGeometry(10, 8, 280, 74);
    btnDayReport = new TouchButton(QStringLiteral("생산작업현황"), this);
    btnDayReport->setObjectName(QStringLiteral("btnDayReport"));
    btnDayReport->setGeometry(300, 8, 280, 74);
    btnDayReport->setBackColor(colorFromBgr(33023));
    lblDate = panelLabel(this, QRect(1060, 8, 250, 74), colors::screenBackground(), 20, true);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblDate->setFrameShape(QFrame::NoFrame);
    lblTime = panelLabel(this, QRect(1310, 8, 200, 74), colors::screenBackground(), 20, true);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setFrameShape(QFrame::NoFrame);
    fpBtn1 = new TouchButton(QStringLiteral("최소화"), this);
    fpBtn1->setObjectName(QStringLiteral("fpBtn1"));
    fpBtn1->setGeometry(1530, 8, 180, 74);
    btnExit = new TouchButton(QStringLiteral("종료"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(1720, 8, 190, 74);
    btnExit->setBackColor(colors::cancel());

    lblWC_name = panelLabel(this, QRect(0, 92, kDesignWidth, 100), colors::titleBar(), 34, true);
    lblWC_name->setObjectName(QStringLiteral("lblWC_name"));
    lblWC_name->setFrameShape(QFrame::NoFrame);

    // What the work-order screen handed over, one box per value.
    static const char *const captions[kShownValues] = {"지시번호", "요청수량", "세부번호", "생산실적번호",
                                                        "공정코드", "달성율", "불량"};
    const QColor captionBack(217, 222, 253);
    for (int i = 0; i < kShownValues; ++i) {
        const int col = i % 4;
        const int row = i / 4;
        const QRect box(20 + col * 475, 230 + row * 250, 455, 80);
        panelLabel(this, box, captionBack, 20, true, QString::fromUtf8(captions[i]));
        m_values[i] = panelLabel(this, box.translated(0, 84).adjusted(0, 0, 0, 40), Qt::white, 26, true);
        m_values[i]->setObjectName(QStringLiteral("value%1").arg(i));
    }
    lbl_jakupjisi_num = m_values[0];
    lbl_jakupjisi_num->setObjectName(QStringLiteral("lbl_jakupjisi_num"));

    connect(btnJakupJisi, &QAbstractButton::clicked, this, &frm_S_dayReport_Velmorak::btnJakupJisi_Click);
    connect(btnExit, &QAbstractButton::clicked, this, &frm_S_dayReport_Velmorak::btnExit_Click);
    connect(fpBtn1, &QAbstractButton::clicked, this, &frm_S_dayReport_Velmorak::fpBtn1_Click);
    clockTick();
}

void frm_S_dayReport_Velmorak::lsQuery()
{
    const QLabel *handed[kShownValues] = {lblseq,          lblDemand_Su, lblSeq_Sub,  lblOp_seq_sub,
                                          lblProcess_code, lblTotal_OK,  lblTotal_Bad};
    for (int i = 0; i < kShownValues; ++i)
        m_values[i]->setText(handed[i]->text());
    lblWC_name->setText(lblProcess_code->text());
}

void frm_S_dayReport_Velmorak::btnJakupJisi_Click()
{
    auto *list = vel::ui::form<frm_S_jakupjisi_list_Velmorak>();
    list->show();
    list->lvFocus_num = lbl_jakupjisi_num->text();
    list->btnFind_Click();
    hide();
}

void frm_S_dayReport_Velmorak::btnExit_Click()
{
    if (frm_MSG_002::confirmExit(this))
        vel::screens::endProgram();
}

void frm_S_dayReport_Velmorak::fpBtn1_Click() { showMinimized(); }

void frm_S_dayReport_Velmorak::clockTick()
{
    const QDateTime now = vel::now();
    lblDate->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    lblTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
}
