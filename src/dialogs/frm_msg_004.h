#pragma once
// The delete confirmation of the quality-record screen. Besides AA it
// writes the answer into that screen's hidden label lbldelete_type:
// "OK" on confirm, empty text on cancel.

#include "messageform.h"

class frm_MSG_004 : public vel::dialogs::MessageForm {
    Q_OBJECT
public:
    // `lbldelete_type` is the asking screen's label (may be null).
    explicit frm_MSG_004(QLabel *lbldelete_type, QWidget *parent = nullptr);

    static inline QString AA;

    vel::ui::TouchButton *Command14 = nullptr; // confirm
    vel::ui::TouchButton *Command1 = nullptr;  // cancel

public slots:
    void Command14_Click();
    void Command1_Click();

private:
    QLabel *m_deleteType;
};
