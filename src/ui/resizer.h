#pragma once
// Scales a form's controls from the size they were designed at to the size
// the form actually has, by one rule for every screen and dialog: geometry
// and fonts by the same factor, the one that fits the design into the form
// (the smaller of the two axis factors), so that captions keep their
// proportion to their buttons whatever the panel's aspect ratio.
//
// The room the factor leaves over goes where the form says it can use it:
// - across a stretch line (a height in design coordinates, inside a grid or
//   panel that can show more rows): controls spanning the line grow by a
//   share of the spare height and controls below it move down by it;
// - otherwise the design is centred in the form (letter- or pillar-boxed
//   with the form's own background).
// Spare width (a panel wider than the design's 1920:1040) is always shared
// out on both sides. The design values are remembered once, so repeated
// resizes never drift.

#include <QFont>
#include <QHash>
#include <QList>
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
    // A control with a property of this name (a double) is told the factor
    // after each scaling, for what it sizes itself (a grid's rows, columns
    // and header).
    static constexpr const char *kScaleProperty = "displayScale";

    QSize designSize() const { return m_designSize; }
    // Follow the form's resize events (full screens); dialogs call scaleTo.
    void setAutomatic(bool on);

    // Heights (design coordinates of the form) across which the spare height
    // is shared out; each line takes an equal share. Empty: centred.
    void setStretchLines(const QList<int> &designYs);
    QList<int> stretchLines() const { return m_lines; }

    // Remembers the design geometry and font of every descendant not yet
    // known. Called on first scaling; call again after adding controls.
    void capture();
    // Scales every known descendant for a form of `formSize`.
    void scaleTo(const QSize &formSize);
    // Resizes the form itself to design size * factor and scales to it.
    void scaleForm(double factor);

    // The one factor of geometry and fonts.
    double scale() const { return m_scale; }
    double fontFactor() const { return m_scale; }

    // The design geometry remembered for `w` (invalid when unknown).
    QRect designGeometry(const QWidget *w) const;
    // Maps a rectangle in the form's design coordinates to the form.
    QRect scaledRect(const QRect &design) const;

signals:
    void scaled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void collectControls(QWidget *parent, QList<QWidget *> &out);
    double mapX(double designX) const;
    double mapY(double designY) const;
    double unmapX(double formX) const;
    double unmapY(double formY) const;
    // The form-level design origin of `parent` (the form's own is 0,0).
    QPoint designOriginOf(const QWidget *parent) const;
    // Where `parent` (design origin `designOrigin`) stands in the form now.
    QPoint parentInForm(const QWidget *parent, QPoint designOrigin) const;

    struct Design {
        QPointer<QWidget> widget;
        QRect geometry; // relative to the parent, design coordinates
        QPoint origin;  // the parent's origin in the form's design coordinates
        QFont font;
        bool fontInPixels = false;
    };

    QWidget *m_form;
    QSize m_designSize;
    QHash<const QWidget *, Design> m_design;
    QList<const QWidget *> m_order; // parents before children
    QList<int> m_lines;             // sorted
    double m_scale = 1.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    double m_share = 0.0; // spare height per stretch line
    bool m_automatic = false;
    bool m_applying = false;
    bool m_captured = false;
};

} // namespace vel::ui
