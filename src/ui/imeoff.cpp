#include "imeoff.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QWidget>

namespace {

constexpr const char *kGuardName = "velImeOffGuard";

// Keeps input methods away from one box: re-applies the switch whenever the
// box would turn them on again, and drops any composition an input method
// still sends.
class ImeOffGuard : public QObject {
public:
    explicit ImeOffGuard(QWidget *box) : QObject(box) { setObjectName(QLatin1String(kGuardName)); }

    static void apply(QWidget *box)
    {
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setInputMethodHints(box->inputMethodHints() | Qt::ImhLatinOnly | Qt::ImhPreferLatin);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::InputMethod: {
            // Latin text typed through an input method still arrives;
            // anything being composed or committed beyond Latin-1 does not.
            auto *ime = static_cast<QInputMethodEvent *>(event);
            const QString commit = ime->commitString();
            for (QChar c : commit)
                if (c.unicode() > 0xFF)
                    return true;
            if (!ime->preeditString().isEmpty())
                return true;
            return false;
        }
        case QEvent::ReadOnlyChange:
        case QEvent::FocusIn:
        case QEvent::Show: apply(box); return false;
        default: return false;
        }
    }
};

} // namespace

void gsImeOff(QWidget *box)
{
    if (!box)
        return;
    ImeOffGuard::apply(box);
    if (!vel::ui::isImeOff(box))
        box->installEventFilter(new ImeOffGuard(box));
}

namespace vel::ui {

bool isImeOff(const QWidget *box)
{
    return box && box->findChild<QObject *>(QLatin1String(kGuardName), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace vel::ui
