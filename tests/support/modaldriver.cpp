/*
 * Drives modal dialogs from one process-wide State, which is read by a 10 ms timer through poll().
 * schedule() queues expectations and starts that timer. On each tick poll() takes the visible
 * active modal widget and does one of three things: it times out a driven dialog that is still
 * open, it matches the head of the queue and runs its action, or, with nothing queued, it times an
 * unexpected dialog. A HideWatch filter on the application forgets a dialog as soon as it hides.
 * finish() pumps events until the work drains or a summed budget runs out, then reports and clears
 * the errors; findButton, press, type and textOf act on a dialog from inside an action.
 */
#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QQueue>
#include <QTest>
#include <QTimer>

namespace vel::test {

namespace {

// match returns the widget to act on, or null when the open modal widget is not the expected one;
// action then gets that returned widget.
struct Expectation {
    QString what;
    std::function<QWidget *(QWidget *)> match;
    std::function<void(QWidget *)> action;
    int timeoutMs = ModalDriver::kDefaultTimeoutMs;
    QElapsedTimer waiting; // runs from the moment it is first in line
};

// A dialog being timed, either after its action ran or as a stray; a default-constructed Watched
// (null dialog, invalid timer) means nothing is being watched.
struct Watched {
    // A QPointer, so a dialog deleted meanwhile reads as null and is dropped rather than
    // dereferenced.
    QPointer<QWidget> dialog;
    QString what;
    QElapsedTimer since;
    int timeoutMs = ModalDriver::kDefaultTimeoutMs;
};

struct State {
    QQueue<Expectation> queue;
    QList<Watched> driven; // dialogs whose action ran
    Watched stray;         // an open dialog nobody expected
    QStringList errors;
    QTimer *poller = nullptr;
    int running = 0; // actions started, not yet returned
    // When false, fail() only records the message.
    bool report = true;
    int strayTimeoutMs = ModalDriver::kDefaultTimeoutMs;
};

// Built on first use and shared across tests; reset() clears the queue, driven list, stray and
// errors but leaves the poller, running and report as they are.
State &state()
{
    static State s;
    return s;
}

// For example 'QMessageBox "confirm"'; the object name may be empty, giving an empty pair of
// quotes.
QString describe(QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Every message is kept for errors() and finish(); inside a QTest function it also fails the test
// through qFail, and otherwise it only warns.
void fail(const QString &message)
{
    state().errors.append(message);
    if (!state().report)
        return;
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(QStringLiteral("ModalDriver: ") + message), __FILE__, __LINE__);
    else
        qWarning("ModalDriver: %s", qPrintable(message));
}

// Closes a dialog that would otherwise keep exec() waiting for ever.
void forceClose(QWidget *w)
{
    // done(Rejected) makes a dialog's exec() return; a widget that is not a QDialog can only be
    // hidden.
    if (auto *d = qobject_cast<QDialog *>(w))
        d->done(QDialog::Rejected);
    else if (w)
        w->hide();
}

// A dialog that already had its action is neither matched against the next expectation nor timed
// as a stray while it stays open.
bool isDriven(QWidget *w)
{
    for (const Watched &d : state().driven)
        if (d.dialog == w)
            return true;
    return false;
}

void poll();

// A dialog the program keeps and shows again (the notice) is a new
// appearance each time: what was driven or watched of it ends when it hides,
// so its next showing meets the next expectation.
class HideWatch : public QObject {
public:
    using QObject::QObject;
    // Returns false so the hide still reaches the widget; the filter only clears bookkeeping.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Hide && o->isWidgetType()) {
            State &s = state();
            // Walks backwards so that removeAt does not skip the entry after a removed one.
            for (int i = int(s.driven.size()) - 1; i >= 0; --i)
                if (s.driven[i].dialog == o)
                    s.driven.removeAt(i);
            if (s.stray.dialog == o)
                s.stray = Watched();
        }
        return false;
    }
};

// The hide filter and the timer are created once, both parented to qApp; later calls only restart
// a stopped timer.
void ensurePoller()
{
    State &s = state();
    if (!s.poller) {
        qApp->installEventFilter(new HideWatch(qApp));
        s.poller = new QTimer(qApp);
        s.poller->setInterval(10);
        QObject::connect(s.poller, &QTimer::timeout, &poll);
    }
    if (!s.poller->isActive())
        s.poller->start();
}

