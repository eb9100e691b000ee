// The log-in form and the site choice driven offscreen on a real embedded
// plant: the employee check (upper case, quotes, the master code), the three
// attempts and the program's end, a database error as a failed attempt, Enter
// pressed and held, the keypad on the boxes, and the windows that follow.

#include "dbrows.h"
#include "modaldriver.h"
#include "plantfixture.h"
#include "screencase.h"
#include "shots.h"

#include "common/clock.h"
#include "common/session.h"
#include "db/dbhelpers.h"
#include "db/errorlog.h"
#include "db/sqltext.h"
#include "db/trace.h"
#include "dialogs/frmkey2_letters.h"
#include "login/frm_s_login.h"
#include "login/frmlogin.h"
#include "login/membercheck.h"
#include "screens/workorder/frm_s_jakupjisi_list_velmorak.h"
#include "screens/workorder/jobstart.h"
#include "ui/forms.h"
#include "ui/touchbutton.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using vel::MsgIcon;
using vel::test::ModalDriver;
using vel::test::press;

namespace {

// Fixed time handed to ScreenCase so every run sees the same day as the plant's work order.
const QDateTime kNow(QDate(2026, 12, 12), QTime(9, 5, 7));

QString employee(const QString &no, const QString &name, const QString &pwd)
{
    // Each value goes through gfSqlStr, so codes and passwords with quotes are stored exactly as
    // written.
    return QStringLiteral("INSERT INTO B_EMPLOYEE (employee_no, employee_name, pwd, emp_power) VALUES ('%1', '%2', "
                          "'%3', '1')")
        .arg(gfSqlStr(no), gfSqlStr(name), gfSqlStr(pwd));
}

// Employees with passwords, among them one whose code is the master code,
// and a work order with one step not started (for a write of User_id).
QStringList plant()
{
    return {
        employee(QStringLiteral("E1001"), QStringLiteral("김영호"), QStringLiteral("PW12")),
        employee(QStringLiteral("O'K1"), QStringLiteral("오경일"), QStringLiteral("P'W1")),
        employee(QStringLiteral("TOVRA"), QStringLiteral("관리자"), QStringLiteral("SECRET")),
        QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER (SEQ, prod_no, process_code, product_code, Jisi_Date, "
                       "order_qty, employee_No, employee_su, equipment_code, end_yn) VALUES ('WO-1', 'PN-1', 'P10', "
                       "'PA', '2026-12-12', 10, 'E01', 1, 'EQ1', '1')"),
        QStringLiteral("INSERT INTO B_JAKUPJISI_MASTER_SUB (SEQ_SUB, SEQ, process_code, product_code, Progress, "
                       "end_yn) VALUES ('WO-1-01', 'WO-1', 'P10', 'PA', 10, '1')"),
    };
}

// One box as the system message box was asked for.
QString box(const vel::MessageRequest &r)
{
    // Joins text, caption and icon number with " | ", so a whole sequence of boxes compares in one
    // QCOMPARE and prints readably on a mismatch.
    return r.text + QStringLiteral(" | ") + r.caption + QStringLiteral(" | ") + QString::number(int(r.icon));
}

QString box(const QString &text, const QString &caption, MsgIcon icon)
{
    return text + QStringLiteral(" | ") + caption + QStringLiteral(" | ") + QString::number(int(icon));
}

QString confirmedBox(const QString &name)
{
    // For a stored name N this gives "N님 확인되었습니다. | 알림 | " followed by the Information icon's
    // number.
    return box(name + QStringLiteral("님 확인되었습니다."), QStringLiteral("알림"), MsgIcon::Information);
}

QString failedBox(int n)
{
    // n is the failure count shown in the box, e.g. failedBox(2) reads "(2회)".
    return box(QStringLiteral("로그인실패! (%1회) 다시 확인하여 주시기 바랍니다.").arg(n), QStringLiteral("로그인실패"),
               MsgIcon::Information);
}

QString finalBox()
{
    // Only the third failure uses the Critical icon and this text.
    return box(QStringLiteral("비밀번호 3회 오류입니다. 프로그램을 종료합니다."), QStringLiteral("로그인실패"),
               MsgIcon::Critical);
}

void sendKey(QWidget *to, Qt::Key key, bool autoRepeat)
{
    // Each call sends a press then a release with the same autoRepeat flag, so a held key is
    // imitated by calls with autoRepeat true.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
    QApplication::sendEvent(to, &release);
}

} // namespace

