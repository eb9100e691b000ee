// The customer edition walked on the kiosk display: the home list, a job
// started, the run screen's entries with their keypads and notices, and back.
// Every touch goes through the X server to the window on top at the point.

#include "kioskdemo.h"

#include "dialogs/employeepickerform.h"
#include "screens/run/frm_s_dayreport_velmorak.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/topbar.h"
#include "ui/touchbutton.h"

#include <QQuickItem>

using namespace vel::kiosk;
using Home = frm_S_jakupjisi_list_Velmorak;
using Run = frm_S_dayReport_Velmorak;

class tst_KioskCustomer : public KioskCase {
    Q_OBJECT

private slots:
    void initTestCase() { startKiosk(); }
    void init() { startRoad(); }
    void cleanup() { endRoad(); }

    // Notices come up over the screen that asked for them, every time: the
    // kept notice shown again over a screen that appeared after its last
    // showing included.
    void noticesStayOnTop()
    {
        firstWindow();
        KioskRoad road(m_display, QStringLiteral("customer-notices"));
        road.touch(QStringLiteral("생산작업현황 without a job"),
                   [] { return shown<Home>() ? shown<Home>()->topBar->btnDayReport : nullptr; });
        confirmNotice(road, QStringLiteral("진행중인 작업을 선택하세요."));
        startCustomerJob(road);
        road.touch(QStringLiteral("good quantity"), [] { return shown<Run>() ? shown<Run>()->lblOk_Cnt : nullptr; });
        keypadEntry(road, QStringLiteral("999999999999"));
        road.waitFor(QStringLiteral("a notice over the run screen"), [] { return modal<frm_MSG_001>() != nullptr; });
        road.touch(QStringLiteral("its 확인"),
                   [] { return modal<frm_MSG_001>() ? modal<frm_MSG_001>()->Command14 : nullptr; });
        road.touch(QStringLiteral("작업지시목록"),
                   [] { return shown<Run>() ? shown<Run>()->topBar->btnJakupJisi : nullptr; });
        road.waitFor(QStringLiteral("the list in front"), [] { return shown<Home>() != nullptr; });
        QVERIFY2(road.walk(), qPrintable(road.failure()));
    }

    // The worker picker, a modal dialog: its name box takes Hangul typed on
    // the on-screen keyboard, the keyboard leaves its buttons in reach, and
    // Enter on the keyboard searches.
    void workerPickerTakesTheKeyboard()
    {
        firstWindow();
        KioskRoad road(m_display, QStringLiteral("customer-worker-picker"));
        startCustomerJob(road);
        road.touch(QStringLiteral("작업자1"), [] { return shown<Run>() ? shown<Run>()->lblEmployee_name : nullptr; });
        road.touch(QStringLiteral("the name box"),
                   [] { return modal<frm_S_employee>() ? modal<frm_S_employee>()->txtemployee_name : nullptr; });
        road.waitFor(QStringLiteral("the keyboard up"), [] { return keyboardVisible(); });
        road.typeKeys(QStringLiteral("name"), QStringLiteral("ㄱㅣㅁ"));
        road.waitFor(QStringLiteral("김 in the box"), [] {
            return modal<frm_S_employee>() && modal<frm_S_employee>()->txtemployee_name->text() == QStringLiteral("김");
        });
        road.touchTarget(QStringLiteral("keyboard Enter"), [] { return keyboardKeyWithCode(Qt::Key_Return); });
        road.waitFor(QStringLiteral("only 김영호 listed"), [] {
            frm_S_employee *d = modal<frm_S_employee>();
            return d && d->ss->maxRows() == 1
                && d->ss->text(d->ss->colFromId(QStringLiteral("작업자명")), 1) == QStringLiteral("김영호");
        });
        // Enter ended the entry: the keyboard went and uncovered 저장 and 닫기.
        road.waitFor(QStringLiteral("the keyboard gone"), [] { return !keyboardVisible(); });
        touchGridRow(
            road, QStringLiteral("김영호"),
            [] { return modal<frm_S_employee>() ? modal<frm_S_employee>()->ss : nullptr; }, QStringLiteral("작업자명"),
            QStringLiteral("김영호"), QStringLiteral("작업자명"));
        road.touch(QStringLiteral("저장"),
                   [] { return modal<frm_S_employee>() ? modal<frm_S_employee>()->cmdSave : nullptr; });
        road.waitFor(QStringLiteral("김영호 on the run screen"),
                     [] { return shown<Run>() && shown<Run>()->lblEmployee_name->text() == QStringLiteral("김영호"); });
        QVERIFY2(road.walk(), qPrintable(road.failure()));
    }

    // Latin letters on the on-screen keyboard in the same dialog: the
    // keyboard's languages are behind a long press of its "," key (the
    // function list's globe, then the language list), then English letters
    // reach the name box.
    void latinLettersOnTheKeyboard()
    {
        firstWindow();
        KioskRoad road(m_display, QStringLiteral("customer-latin"));
        startCustomerJob(road);
        road.touch(QStringLiteral("작업자1"), [] { return shown<Run>() ? shown<Run>()->lblEmployee_name : nullptr; });
        road.touch(QStringLiteral("the name box"),
                   [] { return modal<frm_S_employee>() ? modal<frm_S_employee>()->txtemployee_name : nullptr; });
        road.waitFor(QStringLiteral("the keyboard up"), [] { return keyboardVisible(); });
        road.pressAndHold(
            QStringLiteral("held ,"), [] { return keyboardKey(QStringLiteral(",")); }, 900);
        road.slideAndLift(QStringLiteral("the globe"), [] { return functionListEntry(1); });
        road.touchTarget(QStringLiteral("American English"), [] {
            return keyboardPopupItem([](QQuickItem *i) {
                return i->inherits("QQuickText")
                    && i->property("text").toString() == QStringLiteral("American English");
            });
        });
        road.typeKeys(QStringLiteral("name"), QStringLiteral("kim"));
        // The English layout starts a box with a capital, as it does a sentence.
        road.waitFor(QStringLiteral("Kim in the box"), [] {
            return modal<frm_S_employee>()
                && modal<frm_S_employee>()->txtemployee_name->text() == QStringLiteral("Kim");
        });
        road.touchTarget(QStringLiteral("keyboard Enter"), [] { return keyboardKeyWithCode(Qt::Key_Return); });
        road.waitFor(QStringLiteral("the keyboard gone"), [] { return !keyboardVisible(); });
        road.touch(QStringLiteral("닫기"),
                   [] { return modal<frm_S_employee>() ? modal<frm_S_employee>()->Command14 : nullptr; });
        road.waitFor(QStringLiteral("back on the run screen"),
                     [] { return QApplication::activeModalWidget() == nullptr; });
        QVERIFY2(road.walk(), qPrintable(road.failure()));
    }
};

KIOSK_TEST_MAIN(tst_KioskCustomer)
#include "tst_kiosk_customer.moc"
