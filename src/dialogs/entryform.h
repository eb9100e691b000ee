#pragma once
// What the entry dialogs of the production-run screen share (downtime,
// worker pickers, time entry): a borderless modal form in the house style,
// the save picture (cmdSave) and the close picture (Command14), and a place
// centred on the run screen so that the operator's hand does not travel.

#include "runscreencontext.h"

#include "ui/modalform.h"
#include "ui/touchbutton.h"

class QLabel;

namespace vel::dialogs {

class EntryForm : public vel::ui::ModalForm {
    Q_OBJECT
public:
    vel::ui::TouchButton *cmdSave = nullptr;   // save
    vel::ui::TouchButton *Command14 = nullptr; // close

protected:
    EntryForm(QWidget *parent, const QString &formName, QSize designSize, const QColor &background);

    // The save and close pictures (a tick on green, a cross on red).
    void addSaveClose(const QRect &saveRect, const QRect &closeRect);
    // A caption label in large bold type, readable on the form's colour.
    QLabel *addCaption(const QString &objectName, const QString &text, const QRect &rect, qreal points);
    // An invisible label that keeps a value copied from the run screen.
    QLabel *addHiddenLabel(const QString &objectName, const QString &text);
    // Scales to the display and centres the form on the run screen (or on
    // the display when the run screen is not loaded).
    void loadCentred();
};

} // namespace vel::dialogs