class tst_LogIn : public vel::test::ScreenCase {
    Q_OBJECT
public:
    tst_LogIn() : ScreenCase(kNow) {}

private:
    // Counts calls of the end hook passed to startCase, i.e. how often the program would have
    // ended.
    int m_ended = 0;
    int m_opened = 0;         // calls of onLoggedIn
    bool m_formShown = false; // the log-in form was still shown when the next window opened
    QString m_userAtOpen;     // gUserID when the next window opened

    FrmLogIn *logIn()
    {
        auto *f = vel::ui::form<FrmLogIn>();
        // The hook is installed only when the form is first shown, so repeated calls in one test
        // keep the same form and hook.
        if (!f->isVisible()) {
            f->show();
            if (!QTest::qWaitForWindowExposed(f))
                qWarning("the log-in form was not exposed");
            // Replaces the opening of the next window with a record of the state at that moment.
            f->onLoggedIn = [this, f] {
                ++m_opened;
                m_formShown = f->isVisible();
                m_userAtOpen = gUserID;
            };
        }
        return f;
    }

    // Types into the boxes (as a keyboard would) and presses "OK".
    void tryLogIn(FrmLogIn *f, const QString &code, const QString &pass)
    {
        // setText bypasses the keypads, giving the boxes exact text.
        f->txt_member_code->setText(code);
        f->txt_member_pass->setText(pass);
        QVERIFY(press(f, QStringLiteral("btn_ok")));
    }

    QStringList boxes() const
    {
        QStringList out;
        // The plant's sink keeps every message box request in the order it was made.
        for (const auto &r : m_plant->sink().shown())
            out << box(r);
        return out;
    }

