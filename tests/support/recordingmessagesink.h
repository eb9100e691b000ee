#pragma once
// Records every system message box the code asks for and answers it from a
// queue (OK, or the first button, when the queue is empty).

#include "common/messagebox.h"

#include <QList>

namespace vel::test {

class RecordingMessageSink : public MessageSink {
public:
    RecordingMessageSink() { setMessageSink(this); }
    ~RecordingMessageSink() override { setMessageSink(nullptr); }

    MsgAnswer show(const MessageRequest &request) override;

    void queueAnswer(MsgAnswer a) { m_answers.append(a); }
    const QList<MessageRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QList<MessageRequest> m_shown;
    QList<MsgAnswer> m_answers;
};

} // namespace vel::test
