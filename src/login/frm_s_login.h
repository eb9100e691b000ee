#pragma once
// The site choice: two large touch labels, "본 사" (head office) and the
// second plant site. A touch hands the choice to whoever showed the form
// (onSiteChosen), which points the database at that site and opens the
// home screen; the form then unloads itself.

#include "ui/touchscreen.h"

#include <functional>

class QLabel;

namespace vel::ui {
class TouchButton;
}

class frm_S_Login : public vel::ui::TouchScreen {
    Q_OBJECT
public:
    // `secondSiteName` is the caption of the second label.
    explicit frm_S_Login(const QString &secondSiteName, QWidget *parent = nullptr);

    QLabel *lblTitle = nullptr;
    vel::ui::TouchButton *Label1 = nullptr; // "본 사"
    vel::ui::TouchButton *Label2 = nullptr; // the second site

    // Called with false for "본 사", true for the second site; it opens the
    // next window and returns true, and this form unloads. False (the site
    // could not be reached): the form stays for another touch. Unset: a
    // touch does nothing.
    std::function<bool(bool secondSite)> onSiteChosen;

public slots:
    void Label1_Click();
    void Label2_Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(bool secondSite);
};
