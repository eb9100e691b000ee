#pragma once
// Painting off for the life of the guard; afterwards back to what it was, so
// a screen that has switched painting off around its own bulk work keeps it off.

#include "spreadview.h"

namespace vel::grid {

class PaintPause {
public:
    explicit PaintPause(SpreadView *v) : m_view(v), m_was(v->reDraw()) { v->setReDraw(false); }
    ~PaintPause() { m_view->setReDraw(m_was); }
    PaintPause(const PaintPause &) = delete;
    PaintPause &operator=(const PaintPause &) = delete;

private:
    SpreadView *m_view;
    bool m_was;
};

} // namespace vel::grid
