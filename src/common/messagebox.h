#pragma once
// The one seam for system message boxes. Core code asks for a box through
// gfMsgBox(); the widget library installs a sink that shows a QMessageBox,
// tests install a sink that records the request and answers it.

#include <QString>

namespace vel {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Retry, Yes, No };

struct MessageRequest {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgAnswer show(const MessageRequest &request) = 0;
};

// Installs `sink` (not owned); nullptr restores the fallback, which writes the
// text to the log and gives the box's first answer (OK, Retry, Yes).
void setMessageSink(MessageSink *sink);
MessageSink *messageSink();

MsgAnswer gfMsgBox(const QString &text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                   const QString &caption = QString());

} // namespace vel
