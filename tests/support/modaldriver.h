#pragma once
// Drives the program's modal dialogs from a test. Schedule what to do with
// the next dialog, then call the code that opens it:
//
//     ModalDriver::onNext<frmKey2>([](frmKey2 *k) { type(k, "7"); press(k, "Command13"); });
//     lsSomethingThatAsksForANumber();
//     QVERIFY(ModalDriver::finish());
//     QCOMPARE(frmKey2::KEYPAD_no, "7");
//
// While actions are pending, a poller waits (inside the dialog's own event
// loop) for QApplication::activeModalWidget() to be a dialog of the expected
// class or object name and runs the action on it. The test fails instead of
// hanging when no such dialog appears within the time-out, when another
// dialog is open instead, or when a dialog is still open a time-out after
// its action ran (it is then closed, so exec() returns).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <typeinfo>

class QAbstractButton;

namespace vel::test {

class ModalDriver {
public:
    static constexpr int kDefaultTimeoutMs = 5000;

    // The next modal dialog must be a T (dynamic_cast); `action` runs on it.
    template <class T>
    static void onNext(std::function<void(T *)> action, int timeoutMs = kDefaultTimeoutMs)
    {
        schedule(
            typeName<T>(), [](QWidget *w) -> QWidget * { return dynamic_cast<T *>(w) ? w : nullptr; },
            [action](QWidget *w) { action(dynamic_cast<T *>(w)); }, timeoutMs);
    }

    // The next modal dialog must have the object name `objectName`.
    static void onNextNamed(const QString &objectName, std::function<void(QWidget *)> action,
                            int timeoutMs = kDefaultTimeoutMs);

    // Processes events until every scheduled action has run or timed out
    // and no driven dialog is left open. True when nothing went wrong since
    // the last finish(); the errors are then cleared.
    static bool finish();
    // What went wrong since the last finish() (also reported to QTest).
    static QStringList errors();
    // Actions not yet run.
    static int pending();
    // Drops pending actions and errors (a test's cleanup).
    static void reset();
    // Whether failures are also reported to QTest (default). The driver's
    // own tests switch it off to check the failures it records.
    static void setReportFailures(bool on);

    // Starts watching for modal dialogs without scheduling anything: a dialog
    // that opens unexpectedly is then closed (and reported) after the
    // default time-out instead of hanging the test. onNext starts it too.
    static void watch();
    // How long an unexpected dialog may stay open (default kDefaultTimeoutMs).
    static void setStrayTimeout(int ms);

private:
    template <class T>
    static QString typeName()
    {
        if constexpr (requires { T::staticMetaObject; })
            return QString::fromLatin1(T::staticMetaObject.className());
        else
            return QString::fromLatin1(typeid(T).name());
    }

    static void schedule(const QString &what, std::function<QWidget *(QWidget *)> match,
                         std::function<void(QWidget *)> action, int timeoutMs);
};

// The button of `dialog` with the object name, else the caption, `key`.
// Null (and a test failure) when there is none.
QAbstractButton *findButton(QWidget *dialog, const QString &key);
// Touches that button (a real mouse click at its centre). False and a test
// failure when it is missing or hidden.
bool press(QWidget *dialog, const QString &key);
// Presses one key per character: the button captioned with the character,
// else the one named "cmd" + the character in lower case.
bool type(QWidget *dialog, const QString &keys);
// The text of the label or text box named `objectName` inside `dialog`.
QString textOf(QWidget *dialog, const QString &objectName);

} // namespace vel::test
