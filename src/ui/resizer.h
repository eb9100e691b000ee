#pragma once
// Scales a form's controls from the size they were designed at to the size
// the form actually has: every descendant's geometry per axis, and its font
// by the smaller of the two factors so that text never outgrows its control.
// The design values are remembered once, so repeated resizes never drift.

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace vel::ui {

class Resizer : public QObject {
    Q_OBJECT
public:
    // `form` is the window whose children are scaled; `designSize` the size
    // its children's geometries refer to.
    Resizer(QWidget *form, QSize designSize);

    // Set this property (true) on a custom panel class whose children the
    // resizer should scale too; plain QWidget, QFrame and QGroupBox panels
    // without a layout are descended into anyway.
    static constexpr const char *kContainerProperty = "velScaleChildren";

    QSize designSize() const { return m_designSize; }
    // Follow the form's resize events (full screens); dialogs call scaleTo.
    void setAutomatic(bool on);

    // Remembers the design geometry and font of every descendant not yet
    // known. Called on first scaling; call again after adding controls.
    void capture();
    // Scales every known descendant for a form of `formSize`.
    void scaleTo(const QSize &formSize);
    // Resizes the form itself to design size * factor and scales to it.
    void scaleForm(double factor);

    double factorX() const { return m_fx; }
    double factorY() const { return m_fy; }
    double fontFactor() const { return std::min(m_fx, m_fy); }

    // The design geometry remembered for `w` (invalid when unknown).
    QRect designGeometry(const QWidget *w) const;
    // Scales a design rectangle with the current factors.
    QRect scaledRect(const QRect &design) const;

signals:
    void scaled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void collectControls(QWidget *parent, QList<QWidget *> &out);

    struct Design {
        QPointer<QWidget> widget;
        QRect geometry;
        QFont font;
        bool fontInPixels = false;
    };

    QWidget *m_form;
    QSize m_designSize;
    QHash<const QWidget *, Design> m_design;
    QList<const QWidget *> m_order; // parents before children
    double m_fx = 1.0;
    double m_fy = 1.0;
    bool m_automatic = false;
    bool m_applying = false;
    bool m_captured = false;
};

} // namespace vel::ui
