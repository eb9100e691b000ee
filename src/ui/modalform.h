#pragma once
// The base of the terminal's own dialogs (message forms, keypads): no title
// bar, no task-bar entry, always above the other windows, laid out at a
// design size and scaled with the display like the screens. It closes only
// through its own buttons or timers (unloadForm); Escape and the window
// manager's close do nothing, because every way out must set the answer.

#include <QDialog>

namespace vel::ui {

class Resizer;

class ModalForm : public QDialog {
    Q_OBJECT
public:
    ModalForm(QWidget *parent, const QString &formName, QSize designSize, const QColor &background);

    Resizer *resizer() const { return m_resizer; }
    QSize formDesignSize() const;

    // Closes the form from its own buttons or timer; exec() returns `result`.
    void unloadForm(int result = QDialog::Accepted);

    void reject() override;
    // Ends exec() with `result` by hiding the form: QDialog's own done()
    // closes it, and closing a top-level window destroys its platform
    // window and back store, which a form kept for its next showing would
    // make anew each time. The signals are QDialog's.
    void done(int result) override;

protected:
    // Derived constructors call this after making their controls: the form
    // and its controls are scaled to the display.
    void loadScaled();
    void closeEvent(QCloseEvent *event) override;
    // A dark edge, so the form stands out from a screen of a similar colour.
    void paintEvent(QPaintEvent *event) override;

private:
    Resizer *m_resizer;
};

} // namespace vel::ui