    QByteArray errorLog() const
    {
        // The log for the current time's file; an absent file reads as empty.
        QFile f(vel::db::errorLogPath(vel::now()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        startCase([this] { ++m_ended; });
    }
    void cleanupTestCase() { endCase(); }
    void init()
    {
        // Each test gets a fresh plant with the rows above; the hook's records are reset after it.
        QVERIFY(startTest(plant()));
        m_ended = 0;
        m_opened = 0;
        m_formShown = false;
        // A value no real user code has, so a test can tell the hook never ran.
        m_userAtOpen = QStringLiteral("<not opened>");
    }
    void cleanup()
    {
        // Stops tracing and clears the keypad's static field, which would otherwise carry over to
        // the next test.
        vel::db::setTraceFile(QString());
        frmKey2_EnglishandNum::KEYPAD_no = QString();
        endTest();
    }

    // ---- one press of "OK" ---------------------------------------------------

    void pressOk_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<bool>("withoutEmployees"); // B_EMPLOYEE dropped first
        QTest::addColumn<QString>("name");          // who logged in; "-" for a failure
        QTest::addColumn<QString>("user");          // gUserID after the press

        // "-" marks a failed press; an empty name is a success whose confirmation has no name in
        // it.
        const QString failed = QStringLiteral("-");
        QTest::newRow("as stored") << "E1001"
                                   << "PW12" << false << "김영호"
                                   << "E1001";
        // Works because the sent statement upper-cases both code and password before comparing.
        QTest::newRow("lower case") << "e1001"
                                    << "pw12" << false << "김영호"
                                    << "E1001";
        QTest::newRow("wrong password") << "E1001"
                                        << "PW13" << false << failed << "";
        QTest::newRow("unknown code") << "E9999"
                                      << "PW12" << false << failed << "";
        QTest::newRow("empty boxes") << ""
                                     << "" << false << failed << "";
        QTest::newRow("quotes in code and password") << "o'k1"
                                                     << "p'w1" << false << "오경일"
                                                     << "O'K1";
        // Unquoted, this password would close its literal and match every row.
        QTest::newRow("quote trick in password") << "E1001"
                                                 << "'OR''='" << false << failed << "";
        // With the table dropped, "tovra" in both boxes still logs in: no statement is sent,
        // gUserID becomes "TOVRA", and the confirmation reads just "님 확인되었습니다.".
        QTest::newRow("master code in both boxes, no check") << "tovra"
                                                             << "Tovra" << true << ""
                                                             << "TOVRA";
        QTest::newRow("master code alone: the employee") << "TOVRA"
                                                         << "SECRET" << false << "관리자"
                                                         << "TOVRA";
        QTest::newRow("master code alone: wrong password") << "TOVRA"
                                                           << "PW12" << false << failed << "";
    }

    void pressOk()
    {
        QFETCH(QString, code);
        QFETCH(QString, pass);
        QFETCH(bool, withoutEmployees);
        QFETCH(QString, name);
        QFETCH(QString, user);
        // Any query would now fail, so an empty trace shows none was sent.
        if (withoutEmployees)
            vel::test::execSql(QStringLiteral("DROP TABLE B_EMPLOYEE"));
        const QString trace = m_plant->folder().file(QStringLiteral("trace.txt"));
        // The trace file receives each statement prefixed with "sent: ".
        vel::db::setTraceFile(trace);

        FrmLogIn *f = logIn();
        // Watches the form so its deletion after a success can be seen.
        QPointer<FrmLogIn> alive(f);
        tryLogIn(f, code, pass);

        QFile t(trace);
        const QString sent = t.open(QIODevice::ReadOnly) ? QString::fromUtf8(t.readAll()) : QString();
        if (withoutEmployees) {
            QVERIFY2(sent.isEmpty(), qPrintable(sent));
        } else {
            // What went out: the code and password upper-cased, each quote doubled.
            const QString statement = QStringLiteral(
                "SELECT EMP.idx, emp.emp_power,emp.employee_name \r\nFROM B_EMPLOYEE EMP\r\nWHERE employee_no = "
                "\r\n'%1'\r\nAND pwd = \r\n'%2'\r\n");
            // Example: "o'k1" becomes "O'K1" and then "O''K1" in the statement.
            const QString expected = statement.arg(code.toUpper().replace(QStringLiteral("'"), QStringLiteral("''")),
                                                   pass.toUpper().replace(QStringLiteral("'"), QStringLiteral("''")));
            QVERIFY2(sent.contains(QStringLiteral("sent: ") + expected), qPrintable(sent));
        }

        QCOMPARE(gUserID, user);
        QCOMPARE(m_ended, 0);
        if (name == QStringLiteral("-")) {
            QCOMPARE(boxes(), QStringList{failedBox(1)});
            // The counter names the next attempt: one failure leaves it at 2.
            QCOMPARE(f->attemptCounter(), 2);
            QCOMPARE(m_opened, 0);
            // The boxes keep their text for a correction.
            QCOMPARE(f->txt_member_code->text(), code);
            QCOMPARE(f->txt_member_pass->text(), pass);
            QVERIFY(f->isVisible());
        } else {
            QCOMPARE(boxes(), QStringList{confirmedBox(name)});
            // The next window opened while the form still stood, after
            // gUserID was set; then the form unloaded.
            QCOMPARE(m_opened, 1);
            QVERIFY(m_formShown);
            QCOMPARE(m_userAtOpen, user);
            // On success the form is unloaded and hidden; its deletion is deferred.
            QVERIFY(!vel::ui::isLoaded<FrmLogIn>());
            QVERIFY(!f->isVisible());
            // Runs the pending deferred deletes, after which the QPointer is null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(alive.isNull());
        }
    }

    void aQuotedCodeIsWrittenWithOneQuote()
    {
        FrmLogIn *f = logIn();
        tryLogIn(f, QStringLiteral("O'K1"), QStringLiteral("P'W1"));
        QCOMPARE(gUserID, QStringLiteral("O'K1"));

        // A later write of the screens carries the code as typed.
        vel::screens::workorder::JobStartInput in;
        in.hasOrders = true;
        in.hasStep = true;
        in.status = QStringLiteral("미완료");
        in.workOrder = QStringLiteral("WO-1");
        in.instructionDate = QStringLiteral("2026-12-12");
        in.step = QStringLiteral("WO-1-01");
        in.processCode = QStringLiteral("P10");
        in.productCode = QStringLiteral("PA");
        in.workerCode = QStringLiteral("E01");
        in.target = QStringLiteral("10");
        in.produced = QStringLiteral("0");
        in.workers = QStringLiteral("1");
        // The job start is called directly with a step marked not done, so it writes a
        // P_SANGSAN_MASTER row carrying gUserID.
        const auto r = vel::screens::workorder::lsJobStart(in);
        QCOMPARE(int(r.outcome), int(vel::screens::workorder::JobStartOutcome::Started));
        // The row holds one quote: gUserID keeps the code unescaped and the write quotes it
        // itself.
        QCOMPARE(vel::test::queryLines(QStringLiteral("SELECT User_id FROM P_SANGSAN_MASTER")),
                 QStringList{QStringLiteral("O'K1")});
    }

    // ---- three attempts ------------------------------------------------------

    void theThirdFailureEndsTheProgram()
    {
        FrmLogIn *f = logIn();
        tryLogIn(f, QStringLiteral("E1001"), QStringLiteral("X1"));
        tryLogIn(f, QStringLiteral("E1001"), QStringLiteral("X2"));
        QCOMPARE(boxes(), QStringList({failedBox(1), failedBox(2)}));
        QCOMPARE(f->attemptCounter(), 3);
        QCOMPARE(m_ended, 0);
        // The connection is still open after two failures.
        QVERIFY(gCon);

        tryLogIn(f, QStringLiteral("E1001"), QStringLiteral("X3"));
        QCOMPARE(boxes(), QStringList({failedBox(1), failedBox(2), finalBox()}));
        QCOMPARE(m_ended, 1);
        QVERIFY(!gCon); // released before the end
        QCOMPARE(gUserID, QString());
        QCOMPARE(m_opened, 0);
    }

    void aDatabaseErrorIsAFailedAttempt()
    {
        // Makes the log-in query itself fail, so the error path is taken.
        vel::test::execSql(QStringLiteral("DROP TABLE B_EMPLOYEE"));
        FrmLogIn *f = logIn();
        tryLogIn(f, QStringLiteral("E1001"), QStringLiteral("PW12"));

        // The database's own message (no icon, the program's title), then
        // the counted failure.
        const auto &shown = m_plant->sink().shown();
        // Two boxes: the database's own message first, then the counted failure.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).icon, MsgIcon::None);
        QVERIFY2(shown.at(0).text.contains(QStringLiteral("B_EMPLOYEE")), qPrintable(shown.at(0).text));
        QCOMPARE(box(shown.at(1)), failedBox(1));
        QCOMPARE(f->attemptCounter(), 2);
        QCOMPARE(gUserID, QString());
        // The log names the error and, in a record of its own, the form.
        const QByteArray log = errorLog();
        QVERIFY2(log.contains("ERR NO("), log.constData());
        QVERIFY2(log.contains(QStringLiteral("ERR LOCATION :  로그인 / \r\n\r\n").toUtf8()), log.constData());

        // It counts towards the three: two more failures end the program.
        tryLogIn(f, QStringLiteral("E1001"), QStringLiteral("PW12"));
        QCOMPARE(m_ended, 0);
        tryLogIn(f, QStringLiteral("E1001"), QStringLiteral("PW12"));
        QCOMPARE(m_ended, 1);
        QCOMPARE(box(m_plant->sink().shown().last()), finalBox());
    }

    // ---- keys and touches ----------------------------------------------------

    void enterIsOkOnlyWhenPressed()
    {
        FrmLogIn *f = logIn();
        f->txt_member_code->setText(QStringLiteral("E1001"));
        f->txt_member_pass->setText(QStringLiteral("WRONG"));

        // A press in the password box, then the key held down: one attempt.
        sendKey(f->txt_member_pass, Qt::Key_Return, false);
        for (int i = 0; i < 30; ++i)
            sendKey(f->txt_member_pass, Qt::Key_Return, true);
        QCOMPARE(boxes(), QStringList{failedBox(1)});
        QCOMPARE(f->attemptCounter(), 2);

        // The keypad's Enter in the code box, and on the form itself.
        sendKey(f->txt_member_code, Qt::Key_Enter, false);
        sendKey(f->txt_member_code, Qt::Key_Enter, true);
        QCOMPARE(boxes(), QStringList({failedBox(1), failedBox(2)}));
        // A repeated Return on the form is ignored too; had it counted as a third failure, m_ended
        // would be 1.
        sendKey(f, Qt::Key_Return, true);
        QCOMPARE(m_ended, 0);

        // The lower-case correct password, sent as one real key click, succeeds on what is the
        // third attempt.
        f->txt_member_pass->setText(QStringLiteral("pw12"));
        QTest::keyClick(f->txt_member_pass, Qt::Key_Return);
        QCOMPARE(boxes(), QStringList({failedBox(1), failedBox(2), confirmedBox(QStringLiteral("김영호"))}));
        QCOMPARE(gUserID, QStringLiteral("E1001"));
    }

    void theBoxesAreFilledFromTheKeypad()
    {
        FrmLogIn *f = logIn();
        QCOMPARE(f->windowTitle(), QStringLiteral(" 로그인"));
        QCOMPARE(f->Label1->text(), QStringLiteral("VERSION 1.0"));
        QCOMPARE(f->txt_member_code->maxLength(), 10);
        QCOMPARE(f->txt_member_pass->maxLength(), 8);
        // No input method (Korean composition, the on-screen keyboard).
        QVERIFY(!f->txt_member_code->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!f->txt_member_pass->testAttribute(Qt::WA_InputMethodEnabled));

        // The keypad opens beside the box it fills, not over it.
        QRect keypadRect;
        // Registers a handler for the next keypad that opens; it runs while the keypad is modal,
        // types, records the geometry and confirms with Command13.
        ModalDriver::onNext<frmKey2_EnglishandNum>([&keypadRect, f](frmKey2_EnglishandNum *k) {
            keypadRect = k->geometry();
            QVERIFY(vel::test::type(k, QStringLiteral("E1001")));
            vel::test::shootWithOverlay(f, k->grab(), k->pos(), QStringLiteral("login_keypad"));
            press(k, QStringLiteral("Command13"));
        });
        QTest::mouseClick(f->txt_member_code, Qt::LeftButton);
        // The test fails unless the driver reports that the handler finished.
        QVERIFY(ModalDriver::finish());
        QCOMPARE(f->txt_member_code->text(), QStringLiteral("E1001"));
        // The code box's rectangle in global coordinates, to compare with the keypad's window
        // geometry.
        const QRect codeBox(f->txt_member_code->mapToGlobal(QPoint(0, 0)), f->txt_member_code->size());
        QVERIFY(!keypadRect.intersects(codeBox));

        ModalDriver::onNext<frmKey2_EnglishandNum>([](frmKey2_EnglishandNum *k) {
            QVERIFY(vel::test::type(k, QStringLiteral("PW12")));
            // The password is masked on the keypad as in its box.
            QCOMPARE(k->Text2->text(), QStringLiteral("PW12"));
            QCOMPARE(k->Text2->displayText().size(), 4);
            QVERIFY(!k->Text2->displayText().contains(QStringLiteral("PW")));
            press(k, QStringLiteral("Command13"));
        });
        QTest::mouseClick(f->txt_member_pass, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(f->txt_member_pass->text(), QStringLiteral("PW12"));
        // The box masks its four characters as "****".
        QCOMPARE(f->txt_member_pass->displayText(), QStringLiteral("****"));
        vel::test::shoot(f, QStringLiteral("login"));

        // A cancelled keypad leaves the box as it was.
        ModalDriver::onNext<frmKey2_EnglishandNum>([](frmKey2_EnglishandNum *k) {
            QVERIFY(vel::test::type(k, QStringLiteral("X")));
            // Command14 cancels, so the typed "X" must not reach the box.
            press(k, QStringLiteral("Command14"));
        });
        QTest::mouseClick(f->txt_member_code, Qt::LeftButton);
        QVERIFY(ModalDriver::finish());
        QCOMPARE(f->txt_member_code->text(), QStringLiteral("E1001"));

        // The values that came from the keypads log in successfully.
        QVERIFY(press(f, QStringLiteral("btn_ok")));
        QCOMPARE(boxes(), QStringList{confirmedBox(QStringLiteral("김영호"))});
        QCOMPARE(gUserID, QStringLiteral("E1001"));
    }

    void exitEndsTheProgramAtOnce()
    {
        FrmLogIn *f = logIn();
        f->txt_member_code->setText(QStringLiteral("E1001"));
        f->txt_member_pass->setText(QStringLiteral("PW12"));
        // Exit ends the program at once even with valid values, showing no box and setting no
        // user.
        QVERIFY(press(f, QStringLiteral("btn_exit")));
        QCOMPARE(m_ended, 1);
        QCOMPARE(boxes(), QStringList());
        QCOMPARE(gUserID, QString());
        QCOMPARE(m_opened, 0);
    }

    // No onLoggedIn hook is set here, so a success opens the real work-order screen.
    void withoutAHookTheWorkOrderScreenOpens()
    {
        auto *f = vel::ui::form<FrmLogIn>();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        tryLogIn(f, QStringLiteral("E1001"), QStringLiteral("PW12"));
        auto *home = vel::ui::loadedForm<frm_S_jakupjisi_list_Velmorak>();
        QVERIFY(home);
        QVERIFY(home->isVisible());
        QVERIFY(!vel::ui::isLoaded<FrmLogIn>());
        QCOMPARE(gUserID, QStringLiteral("E1001"));
        QCOMPARE(boxes(), QStringList{confirmedBox(QStringLiteral("김영호"))});
    }

    // ---- the site choice -----------------------------------------------------

    void siteChoice_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("secondSite");
        QTest::newRow("head office") << "Label1" << false;
        QTest::newRow("second site") << "Label2" << true;
    }

    void siteChoice()
    {
        QFETCH(QString, label);
        QFETCH(bool, secondSite);
        // The argument supplies the second site's name, which becomes Label2's caption.
        auto *f = new frm_S_Login(QStringLiteral("제2공장"));
        QPointer<frm_S_Login> alive(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(f->Label1->caption(), QStringLiteral("본 사"));
        QCOMPARE(f->Label2->caption(), QStringLiteral("제2공장"));
        if (secondSite)
            vel::test::shoot(f, QStringLiteral("site_choice"));

        // Without a hook a touch does nothing.
        QVERIFY(press(f, label));
        QVERIFY(f->isVisible());

        // A site that cannot be reached keeps the choice on the screen.
        QList<bool> chosen;
        bool shownAtChoice = false;
        bool reached = false;
        // Records each choice and whether the form was still visible, and returns whether the site
        // was reached.
        f->onSiteChosen = [&](bool second) {
            chosen << second;
            shownAtChoice = f->isVisible();
            return reached;
        };
        // reached is false, so the form stays on the screen.
        QVERIFY(press(f, label));
        QVERIFY(f->isVisible());
        reached = true;
        // Now reached is true, so the form hides and is deleted later.
        QVERIFY(press(f, label));
        // Both presses reported the same site, the one for the label touched.
        QCOMPARE(chosen, (QList<bool>{secondSite, secondSite}));
        QVERIFY(shownAtChoice);
        QVERIFY(!f->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
    }
};

QTEST_MAIN(tst_LogIn)
#include "tst_login.moc"
