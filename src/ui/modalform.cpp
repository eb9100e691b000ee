#include "modalform.h"
#include "housestyle.h"
#include "resizer.h"
#include "touchguard.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPointer>

namespace vel::ui {

ModalForm::ModalForm(QWidget *parent, const QString &formName, QSize designSize, const QColor &background)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_resizer(new Resizer(this, designSize))
{
    installTouchGuard();
    setObjectName(formName);
    setWindowTitle(formName);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    resize(designSize);
}

QSize ModalForm::formDesignSize() const { return m_resizer->designSize(); }

void ModalForm::loadScaled()
{
    m_resizer->capture();
    m_resizer->scaleForm(displayScale());
}

void ModalForm::unloadForm(int result)
{
    m_unloading = true;
    const QPointer<ModalForm> self(this);
    done(result);
    // A form kept and shown again closes only through its own buttons again.
    if (self)
        m_unloading = false;
}

void ModalForm::reject()
{
    // Escape: the form stays; its own cancel button gives the answer.
}

void ModalForm::closeEvent(QCloseEvent *event)
{
    if (m_unloading)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace vel::ui

namespace vel::ui {

void ModalForm::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    const int w = std::max(2, int(3 * m_resizer->fontFactor() + 0.5));
    p.setPen(QPen(QColor(30, 36, 46), w));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
}

} // namespace vel::ui
