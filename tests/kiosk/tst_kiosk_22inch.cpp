// The 22-inch screen walked on the kiosk display (JOBREGISTER=1): a
// registration saved without a product and then with one, its notices over
// the dialog, the registered job listed at once, and its cancel.

#include "kioskdemo.h"

#include "dbrows.h"

#include "general/frm_s_jakup.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "ui/forms.h"
#include "ui/touchbutton.h"

using namespace vel::kiosk;
using List22 = frm_S_jakupjisi_list_22inch;

namespace {

frm_S_Jakup *registration()
{
    // A form that is loaded but hidden counts as none, so "!registration()" holds once the dialog
    // has closed.
    frm_S_Jakup *d = vel::ui::loadedForm<frm_S_Jakup>();
    return d && d->isVisible() ? d : nullptr;
}

// The sequence the first registered job gets: eight date digits taken from kKioskNow, then 0011,
// twelve characters in all.
const QString kFirstJob = kKioskNow.date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0011");

} // namespace

class tst_Kiosk22Inch : public KioskCase {
    Q_OBJECT

private slots:
    void initTestCase() { startKiosk(); }
    void init()
    {
        // Each test starts on the 22-inch home screen with job registration on.
        startRoad([](vel::startup::TerminalSettings &t) {
            t.HOME = QStringLiteral("22INCH");
            t.JOBREGISTER = QStringLiteral("1");
        });
    }
    void cleanup() { endRoad(); }

    void registerAndCancel()
    {
        firstWindow();
        const auto list = [] { return shown<List22>(); };
        // Looked up again on each call; both give an empty list while the list screen is not
        // shown.
        const auto buttons = [list] { return list() ? list()->btnEquipment : QList<vel::ui::TouchButton *>(); };
        const auto machines = [list] { return list() ? list()->btnEquipment2 : QList<vel::ui::TouchButton *>(); };
        KioskRoad road(m_display, QStringLiteral("22inch-register"));
        road.touch(QStringLiteral("process 도장"), buttonOf(buttons, QStringLiteral("도장")));
        road.touch(QStringLiteral("machine 도장 라인 1"), buttonOf(machines, QStringLiteral("도장 라인 1")));
        road.touch(QStringLiteral("작업등록"), [list] { return list() ? list()->btnJakup : nullptr; });
        // The first save has no product, and confirmAnyNotice accepts whatever notice comes up.
        road.touch(QStringLiteral("저장 without a product"), [] {
            return registration() ? registration()->findChild<QWidget *>(QStringLiteral("cmdSave")) : nullptr;
        });
        confirmAnyNotice(road, QStringLiteral("no product chosen"));
        // The row is found by its 품번 text, and the touch lands in its 차종명 cell.
        touchGridRow(
            road, QStringLiteral("product 86513-HV000"), [] { return registration() ? registration()->ss : nullptr; },
            QStringLiteral("품번"), QStringLiteral("86513-HV000"), QStringLiteral("차종명"));
        road.touch(QStringLiteral("저장"), [] {
            return registration() ? registration()->findChild<QWidget *>(QStringLiteral("cmdSave")) : nullptr;
        });
        confirmNotice(road, QStringLiteral("저장이 완료되었습니다."));
        // The closed dialog and the new row are awaited together, so the job has to show without
        // any further touch.
        road.waitFor(QStringLiteral("the dialog gone, the job listed"), [list] {
            return !registration() && list() && gridRowWith(list()->ss, QStringLiteral("지시순번"), kFirstJob) >= 1;
        });
        // The job's row is found by the expected sequence in 지시순번 and touched at 품명.
        touchGridRow(
            road, QStringLiteral("the registered job"), [list] { return list() ? list()->ss : nullptr; },
            QStringLiteral("지시순번"), kFirstJob, QStringLiteral("품명"));
        road.touch(QStringLiteral("작업취소"), [list] { return list() ? list()->btnCancel : nullptr; });
        confirmNotice(road, QStringLiteral("작업취소가 완료되었습니다."));
        // Reads the table directly and compares the count as text, "0".
        road.check(QStringLiteral("the job gone"), [] {
            return vel::test::queryValue(
                       QStringLiteral("SELECT COUNT(*) FROM B_JAKUPJISI_MASTER WHERE SEQ = '%1'").arg(kFirstJob))
                == QStringLiteral("0");
        });
        // The steps run only here; on failure the message names the step and the window that was
        // on top.
        QVERIFY2(road.walk(), qPrintable(road.failure()));
    }
};

KIOSK_TEST_MAIN(tst_Kiosk22Inch)
#include "tst_kiosk_22inch.moc"
