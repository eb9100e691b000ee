#pragma once
// The system message box (SystemMessageBox, touch-sized in the house style)
// behind the core's message seam.

#include "common/messagebox.h"

namespace vel::ui {

class WidgetMessageSink : public MessageSink {
public:
    MsgAnswer show(const MessageRequest &request) override;
};

// Installs a program-wide WidgetMessageSink.
void installWidgetMessageSink();

} // namespace vel::ui
