#pragma once
// The one-button notice: the caller writes its text into Lb_msg, shows the
// form modally and continues when the operator touches the close button.

#include "messageform.h"

class frm_MSG_001 : public vel::dialogs::MessageForm {
    Q_OBJECT
public:
    explicit frm_MSG_001(QWidget *parent = nullptr);

    vel::ui::TouchButton *Command14 = nullptr; // close

    // Shows `text` and returns when the notice was closed.
    static void showMessage(const QString &text, QWidget *parent = nullptr);

public slots:
    void Command14_Click();
};