void poll()
{
    State &s = state();
    QWidget *modal = QApplication::activeModalWidget();
    // A hidden widget that is still reported as active modal counts as no dialog.
    if (modal && !modal->isVisible())
        modal = nullptr;

    // Dialogs already driven that stay open past their time-out.
    for (int i = int(s.driven.size()) - 1; i >= 0; --i) {
        Watched &d = s.driven[i];
        if (!d.dialog || !d.dialog->isVisible()) {
            s.driven.removeAt(i);
            continue;
        }
        // The check fails only while the driven dialog is itself the active modal one, so a dialog
        // covered by a newer one keeps waiting. After one forced close the function returns, and
        // the next tick sees the new modal state.
        if (d.since.elapsed() > d.timeoutMs && modal == d.dialog) {
            fail(
                QStringLiteral("%1 is still open %2 ms after its action ran").arg(describe(d.dialog)).arg(d.timeoutMs));
            QPointer<QWidget> w = d.dialog;
            s.driven.removeAt(i);
            forceClose(w);
            return;
        }
    }

    if (!s.queue.isEmpty()) {
        Expectation &e = s.queue.head();
        // The wait starts only when the expectation reaches the head, so a later expectation's
        // time-out is not used up while earlier ones run.
        if (!e.waiting.isValid())
            e.waiting.start();
        // A driven dialog can stay modal while its action is pending; skipping it keeps the same
        // dialog from being matched twice.
        if (modal && !isDriven(modal)) {
            if (QWidget *target = e.match(modal)) {
                Expectation ex = s.queue.dequeue();
                Watched w;
                w.dialog = target;
                w.what = ex.what;
                w.since.start();
                w.timeoutMs = ex.timeoutMs;
                s.driven.append(w);
                // A matched dialog ends any stray timing.
                s.stray = Watched();
                // The action runs from its own timer event: a dialog it opens
                // in turn is then still seen by this poller.
                ++s.running;
                QPointer<QWidget> guard = target;
                // The guard skips the action if the target was destroyed before this zero-delay
                // timer fired; running is decremented either way, and finish() waits on it.
                QTimer::singleShot(0, qApp, [ex, guard] {
                    if (guard)
                        ex.action(guard);
                    --state().running;
                });
                return;
            }
            // A different dialog is tolerated until the expectation's own time-out. For example,
            // with 5000 ms, a wrong dialog that is open from the start is closed about 5000 ms
            // later, within one 10 ms tick, and the expectation is dropped.
            if (e.waiting.elapsed() > e.timeoutMs) {
                fail(QStringLiteral("expected %1, but %2 is open").arg(e.what, describe(modal)));
                s.queue.dequeue();
                forceClose(modal);
                return;
            }
        } else if (e.waiting.elapsed() > e.timeoutMs) {
            // No modal dialog appeared, or only a driven one: the expectation is dropped and
            // nothing is closed.
            fail(QStringLiteral("no %1 appeared within %2 ms").arg(e.what).arg(e.timeoutMs));
            s.queue.dequeue();
            return;
        }
        return;
    }

    // Nothing expected: a dialog that opens anyway is closed after the
    // default time-out rather than left to hang the test.
    if (modal && !isDriven(modal)) {
        // The first tick that sees a stray only starts its timer; a different stray replaces it
        // and starts timing again.
        if (s.stray.dialog != modal) {
            s.stray = Watched();
            s.stray.dialog = modal;
            s.stray.since.start();
        } else if (s.stray.since.elapsed() > s.strayTimeoutMs) {
            fail(QStringLiteral("unexpected dialog %1 was left open").arg(describe(modal)));
            s.stray = Watched();
            forceClose(modal);
        }
        return;
    }
    // The poller keeps running once started, so that a dialog opened
    // later without an expectation is still caught.
    s.stray = Watched();
}

} // namespace

// Only the head of the queue is ever compared with the open dialog, so expectations are met
// strictly in the order they were scheduled.
void ModalDriver::schedule(const QString &what, std::function<QWidget *(QWidget *)> match,
                           std::function<void(QWidget *)> action, int timeoutMs)
{
    Expectation e;
    e.what = what;
    e.match = std::move(match);
    e.action = std::move(action);
    e.timeoutMs = timeoutMs;
    state().queue.enqueue(std::move(e));
    ensurePoller();
}

void ModalDriver::watch() { ensurePoller(); }

// reset() puts this back to kDefaultTimeoutMs.
void ModalDriver::setStrayTimeout(int ms) { state().strayTimeoutMs = ms; }

// The match is an exact comparison with the widget's objectName.
void ModalDriver::onNextNamed(const QString &objectName, std::function<void(QWidget *)> action, int timeoutMs)
{
    schedule(
        QStringLiteral("dialog \"%1\"").arg(objectName),
        [objectName](QWidget *w) -> QWidget * { return w->objectName() == objectName ? w : nullptr; },
        std::move(action), timeoutMs);
}

