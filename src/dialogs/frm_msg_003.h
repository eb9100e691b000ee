#pragma once
// The continue question: "yes" starts a further production record for the
// work order in lblseq and marks the work order as running; "no" answers
// AA = "Cancel". A failed save leaves the form open for another try.

#include "messageform.h"

class QLabel;

class frm_MSG_003 : public vel::dialogs::MessageForm {
    Q_OBJECT
public:
    explicit frm_MSG_003(QWidget *parent = nullptr);

    static inline QString AA;

    QLabel *lblseq = nullptr;                  // hidden: the work-order number
    vel::ui::TouchButton *Command14 = nullptr; // yes
    vel::ui::TouchButton *Command1 = nullptr;  // no

    // The statements of the last "yes" (the batch as handed to the database).
    const QStringList &lastBatch() const { return m_lastBatch; }

public slots:
    void Command14_Click();
    void Command1_Click();

private:
    bool startNextRecord();

    QStringList m_lastBatch;
};
