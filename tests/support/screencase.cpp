#include "screencase.h"

#include "modaldriver.h"

#include "ui/forms.h"

#include <QCoreApplication>
#include <QEvent>

namespace vel::test {

void closeScreens()
{
    ModalDriver::reset();
    vel::ui::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vel::test
