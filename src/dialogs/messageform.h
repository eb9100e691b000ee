#pragma once
// What the terminal's message forms share: the message label Lb_msg in
// large bold type on the form's colour, and the confirm and cancel pictures.

#include "ui/modalform.h"
#include "ui/touchbutton.h"

#include <QLabel>

namespace vel::dialogs {

// Name of the home screen; the message forms place themselves on it.
inline constexpr const char *kHomeScreenName = "frm_S_jakupjisi_list_Velmorak";
// The general edition's work-order screen, which the countdown forms use.
inline constexpr const char *kGeneralHomeScreenName = "frm_S_jakupjisi_list";

class MessageForm : public vel::ui::ModalForm {
    Q_OBJECT
public:
    QLabel *Lb_msg = nullptr;

protected:
    MessageForm(QWidget *parent, const QString &formName, QSize designSize, const QColor &background,
                const QRect &messageRect);

    // The confirm picture (a tick on green) and the cancel picture (a cross
    // on red), the same on every form; `caption` is the word under it.
    vel::ui::TouchButton *confirmButton(const QString &objectName, const QString &caption, const QRect &rect);
    vel::ui::TouchButton *cancelButton(const QString &objectName, const QString &caption, const QRect &rect);

    // Scales to the display and places the form where its top-left corner
    // stands at (width * fx, height * fy) on the named screen at design size:
    // its centre keeps its proportional place on the screen, inside it.
    void loadAt(const QString &screenName, double fx, double fy);
};

} // namespace vel::dialogs
