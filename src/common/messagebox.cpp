/*
 * Routes every box request to one installable sink, falling back to a log-only sink that answers
 * at once.
 */
#include "messagebox.h"
#include "apptitle.h"

#include <QDebug>

namespace vel {
namespace {
class FallbackSink : public MessageSink {
public:
    MsgAnswer show(const MessageRequest &r) override
    {
        qWarning().noquote() << "[message]" << r.caption << ":" << r.text;
        // The answer depends only on the button set, so a caller waiting for a reply never blocks.
        switch (r.buttons) {
        case MsgButtons::RetryCancel: return MsgAnswer::Retry;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        default: return MsgAnswer::Ok;
        }
    }
};
FallbackSink fallback;
MessageSink *current = &fallback;
} // namespace

void setMessageSink(MessageSink *sink) { current = sink ? sink : &fallback; }
MessageSink *messageSink() { return current; }

MsgAnswer gfMsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &caption)
{
    MessageRequest r;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    // A null caption means the application's title; an empty but non-null caption stays empty.
    r.caption = caption.isNull() ? appTitle() : caption;
    return current->show(r);
}

} // namespace vel
