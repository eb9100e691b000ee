// The terminal's entry point.

#include "common/programfolder.h"
#include "ui/widgetmessagesink.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmorak"));
    vel::applyProgramFolderOption(QApplication::arguments());
    vel::ui::installWidgetMessageSink();

    QLabel window(QStringLiteral("작업지시목록"));
    window.resize(1920, 1040);
    window.show();
    return app.exec();
}
