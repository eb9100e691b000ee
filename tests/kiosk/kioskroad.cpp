/*
 * Builds a list of steps that touch the kiosk display through KioskDisplay, and finds keys and
 * pop-up entries of the on-screen keyboard for those steps. The builder methods only append steps.
 * walk() runs them from a 20 ms timer, one step per tick() at most, so the steps go on inside the
 * modal loops that touches open. A touch step goes only when its point and the X window on top
 * there have stayed the same for kStillMs and that window is the target's; a ringed picture is
 * then saved and the touch is sent. A step that does not advance within the step time-out fails
 * the road, and finish() then rejects the modal dialogs still open.
 */
#include "kioskroad.h"

#include "ui/onscreenkeyboard.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace vel::kiosk {

namespace {

// Longer than the touch guard of a window that appeared or was uncovered:
// a finger does not touch what has not been there for a moment.
constexpr int kStillMs = 450;
// How often tick() runs: Wait and Check conditions are polled at this rate, and a still wait of
// kStillMs spans about 23 ticks.
constexpr int kTickMs = 20;

// Turns a road or step name into part of a file name: each character that is neither a letter, a
// digit nor one of "-_." becomes '_', so "저장 without a product" becomes "저장_without_a_product";
// Hangul counts as letters.
QString fileSafe(QString text)
{
    static const QString allowed = QStringLiteral("-_.");
    for (QChar &c : text)
        if (!c.isLetterOrNumber() && !allowed.contains(c))
            c = QLatin1Char('_');
    return text.left(60);
}

// The keys of the keyboard's layout that match: a key has a key code and
// the text it types.
void collectKeys(QQuickItem *item, const std::function<bool(QQuickItem *)> &match, QList<QQuickItem *> &out)
{
    // Depth-first; a hidden item is left out together with its whole subtree.
    if (!item || !item->isVisible())
        return;
    const QVariant enabled = item->property("enabled");
    // An item counts as a key when it has both "key" and "displayText" properties, is not disabled
    // (an item without "enabled" passes), has a non-empty size and matches; its children are
    // searched as well, so `out` is in tree order, parents before children.
    if (item->property("key").isValid() && item->property("displayText").isValid()
        && (!enabled.isValid() || enabled.toBool()) && item->width() > 0 && item->height() > 0 && match(item))
        out << item;
    for (QQuickItem *child : item->childItems())
        collectKeys(child, match, out);
}

// Nothing while the keyboard's window is hidden or the input method reports the panel hidden; both
// must hold.
std::optional<TouchTarget> keyboardKeyWhere(const std::function<bool(QQuickItem *)> &match)
{
    auto *window = qobject_cast<QQuickWindow *>(vel::ui::onScreenKeyboardWindow());
    if (!window || !window->isVisible() || !QGuiApplication::inputMethod()->isVisible())
        return std::nullopt;
    QList<QQuickItem *> keys;
    collectKeys(window->contentItem(), match, keys);
    if (keys.isEmpty())
        return std::nullopt;
    // With several matches, the first in tree order is touched.
    QQuickItem *key = keys.first();
    const QPointF centre = key->mapToScene(QPointF(key->width() / 2, key->height() / 2));
    // The key's centre goes from scene to display coordinates, and the keyboard's own window is
    // the one that must be on top there.
    return TouchTarget{window->mapToGlobal(centre.toPoint()), window};
}

} // namespace

// Pictures go under VELMORAK_KIOSK_SHOTS from the environment, or the build-time value of that
// name when it is unset, in a folder named after the road.
KioskRoad::KioskRoad(KioskDisplay &display, QString name) : m_display(display), m_name(std::move(name))
{
    const QString root = qEnvironmentVariable("VELMORAK_KIOSK_SHOTS", QStringLiteral(VELMORAK_KIOSK_SHOTS));
    m_folder = QDir(root).filePath(fileSafe(m_name));
    // The folder is emptied first, so it keeps only this run's pictures; two roads with the same
    // name share one folder.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
}

KioskRoad &KioskRoad::touch(const QString &what, FindWidget find)
{
    return touchAt(what, std::move(find), [](QWidget *w) { return w->rect().center(); });
}