bool ModalDriver::finish()
{
    State &s = state();
    // Every pending expectation ends by itself (it runs or times out), so
    // this wait is bounded by the sum of their time-outs.
    qint64 budget = 1000;
    // Budget example: two pending 5000 ms expectations plus one driven 5000 ms dialog give 1000 +
    // 15000 = 16000 ms.
    for (const Expectation &e : s.queue)
        budget += e.timeoutMs;
    for (const Watched &d : s.driven)
        budget += d.timeoutMs;
    QDeadlineTimer deadline(budget);
    while ((!s.queue.isEmpty() || s.running > 0 || !s.driven.isEmpty()) && !deadline.hasExpired()) {
        // Running the event loop lets the poller tick and the queued actions run.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Deletes objects queued by deleteLater, so their QPointers in driven become null and are
        // dropped below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Dropping closed dialogs here lets the loop end without waiting for a poller tick.
        for (int i = int(s.driven.size()) - 1; i >= 0; --i)
            if (!s.driven[i].dialog || !s.driven[i].dialog->isVisible())
                s.driven.removeAt(i);
        // Restarts the timer in case it was stopped while work remains.
        if (!s.queue.isEmpty() || !s.driven.isEmpty())
            ensurePoller();
    }
    if (!s.queue.isEmpty())
        fail(QStringLiteral("%1 action(s) never ran").arg(s.queue.size()));
    // Leftover expectations are discarded so the next test starts with an empty queue.
    s.queue.clear();
    const bool ok = s.errors.isEmpty();
    // Errors are cleared even when there are some, so each finish() reports only what happened
    // since the previous one.
    s.errors.clear();
    return ok;
}

void ModalDriver::setReportFailures(bool on) { state().report = on; }

QStringList ModalDriver::errors() { return state().errors; }

int ModalDriver::pending() { return int(state().queue.size()); }

void ModalDriver::reset()
{
    State &s = state();
    s.queue.clear();
    s.driven.clear();
    s.stray = Watched();
    s.errors.clear();
    s.strayTimeoutMs = ModalDriver::kDefaultTimeoutMs;
}

// findChildren searches recursively. Every button is checked by object name before any is checked
// by caption, so a name match wins over another button's matching caption.
QAbstractButton *findButton(QWidget *dialog, const QString &key)
{
    if (!dialog) {
        fail(QStringLiteral("no dialog to find \"%1\" in").arg(key));
        return nullptr;
    }
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons)
        if (b->objectName() == key)
            return b;
    for (QAbstractButton *b : buttons)
        if (b->text() == key)
            return b;
    fail(QStringLiteral("%1 has no button \"%2\"").arg(describe(dialog), key));
    return nullptr;
}

// Visibility is checked; whether the button is enabled is not.
bool press(QWidget *dialog, const QString &key)
{
    QAbstractButton *b = findButton(dialog, key);
    if (!b)
        return false;
    if (!b->isVisible()) {
        fail(QStringLiteral("button \"%1\" of %2 is hidden").arg(key, describe(dialog)));
        return false;
    }
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    return true;
}

// A null dialog gives false without recording a failure. Typing stops at the first character that
// cannot be pressed, so the characters before it have already been clicked.
bool type(QWidget *dialog, const QString &keys)
{
    if (!dialog)
        return false;
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (const QChar c : keys) {
        QAbstractButton *hit = nullptr;
        for (QAbstractButton *b : buttons)
            if (b->text() == QString(c) && b->isVisible()) {
                hit = b;
                break;
            }
        if (!hit) {
            // For example, "A" with no visible button captioned "A" looks for a button named
            // "cmda".
            const QString name = QStringLiteral("cmd") + c.toLower();
            for (QAbstractButton *b : buttons)
                if (b->objectName() == name) {
                    hit = b;
                    break;
                }
        }
        if (!hit) {
            fail(QStringLiteral("%1 has no key for \"%2\"").arg(describe(dialog), QString(c)));
            return false;
        }
        // Passing the object name when it is set, else the caption, lets findButton look this
        // button up again inside press().
        if (!press(dialog, hit->objectName().isEmpty() ? hit->text() : hit->objectName()))
            return false;
    }
    return true;
}

// findChild searches recursively, and a label is looked for before a line edit of the same name. A
// null dialog gives empty text without a failure.
QString textOf(QWidget *dialog, const QString &objectName)
{
    if (!dialog)
        return QString();
    if (auto *l = dialog->findChild<QLabel *>(objectName))
        return l->text();
    if (auto *e = dialog->findChild<QLineEdit *>(objectName))
        return e->text();
    fail(QStringLiteral("%1 has no label or text box \"%2\"").arg(describe(dialog), objectName));
    return QString();
}

} // namespace vel::test
