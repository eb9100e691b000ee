// The log-in walked on the kiosk display (LOGIN=1): the code and the
// password on the letter keypad (the password masked there too), the
// confirmation box over the form, and the home screen after it.

#include "kioskcase.h"

#include "common/session.h"
#include "dialogs/frmkey2_letters.h"
#include "login/frmlogin.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "ui/systembox.h"
#include "ui/touchbutton.h"

#include <QLineEdit>

using namespace vel::kiosk;
using Keypad = frmKey2_EnglishandNum;

namespace {

// Road steps: `keys` on the letter keypad in front, then its confirm key.
KioskRoad &letters(KioskRoad &road, const QString &keys)
{
    // One touch step per character, each finding its key when the walk reaches it.
    for (const QChar k : keys)
        road.touch(QStringLiteral("keypad %1").arg(k), [k]() -> QWidget * {
            // nullptr while no letter keypad is open.
            Keypad *pad = modal<Keypad>();
            if (!pad)
                return nullptr;
            // Letter keys are matched by their visible caption rather than an object name; a
            // character with no visible key yields nullptr.
            for (QAbstractButton *b : pad->findChildren<QAbstractButton *>())
                if (b->isVisible() && b->text() == QString(k))
                    return b;
            return nullptr;
        });
    // Returns the road so a caller can go on adding steps.
    return road.touch(QStringLiteral("keypad 확인"), [] { return inModal<Keypad>(QStringLiteral("Command13")); });
}

} // namespace

class tst_KioskLogin : public KioskCase {
    Q_OBJECT

private slots:
    void initTestCase() { startKiosk(); }
    void init()
    {
        // LOGIN set to "1" makes the kiosk open on the log-in form.
        startRoad([](vel::startup::TerminalSettings &t) { t.LOGIN = QStringLiteral("1"); });
    }
    void cleanup() { endRoad(); }

    void logInWithTheKeypads()
    {
        firstWindow();
        const auto form = [] { return shown<FrmLogIn>(); };
        KioskRoad road(m_display, QStringLiteral("login"));
        road.touch(QStringLiteral("사원번호"), [form] { return form() ? form()->txt_member_code : nullptr; });
        letters(road, QStringLiteral("E1001"));
        road.touch(QStringLiteral("비밀번호"), [form] { return form() ? form()->txt_member_pass : nullptr; });
        // Digit keys, unlike letters, are found by object name: cmd1, cmd2, cmd3.
        for (const QChar k : QStringLiteral("123"))
            road.touch(QStringLiteral("keypad %1").arg(k),
                       [k] { return inModal<Keypad>(QStringLiteral("cmd%1").arg(k)); });
        // The keypad's box holds the real "123" while its shown text is three characters with no
        // '1' in them, so the digits are masked.
        road.waitFor(QStringLiteral("the password masked on the keypad"), [] {
            Keypad *pad = modal<Keypad>();
            return pad && pad->Text2->text() == QStringLiteral("123") && pad->Text2->displayText().size() == 3
                && !pad->Text2->displayText().contains(QLatin1Char('1'));
        });
        // A fourth digit is typed only after the masking check, then the keypad is confirmed.
        road.touch(QStringLiteral("keypad 4"), [] { return inModal<Keypad>(QStringLiteral("cmd4")); });
        road.touch(QStringLiteral("keypad 확인"), [] { return inModal<Keypad>(QStringLiteral("Command13")); });
        road.touch(QStringLiteral("로그인"), [form] { return form() ? form()->btn_ok : nullptr; });
        // Touches the first button of the system message box that confirms the log-in.
        road.touch(QStringLiteral("the confirmation's button"), []() -> QWidget * {
            auto *box = modal<vel::ui::SystemMessageBox>();
            return box && !box->buttons().isEmpty() ? box->buttons().first() : nullptr;
        });
        road.waitFor(QStringLiteral("the home screen"),
                     [] { return shown<frm_S_jakupjisi_list_Velmorak>() != nullptr; });
        // gUserID holds the code typed on the letter keypad.
        road.check(QStringLiteral("the operator logged in"), [] { return gUserID == QStringLiteral("E1001"); });
        QVERIFY2(road.walk(), qPrintable(road.failure()));
    }
};

KIOSK_TEST_MAIN(tst_KioskLogin)
#include "tst_kiosk_login.moc"