// The widget is looked up again on every tick, so one that appears later is found. It counts only
// when shown and when its top-level window has a platform window that is exposed; that top-level
// window, not the widget, is the one that must be on top.
KioskRoad &KioskRoad::touchAt(const QString &what, FindWidget find, std::function<QPoint(QWidget *)> local)
{
    return touchTarget(what, [find, local]() -> std::optional<TouchTarget> {
        QWidget *w = find();
        if (!w || !w->isVisible() || !w->window()->windowHandle() || !w->window()->windowHandle()->isExposed())
            return std::nullopt;
        return TouchTarget{w->mapToGlobal(local(w)), w->window()->windowHandle()};
    });
}

KioskRoad &KioskRoad::touchTarget(const QString &what, Locate locate)
{
    // Appending is all that happens here; nothing runs until walk().
    m_steps << Step{Step::Touch, what, false, std::move(locate), {}};
    return *this;
}

KioskRoad &KioskRoad::doubleTouch(const QString &what, FindWidget find)
{
    touch(what, std::move(find));
    // touch() appends exactly one step, so last() is the step just added.
    m_steps.last().twice = true;
    return *this;
}

KioskRoad &KioskRoad::typeKeys(const QString &what, const QString &keys)
{
    // One touch step per UTF-16 character, each finding the key whose "text" is that character:
    // "ㄱㅣㅁ" gives three steps, "name key ㄱ", "name key ㅣ" and "name key ㅁ".
    for (const QChar key : keys) {
        const QString cap(key);
        touchTarget(what + QStringLiteral(" key ") + cap, [cap] { return keyboardKey(cap); });
    }
    return *this;
}

KioskRoad &KioskRoad::waitFor(const QString &what, std::function<bool()> condition)
{
    // The condition is polled each tick until it returns true or the step times out.
    m_steps << Step{Step::Wait, what, false, {}, std::move(condition)};
    return *this;
}

KioskRoad &KioskRoad::pressAndHold(const QString &what, Locate locate, int holdMs)
{
    m_steps << Step{Step::Press, what, false, std::move(locate), {}};
    // The hold is a pause step straight after the press; its clock restarts when the press
    // advances, so the finger stays down at least holdMs.
    return pause(what + QStringLiteral(" (held)"), holdMs);
}

KioskRoad &KioskRoad::slideAndLift(const QString &what, Locate locate)
{
    // Unlike a touch, a lift neither waits for stillness nor checks the window on top.
    m_steps << Step{Step::Lift, what, false, std::move(locate), {}};
    return *this;
}

KioskRoad &KioskRoad::pause(const QString &what, int ms)
{
    // m_stepClock restarts whenever a step advances, so this counts from the moment the pause
    // became current; with 900 it advances on the first tick at or after 900 ms.
    return waitFor(what, [this, ms] { return m_stepClock.elapsed() >= ms; });
}

KioskRoad &KioskRoad::check(const QString &what, std::function<bool()> action)
{
    // Runs once: false fails the road at once, with no waiting and no retry.
    m_steps << Step{Step::Check, what, false, {}, std::move(action)};
    return *this;
}

