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

void ModalForm::unloadForm(int result) { done(result); }

void ModalForm::done(int result)
{
    const QPointer<ModalForm> self(this);
    setResult(result);
    hide(); // ends the dialog's event loop
    if (!self)
        return;
    if (result == QDialog::Accepted)
        emit accepted();
    else if (result == QDialog::Rejected)
        emit rejected();
    if (self)
        emit finished(result);
}

void ModalForm::reject()
{
    // Escape: the form stays; its own cancel button gives the answer.
}

void ModalForm::closeEvent(QCloseEvent *event)
{
    // The window manager's close; the form's own buttons end it through done().
    event->ignore();
}

void ModalForm::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Four filled strips: a wide pen would be stroked as a path on every
    // showing of a notice.
    QPainter p(this);
    const int w = std::max(2, int(3 * m_resizer->fontFactor() + 0.5));
    const QColor edge(30, 36, 46);
    p.fillRect(0, 0, width(), w, edge);
    p.fillRect(0, height() - w, width(), w, edge);
    p.fillRect(0, w, w, height() - 2 * w, edge);
    p.fillRect(width() - w, w, w, height() - 2 * w, edge);
}

} // namespace vel::ui
