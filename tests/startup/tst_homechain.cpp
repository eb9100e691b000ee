// The windows after the connection, as the [TERMINAL] keys choose them: the
// home screen each HOME names, the log-in first with LOGIN=1 (and the home
// screen after it, the log-in gone), and when the site choice comes between.

#include "screencase.h"

#include "common/session.h"
#include "general/frm_s_jakupjisi_list.h"
#include "general/frm_s_jakupjisi_list_22inch.h"
#include "login/frmlogin.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "startup/config.h"
#include "startup/homechain.h"
#include "ui/forms.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using vel::startup::EngineKind;
using vel::startup::terminalSettings;

namespace {

// The fixed clock handed to ScreenCase for every test in this case.
const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));

// Resets the terminal keys to a fresh TerminalSettings before setting the few this test reads, so
// keys from an earlier row never carry into the next; JOBREGISTER stays "0" in every row.
void setKeys(const QString &home, bool logIn, const QString &site2db = QString(),
             EngineKind engine = EngineKind::Embedded)
{
    auto &t = terminalSettings();
    t = vel::startup::TerminalSettings();
    t.HOME = home;
    // LOGIN is kept as the text "1" or "0", not as a bool.
    t.LOGIN = logIn ? QStringLiteral("1") : QStringLiteral("0");
    t.JOBREGISTER = QStringLiteral("0");
    t.SITE2DB = site2db;
    t.engine = engine;
}

// Gives the meta-object's class name, or an empty string for a null widget, so a missing window
// fails the comparison instead of crashing.
QString className(QWidget *w) { return w ? QString::fromLatin1(w->metaObject()->className()) : QString(); }

} // namespace

class tst_HomeChain : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_HomeChain() : ScreenCase(kNow) {}

private slots:
    void initTestCase() { startCase(); }
    void cleanupTestCase()
    {
        // The keys are shared through terminalSettings(), so they go back to their defaults before
        // the case ends.
        terminalSettings() = vel::startup::TerminalSettings();
        endCase();
    }
    void init()
    {
        // Each test starts with one employee, E1001 with password 1234, whom the log-in rows type
        // in.
        QVERIFY(startTest({QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no, employee_name, pwd) "
                                          "VALUES ('E1001', '김영호', '1234')")}));
    }
    void cleanup() { endTest(); }

    void theKeysChooseTheWindows_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("logIn");
        QTest::addColumn<QString>("homeClass");
        // The "no keys" row still sets HOME, to CUSTOMER, and expects the customer home class.
        QTest::newRow("no keys") << "CUSTOMER" << false << "frm_S_jakupjisi_list_Velmorak";
        QTest::newRow("general") << "GENERAL" << false << "frm_S_jakupjisi_list";
        QTest::newRow("22-inch") << "22INCH" << false << "frm_S_jakupjisi_list_22inch";
        QTest::newRow("log-in, then the customer home") << "CUSTOMER" << true << "frm_S_jakupjisi_list_Velmorak";
        QTest::newRow("log-in, then the general home") << "GENERAL" << true << "frm_S_jakupjisi_list";
    }
    void theKeysChooseTheWindows()
    {
        QFETCH(QString, home);
        QFETCH(bool, logIn);
        QFETCH(QString, homeClass);
        setKeys(home, logIn);

        QWidget *first = vel::startup::openFirstWindow();
        first->show(); // as the start-up window does
        QVERIFY(QTest::qWaitForWindowExposed(first));
        if (!logIn) {
            QCOMPARE(className(first), homeClass);
            return;
        }
        QCOMPARE(className(first), QStringLiteral("FrmLogIn"));
        // While the log-in window is up, the customer home form is not loaded yet.
        QVERIFY(!vel::ui::loadedForm<frm_S_jakupjisi_list_Velmorak>());
        auto *login = static_cast<FrmLogIn *>(first);
        // The QPointer turns null once the log-in window is deleted, which the last check needs.
        QPointer<FrmLogIn> alive(login);
        // The number is typed in lower case while the stored one is upper case; gUserID is then
        // expected as E1001.
        login->txt_member_code->setText(QStringLiteral("e1001"));
        login->txt_member_pass->setText(QStringLiteral("1234"));
        login->btn_ok->click();
        // Runs the pending deferred deletes now, so the log-in window is really gone before the
        // top-level windows are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(gUserID, QStringLiteral("E1001"));
        // Only visible top-level windows count, and exactly one, of the home class, must be left.
        QStringList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << className(w);
        QCOMPARE(shown, QStringList{homeClass});
        QVERIFY(alive.isNull());
    }

    // The site choice only for the general home on the plant's server with a
    // second site named.
    void whenTheSiteChoiceComes_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("site2db");
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("wanted");
        // The engine kind goes through the table as an int and is cast back to EngineKind in the
        // test.
        const int odbc = int(EngineKind::Odbc);
        const int embedded = int(EngineKind::Embedded);
        QTest::newRow("general, second site, server") << "GENERAL" << "MES_PLANT2" << odbc << true;
        QTest::newRow("no second site") << "GENERAL" << "" << odbc << false;
        QTest::newRow("embedded database") << "GENERAL" << "MES_PLANT2" << embedded << false;
        QTest::newRow("customer home") << "CUSTOMER" << "MES_PLANT2" << odbc << false;
        QTest::newRow("22-inch home") << "22INCH" << "MES_PLANT2" << odbc << false;
    }
    void whenTheSiteChoiceComes()
    {
        QFETCH(QString, home);
        QFETCH(QString, site2db);
        QFETCH(int, engine);
        QFETCH(bool, wanted);
        setKeys(home, false, site2db, EngineKind(engine));
        // The choice is checked straight from the keys, with no window opened.
        QCOMPARE(vel::startup::siteChoiceWanted(), wanted);
    }
};

QTEST_MAIN(tst_HomeChain)
#include "tst_homechain.moc"