bool KioskRoad::walk()
{
    // The run state is reset here, so the same road can be walked again.
    m_next = 0;
    m_done = false;
    m_failure.clear();
    m_stepClock.start();
    m_stillClock.invalidate();
    QTimer timer;
    timer.setInterval(kTickMs);
    QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
    timer.start();
    // The steps run from the timer, also inside the modal loops the touches
    // open; this loop only waits for the last one.
    while (!m_done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    timer.stop();
    return m_failure.isEmpty();
}

// Does at most one step per call; after m_done every call returns at once.
void KioskRoad::tick()
{
    if (m_done)
        return;
    // Past the last step the road ends without failure, unless finish() finds a dialog still open.
    if (m_next >= m_steps.size()) {
        finish();
        return;
    }
    const Step &step = m_steps.at(m_next);
    bool advanced = false;
    switch (step.kind) {
    case Step::Touch:
    case Step::Press: advanced = advanceTouch(step); break;
    case Step::Lift:
        // The finger is down: the target only has to be there.
        if (const std::optional<TouchTarget> target = step.locate()) {
            saveTouchPicture(step.what, target->global);
            m_display.slideAndLift(target->global);
            advanced = true;
        }
        break;
    case Step::Wait: advanced = step.condition(); break;
    case Step::Check:
        if (!step.condition()) {
            fail(QStringLiteral("check failed"));
            return;
        }
        advanced = true;
        break;
    }
    // Advancing restarts the step clock for the next step's time-out and pause, and drops the
    // stillness record so the next touch waits its own still time.
    if (advanced) {
        ++m_next;
        m_stepClock.start();
        m_stillClock.invalidate();
        return;
    }
    // With the default 15000 ms, a touch reports "not touchable within 15000 ms"; every other kind
    // reports "did not happen".
    if (m_stepClock.elapsed() > m_stepTimeoutMs)
        fail(step.kind == Step::Touch ? QStringLiteral("not touchable within %1 ms").arg(m_stepTimeoutMs)
                                      : QStringLiteral("did not happen within %1 ms").arg(m_stepTimeoutMs));
}

bool KioskRoad::advanceTouch(const Step &step)
{
    const std::optional<TouchTarget> target = step.locate();
    // A window the QPointer lost counts as no target and starts the stillness wait again.
    if (!target || !target->window) {
        m_stillClock.invalidate();
        return false;
    }
    // Asked on every tick, before the still test, so a window mapped over the point starts the
    // wait again.
    const uint32_t top = m_display.topWindowAt(target->global);
    const uint32_t wanted = uint32_t(target->window->winId());
    // The point and the window on top there must have stood still for a
    // moment; anything that moves or appears starts the wait again.
    const QPoint key = target->global;
    // The first sighting, or any change of point or top window, restarts the clock: a button
    // sliding in moves its point on each tick and is touched only 450 ms after it stops.
    if (!m_stillClock.isValid() || key != m_lastPoint || top != m_lastTop) {
        m_lastPoint = key;
        m_lastTop = top;
        m_stillClock.start();
        return false;
    }
    if (m_stillClock.elapsed() < kStillMs)
        return false;
    // The step keeps waiting; only if it times out does fail() name what was on top.
    if (top != wanted) {
        // Wrong window on top: it may still change; the step's time-out
        // reports it with what is on top instead.
        m_blockedBy = describeWindow(top);
        return false;
    }
    m_blockedBy.clear();
    // The picture is taken before the touch, so it shows what the finger met.
    saveTouchPicture(step.what, target->global);
    // A press leaves the finger down; the pause that pressAndHold adds follows it.
    if (step.kind == Step::Press) {
        m_display.press(target->global);
        return true;
    }
    m_display.touch(target->global);
    // The second touch comes from a single-shot timer 150 ms later without any test of the window
    // on top, after the step has already advanced.
    if (step.twice) {
        const QPoint at = target->global;
        QTimer::singleShot(150, [this, at] { m_display.touch(at); });
    }
    return true;
}

// Compares `id` with our windows; 0 is the root, and an id that none of ours has belongs to
// another X client and is shown in hex.
QString KioskRoad::describeWindow(uint32_t id)
{
    if (id == 0)
        return QStringLiteral("the bare display");
    for (QWindow *w : QGuiApplication::allWindows()) {
        // handle() is tested first, since winId() would create a platform window for a window that
        // has none.
        if (w->handle() && uint32_t(w->winId()) == id) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->windowHandle() == w)
                    return QStringLiteral("%1 \"%2\" (%3)")
                        .arg(QString::fromLatin1(top->metaObject()->className()), top->objectName(),
                             top->windowTitle());
            // The window of a top-level widget is described by that widget's class, name and
            // title, any other by its own class and name.
            return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        }
    }
    return QStringLiteral("window 0x%1 of another program").arg(id, 0, 16);
}

void KioskRoad::saveTouchPicture(const QString &what, QPoint at)
{
    QImage shot = m_display.picture();
    // A null picture saves nothing and leaves the counter as it was.
    if (shot.isNull())
        return;
    QPainter p(&shot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 20, 20), 4));
    p.drawEllipse(at, 22, 22);
    p.end();
    // The counter is padded to two digits: the third picture of step "저장" is "03-저장.png".
    shot.save(QDir(m_folder).filePath(
        QStringLiteral("%1-%2.png").arg(++m_pictures, 2, 10, QLatin1Char('0')).arg(fileSafe(what))));
}

void KioskRoad::fail(const QString &why)
{
    // Called only from tick(), while m_next is the current step; "step %2" counts from 1.
    const Step &step = m_steps.at(m_next);
    m_failure = QStringLiteral("road \"%1\", step %2 \"%3\": %4").arg(m_name).arg(m_next + 1).arg(step.what, why);
    if (!m_blockedBy.isEmpty())
        m_failure += QStringLiteral("; on top at the touch point: ") + m_blockedBy;
    // A picture of what the display showed when the road stopped.
    const QImage shot = m_display.picture();
    if (!shot.isNull())
        shot.save(QDir(m_folder).filePath(QStringLiteral("failed-%1.png").arg(fileSafe(step.what))));
    finish();
}

