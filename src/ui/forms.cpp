/*
 * Keeps one window per form type in a function-local table of guarded pointers, so a form deleted
 * by any route reads as not loaded. The form templates go through findForm and registerForm;
 * unloading drops the entry, hides the window and defers its deletion, marking it with a property
 * so screenGeometryOf skips windows that still exist but are on their way out.
 */
#include "forms.h"
#include "housestyle.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace vel::ui {

namespace {
constexpr const char *kUnloadedProperty = "velUnloaded";

QHash<std::type_index, QPointer<QWidget>> &registry()
{
    static QHash<std::type_index, QPointer<QWidget>> forms;
    return forms;
}
} // namespace

namespace detail {

QWidget *findForm(std::type_index type)
{
    auto &forms = registry();
    const auto it = forms.find(type);
    if (it == forms.end())
        return nullptr;
    // A form deleted elsewhere leaves a null guard; dropping it here lets the next form<T>()
    // create a new one.
    if (!*it) {
        forms.erase(it);
        return nullptr;
    }
    return it->data();
}

void registerForm(std::type_index type, QWidget *form) { registry().insert(type, form); }

} // namespace detail

void unload(QWidget *form)
{
    if (!form)
        return;
    auto &forms = registry();
    for (auto it = forms.begin(); it != forms.end();) {
        if (*it == form || !*it)
            it = forms.erase(it);
        else
            ++it;
    }
    form->setProperty(kUnloadedProperty, true);
    form->hide();
    form->deleteLater();
}

void unloadAll()
{
    const auto forms = registry().values();
    registry().clear();
    for (const QPointer<QWidget> &f : forms) {
        if (f) {
            f->setProperty(kUnloadedProperty, true);
            f->hide();
            f->deleteLater();
        }
    }
}

QRect screenGeometryOf(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // An unloaded window stays top-level until deleteLater runs, so the mark keeps it from
        // being taken as the named screen.
        if (w->objectName() == objectName && !w->property(kUnloadedProperty).toBool())
            return w->geometry();
    }
    return displayGeometry();
}

} // namespace vel::ui
