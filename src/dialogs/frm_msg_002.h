#pragma once
// The exit confirmation of the main screens. The caller reads AA after the
// form has closed: "Exit" for confirm, "Cancel" for cancel.

#include "messageform.h"

class frm_MSG_002 : public vel::dialogs::MessageForm {
    Q_OBJECT
public:
    explicit frm_MSG_002(QWidget *parent = nullptr);

    // The answer; it outlives the form and is only changed by its buttons.
    static inline QString AA;

    vel::ui::TouchButton *Command14 = nullptr; // confirm
    vel::ui::TouchButton *Command1 = nullptr;  // cancel

    // Shows the form and tells whether the operator confirmed the exit.
    static bool confirmExit(QWidget *parent = nullptr);

public slots:
    void Command14_Click();
    void Command1_Click();
};
