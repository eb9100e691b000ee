/*
 * Sends the core's message requests to a SystemMessageBox over the active window, through one
 * static sink.
 */
#include "widgetmessagesink.h"

#include "systembox.h"

#include <QApplication>

namespace vel::ui {

MsgAnswer WidgetMessageSink::show(const MessageRequest &r)
{
    return SystemMessageBox::ask(r, QApplication::activeWindow());
}

void installWidgetMessageSink()
{
    static WidgetMessageSink sink;
    setMessageSink(&sink);
}

} // namespace vel::ui