void KioskRoad::finish()
{
    // Set first, so ticks that arrive inside the loops the dialogs leave do nothing.
    m_done = true;
    // A road that stopped with a dialog open ends it, so the loops return.
    for (int guard = 0; guard < 20; ++guard) {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            break;
        dialog->done(QDialog::Rejected);
        // Only the first dialog is named, and only when no step failed; a road whose steps all
        // passed still fails if it left a dialog open.
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("road \"%1\" ended with a dialog open: %2").arg(m_name, dialog->objectName());
    }
}

std::optional<TouchTarget> keyboardKey(const QString &cap)
{
    // Compares "text"; keyboardKeyShowing compares "displayText" instead.
    return keyboardKeyWhere([&cap](QQuickItem *k) { return k->property("text").toString() == cap; });
}

// Breadth-first, so the shallowest match wins; hidden items are skipped with their subtrees, and
// the input method's visibility is not asked.
std::optional<TouchTarget> keyboardPopupItem(const std::function<bool(QQuickItem *)> &match)
{
    auto *window = qobject_cast<QQuickWindow *>(vel::ui::onScreenKeyboardWindow());
    if (!window || !window->isVisible())
        return std::nullopt;
    QList<QQuickItem *> all{window->contentItem()};
    for (int i = 0; i < all.size(); ++i) {
        QQuickItem *item = all.at(i);
        if (!item->isVisible())
            continue;
        if (item->width() > 0 && item->height() > 0 && match(item)) {
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            return TouchTarget{window->mapToGlobal(centre.toPoint()), window};
        }
        all << item->childItems();
    }
    return std::nullopt;
}

std::optional<TouchTarget> functionListEntry(int index)
{
    QQuickItem *entry = nullptr;
    // The match doubles as a search: it takes the first visible list view with at least two
    // entries that has a cell at `index`, and records that cell; the list's own centre, which
    // keyboardPopupItem returns, is dropped.
    keyboardPopupItem([&entry, index](QQuickItem *i) {
        if (!i->inherits("QQuickListView") || i->property("count").toInt() < 2)
            return false;
        // The entries are the list's cells from the left; its highlight
        // stands over the current one, so the cells are told by place.
        auto *content = i->property("contentItem").value<QQuickItem *>();
        QList<QQuickItem *> cells;
        // Cells are kept once per x, the first one seen. The +1 is needed because qFuzzyCompare
        // fails at 0: x values 0, 0, 80 and 160 give three cells, and index 1 is the one at 80.
        for (QQuickItem *c : content ? content->childItems() : QList<QQuickItem *>())
            if (c->isVisible() && c->width() > 0 && std::none_of(cells.cbegin(), cells.cend(), [c](QQuickItem *o) {
                    return qFuzzyCompare(o->x() + 1, c->x() + 1);
                }))
                cells << c;
        std::sort(cells.begin(), cells.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        if (index >= cells.size())
            return false;
        entry = cells.at(index);
        return true;
    });
    if (!entry)
        return std::nullopt;
    // keyboardPopupItem found the entry only with this window visible, so it is not null here.
    auto *window = qobject_cast<QQuickWindow *>(vel::ui::onScreenKeyboardWindow());
    const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
    return TouchTarget{window->mapToGlobal(centre.toPoint()), window};
}

std::optional<TouchTarget> keyboardKeyShowing(const QString &caption)
{
    return keyboardKeyWhere([&caption](QQuickItem *k) { return k->property("displayText").toString() == caption; });
}

std::optional<TouchTarget> keyboardKeyWithCode(int code)
{
    return keyboardKeyWhere([code](QQuickItem *k) { return k->property("key").toInt() == code; });
}

QRect keyboardRect()
{
    QWindow *window = vel::ui::onScreenKeyboardWindow();
    if (!keyboardVisible())
        return QRect();
    // The input method's rectangle is taken as relative to the keyboard window and shifted by its
    // position: keys at (0,0,1920,400) in a window at (0,680) give (0,680,1920,400).
    return QGuiApplication::inputMethod()->keyboardRectangle().toAlignedRect().translated(window->position());
}

bool keyboardVisible()
{
    QWindow *window = vel::ui::onScreenKeyboardWindow();
    return window && window->isVisible() && QGuiApplication::inputMethod()->isVisible();
}

} // namespace vel::kiosk
