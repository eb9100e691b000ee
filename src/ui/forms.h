#pragma once
// Program-wide form instances. A screen is loaded when it is first asked for
// and stays loaded until it unloads itself; asking again gives the same
// window. Dialogs are not kept here: they are made afresh on each showing
// (a stack object, exec()'d) and only their public answers outlive them.

#include <QRect>
#include <QString>

#include <typeindex>
#include <typeinfo>

class QWidget;

namespace vel::ui {

namespace detail {
QWidget *findForm(std::type_index type);
void registerForm(std::type_index type, QWidget *form);
} // namespace detail

// The loaded instance of T, created (loaded) on first use.
template <class T>
T *form()
{
    if (QWidget *w = detail::findForm(typeid(T)))
        return static_cast<T *>(w);
    T *f = new T();
    detail::registerForm(typeid(T), f);
    return f;
}

// The loaded instance of T, or nullptr; never loads it.
template <class T>
T *loadedForm()
{
    return static_cast<T *>(detail::findForm(typeid(T)));
}

template <class T>
bool isLoaded()
{
    return detail::findForm(typeid(T)) != nullptr;
}

// Unloads a form: it leaves the registry at once (the next form<T>() makes a
// new one), is hidden, and is deleted when control returns to the event
// loop, so a form may unload itself from its own handlers.
void unload(QWidget *form);

template <class T>
void unload()
{
    if (QWidget *w = detail::findForm(typeid(T)))
        unload(w);
}

// Unloads every registered form (program end, tests).
void unloadAll();

// The geometry of the loaded top-level window named `objectName`; when no
// such window is loaded, the area that full screens occupy. Dialogs place
// themselves relative to the screen that opens them through this.
QRect screenGeometryOf(const QString &objectName);

} // namespace vel::ui
