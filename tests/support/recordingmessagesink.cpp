/*
 * Records each requested message box and answers it from the queued answers in order; texts()
 * gives the recorded texts in request order.
 */
#include "recordingmessagesink.h"

#include <QStringList>

namespace vel::test {

MsgAnswer RecordingMessageSink::show(const MessageRequest &request)
{
    m_shown.append(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // With the queue empty: Retry for Retry/Cancel, Yes for either Yes/No box, OK for any other
    // buttons.
    switch (request.buttons) {
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    default: return MsgAnswer::Ok;
    }
}

QStringList RecordingMessageSink::texts() const
{
    QStringList out;
    for (const MessageRequest &r : m_shown)
        out << r.text;
    return out;
}

} // namespace vel::test
