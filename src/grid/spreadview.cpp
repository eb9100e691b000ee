#include "spreadview.h"
#include "spreaddelegate.h"
#include "spreadheader.h"
#include "spreadmodel.h"
#include "spreadpalette.h"
#include "ui/housestyle.h"
#include "ui/onscreenkeyboard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QScroller>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace vel::grid {

namespace {

constexpr int kScrollBarExtent = 40; // wide enough to drag with a finger
constexpr int kScrollBarSliderMin = 60;

// The grid's style: the application's look with finger-sized scroll bars
// and the house grid-line colour.
class TouchGridStyle : public QProxyStyle {
public:
    TouchGridStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent: return kScrollBarExtent;
        case PM_ScrollBarSliderMin: return kScrollBarSliderMin;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // The arrow buttons: the style's own arrow is a few pixels wide inside a
    // finger-sized button; here it is drawn over them at half the button.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return;
        for (const SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRect r = subControlRect(control, option, part, widget);
            if (r.isEmpty())
                continue;
            const bool pressed = (bar->activeSubControls & part) && (bar->state & State_Sunken);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(QColor(120, 130, 200));
            painter->setBrush(pressed ? QColor(150, 162, 236) : QColor(206, 212, 250));
            painter->drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
            const double half = std::min(r.width(), r.height()) * 0.25;
            const QPointF c = QRectF(r).center();
            const double dir = part == SC_ScrollBarAddLine ? 1 : -1;
            QPolygonF arrow;
            if (bar->orientation == Qt::Vertical)
                arrow << QPointF(c.x() - half, c.y() - dir * half * 0.5)
                      << QPointF(c.x() + half, c.y() - dir * half * 0.5) << QPointF(c.x(), c.y() + dir * half * 0.8);
            else
                arrow << QPointF(c.x() - dir * half * 0.5, c.y() - half)
                      << QPointF(c.x() - dir * half * 0.5, c.y() + half) << QPointF(c.x() + dir * half * 0.8, c.y());
            painter->setPen(Qt::NoPen);
            painter->setBrush(bar->state & State_Enabled ? QColor(40, 52, 120) : QColor(150, 155, 175));
            painter->drawPolygon(arrow);
            painter->restore();
        }
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Table_GridLineColor)
            return int(palette::gridLines().rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle *touchGridStyle()
{
    static QPointer<TouchGridStyle> style;
    if (!style) {
        style = new TouchGridStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

SpreadView::SpreadView(QWidget *parent) : QTableView(parent)
{
    m_model = new SpreadModel(this);
    m_colHeader = new SpreadColumnHeader(this);
    m_colHeader->setSpreadModel(m_model);
    m_rowHeader = new SpreadRowHeader(this);
    m_rowHeader->setSpreadModel(m_model);
    setHorizontalHeader(m_colHeader);
    setVerticalHeader(m_rowHeader);
    setModel(m_model);
    m_delegate = new SpreadDelegate(this);
    setItemDelegate(m_delegate);

    QStyle *s = touchGridStyle();
    setStyle(s);
    verticalScrollBar()->setStyle(s);
    horizontalScrollBar()->setStyle(s);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, palette::cellBackground());
    pal.setColor(QPalette::Window, palette::cellBackground());
    pal.setColor(QPalette::Highlight, palette::selectionBackground());
    pal.setColor(QPalette::HighlightedText, palette::cellText());
    pal.setColor(QPalette::Text, palette::cellText());
    pal.setColor(QPalette::Button, palette::headerBackground()); // the corner cell
    pal.setColor(QPalette::WindowText, palette::gridLines());    // the outline border
    setPalette(pal);
    // Scroll bars with a handle that stands out, to be found and dragged by finger.
    QPalette bars = verticalScrollBar()->palette();
    bars.setColor(QPalette::Button, QColor(176, 186, 246));
    bars.setColor(QPalette::Window, QColor(236, 239, 253));
    verticalScrollBar()->setPalette(bars);
    horizontalScrollBar()->setPalette(bars);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(true);

    m_rowHeader->setDefaultSectionSize(shownRowHeight(m_rowHeight));
    m_colHeader->setDefaultSectionSize(80);

    // Kinetic scrolling: dragging the cells scrolls them. A touch arrives as
    // the left button, so one gesture serves finger and mouse.
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties sp = QScroller::scroller(viewport())->scrollerProperties();
    sp.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.12);
    sp.setScrollMetric(QScrollerProperties::DragStartDistance, 0.004);
    sp.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                       QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    sp.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                       QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    QScroller::scroller(viewport())->setScrollerProperties(sp);

    setOperationMode(0);
    setUserColumnResize(true);
    setSheetFont(12, false);

    connect(m_model, &SpreadModel::modelReset, this, &SpreadView::afterReset);
    connect(m_model, &SpreadModel::columnsChanged, this, &SpreadView::requestColumns);
    connect(m_model, &SpreadModel::columnsInserted, this, &SpreadView::requestColumns);
    connect(m_model, &SpreadModel::headerChanged, this, [this] {
        m_colHeader->captionsChanged();
        updateGeometries();
        m_colHeader->viewport()->update();
        m_rowHeader->viewport()->update();
    });
    connect(m_model, &SpreadModel::cellEdited, this, &SpreadView::cellChanged);
    connect(this, &QAbstractItemView::clicked, this, &SpreadView::onClicked);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit cellDoubleClicked(index.column() + 1, index.row() + 1); });
    connect(m_colHeader, &QHeaderView::sectionClicked, this, &SpreadView::onHeaderClicked);
    connect(m_colHeader, &QHeaderView::sectionResized, this, [this] { fillFrame(); });
    connect(m_rowHeader, &QHeaderView::sectionClicked, this, [this](int logical) { emit cellClicked(0, logical + 1); });
}

SpreadView::~SpreadView() = default;

// ---- size and contents ---------------------------------------------------

int SpreadView::maxRows() const { return m_model->maxRows(); }
int SpreadView::maxCols() const { return m_model->maxCols(); }

bool SpreadView::hasRow(int row) const { return row >= 1 && (row <= loadedRows() || row <= maxRows()); }

void SpreadView::setMaxRows(int rows)
{
    // (rows read so far: a list cut short is not read to its end first)
    const int before = m_model->rowCount();
    m_model->setMaxRows(rows);
    if (before == 0 && m_model->rowCount() > 0 && !currentIndex().isValid())
        afterReset();
}

void SpreadView::setMaxCols(int cols) { m_model->setMaxCols(cols); }

QString SpreadView::text(int col, int row) const { return m_model->text(col, row); }
bool SpreadView::setText(int col, int row, const QString &text) { return m_model->setText(col, row, text); }
QString SpreadView::value(int col, int row) const { return m_model->valueText(col, row); }
bool SpreadView::setValue(int col, int row, const QVariant &value) { return m_model->setValue(col, row, value); }
int SpreadView::cellType(int col, int row) const { return m_model->cellType(col, row); }
bool SpreadView::isLocked(int col, int row) const { return m_model->isLocked(col, row); }

// ---- columns -------------------------------------------------------------

QString SpreadView::colId(int col) const { return m_model->colId(col); }
void SpreadView::setColId(int col, const QString &id) { m_model->setColId(col, id); }
int SpreadView::colFromId(const QString &id) const { return m_model->colFromId(id); }
double SpreadView::colWidth(int col) const { return m_model->colWidth(col); }
void SpreadView::setColWidth(int col, double units) { m_model->setColWidth(col, units); }
bool SpreadView::colHidden(int col) const { return m_model->colHidden(col); }
void SpreadView::setColHidden(int col, bool hidden) { m_model->setColHidden(col, hidden); }

double SpreadView::columnUnitPixels() const
{
    // The digit of the design-size font, scaled: a small font's hinted digit
    // is relatively wider, and columns must shrink exactly with their frame.
    QFont design = font();
    if (design.pixelSize() > 0)
        design.setPixelSize(qMax(1, qRound(design.pixelSize() / m_scale)));
    else
        design.setPointSizeF(design.pointSizeF() / m_scale);
    return QFontMetricsF(design).horizontalAdvance(QLatin1Char('0')) * m_scale;
}

void SpreadView::setDisplayScale(double scale)
{
    if (scale <= 0 || qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    m_colHeader->setDisplayScale(scale);
    m_rowHeader->setDefaultSectionSize(shownRowHeight(m_rowHeight));
    for (auto it = m_rowDesignHeights.cbegin(); it != m_rowDesignHeights.cend(); ++it)
        if (it.key() < maxRows())
            QTableView::setRowHeight(it.key(), shownRowHeight(it.value()));
    requestColumns();
    m_colHeader->captionsChanged();
    updateGeometries();
}

int SpreadView::shownRowHeight(int designPixels) const
{
    return qMax(qRound(designPixels * m_scale), vel::ui::fingerPixels());
}

void SpreadView::requestColumns()
{
    if (m_redraw)
        applyColumns();
    else
        m_columnsPending = true;
}

void SpreadView::applyColumns()
{
    m_columnsPending = false;
    m_applyingColumns = true;
    const double unit = columnUnitPixels();
    for (int c = 1; c <= m_model->maxCols(); ++c) {
        const int px = qRound(m_model->colWidth(c) * unit);
        const bool hidden = m_model->colHidden(c) || px <= 0;
        if (m_colHeader->isSectionHidden(c - 1) != hidden)
            setColumnHidden(c - 1, hidden);
        if (!hidden && columnWidth(c - 1) != px)
            setColumnWidth(c - 1, px);
    }
    m_rowHeader->setHeaderWidth(qMax(1, qRound(m_model->colWidth(0) * unit)));
    m_applyingColumns = false;
    fillFrame();
    updateGeometries();
}

void SpreadView::fillFrame()
{
    if (m_applyingColumns || !m_redraw)
        return;
    const double unit = columnUnitPixels();
    int last = -1;
    for (int li = 0; li < m_colHeader->count(); ++li)
        if (!m_colHeader->isSectionHidden(li))
            last = li;
    if (last < 0)
        return;
    const int chosen = m_stretchColumn - 1;
    const int stretch =
        chosen >= 0 && chosen < m_colHeader->count() && !m_colHeader->isSectionHidden(chosen) ? chosen : last;
    // The others at their widths (their own, or as a finger resized them:
    // applyColumns sets every column to its own before this runs).
    int used = 0;
    for (int li = 0; li < m_colHeader->count(); ++li)
        if (!m_colHeader->isSectionHidden(li) && li != stretch)
            used += columnWidth(li);
    const int own = qRound(m_model->colWidth(stretch + 1) * unit);
    const int room = viewport()->width() - used;
    // Columns that fit the frame at design size can overflow it by a little:
    // when rows outgrow the frame the finger-wide scroll bar takes its width,
    // and scaled down the frame line and that bar keep their pixels while
    // each column is rounded. The stretch column gives that little up (down
    // to half its own width) rather than the grid growing a sideways bar.
    const int fixedPixels =
        2 * frameWidth() + (verticalScrollBar()->isVisibleTo(this) ? verticalScrollBar()->width() : 0);
    const int allowance = fixedPixels + m_colHeader->count() + 1;
    const bool squeeze = room < own && own - room <= allowance && room >= own / 2;
    const int want = squeeze ? room : qMax(own, room);
    if (columnWidth(stretch) != want)
        setColumnWidth(stretch, want);
}

void SpreadView::setStretchColumn(int col)
{
    if (m_stretchColumn == col)
        return;
    m_stretchColumn = col;
    requestColumns();
}

void SpreadView::hideEvent(QHideEvent *event)
{
    // Hidden before its first rows were painted: the rest is read now.
    if (m_model->fillPending())
        m_model->completeFill();
    QTableView::hideEvent(event);
}

bool SpreadView::viewportEvent(QEvent *event)
{
    // The viewport narrows when the vertical scroll bar comes and widens
    // when it goes.
    if (event->type() == QEvent::Resize)
        fillFrame();
    if (activationLeavesLookUnchanged(this, event))
        return QAbstractScrollArea::viewportEvent(event);
    const bool handled = QTableView::viewportEvent(event);
    // The new rows are painted: the rows they replaced go, and the rest of
    // a fill is read, once this paint has been flushed (a queued call runs
    // after the window's update).
    if (event->type() == QEvent::Paint && m_model->holdsReplacedRows())
        QMetaObject::invokeMethod(m_model, &SpreadModel::releaseReplacedRows, Qt::QueuedConnection);
    if (event->type() == QEvent::Paint && m_model->fillPending())
        QMetaObject::invokeMethod(m_model, &SpreadModel::completeFill, Qt::QueuedConnection);
    return handled;
}

// Focus lost or regained with the window's activation (a dialog over the
// screen comes or goes) changes nothing the grid draws (the delegate frames
// the current cell by the window's own focus widget, the palette draws the
// same active or not): the repaints the item view and QWidget make of the
// whole grid for it are left out, and only the rest of what they do is kept
// (the input-method flag of the current cell; the software keyboard hidden
// as focus leaves an editable cell).
void SpreadView::focusInEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason || !currentIndex().isValid() || !drawsTheSameInactive(this)) {
        QTableView::focusInEvent(event);
        return;
    }
    setAttribute(Qt::WA_InputMethodEnabled, currentIndex().flags().testFlag(Qt::ItemIsEditable));
}

void SpreadView::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason || !drawsTheSameInactive(this)) {
        QTableView::focusOutEvent(event);
        return;
    }
    if (qApp->autoSipEnabled() && testAttribute(Qt::WA_InputMethodEnabled))
        QGuiApplication::inputMethod()->hide();
}

// ---- rows ----------------------------------------------------------------

int SpreadView::rowHeight(int row) const
{
    if (!hasRow(row))
        return m_rowHeight;
    return QTableView::rowHeight(row - 1);
}

void SpreadView::setRowHeight(int row, int pixels)
{
    pixels = qMax(1, pixels);
    if (row == -1) {
        m_rowHeight = pixels;
        m_rowDesignHeights.clear();
        m_rowHeader->setDefaultSectionSize(shownRowHeight(pixels));
        return;
    }
    if (hasRow(row)) {
        m_rowDesignHeights.insert(row - 1, pixels);
        QTableView::setRowHeight(row - 1, shownRowHeight(pixels));
    }
}

bool SpreadView::rowHidden(int row) const { return hasRow(row) && isRowHidden(row - 1); }

void SpreadView::setRowHidden(int row, bool hidden)
{
    if (row == -1) {
        for (int r = 0; r < maxRows(); ++r)
            QTableView::setRowHidden(r, hidden);
    } else if (hasRow(row)) {
        QTableView::setRowHidden(row - 1, hidden);
    }
}

// ---- headers and spans ---------------------------------------------------

int SpreadView::colHeaderRows() const { return m_model->colHeaderRows(); }
void SpreadView::setColHeaderRows(int rows) { m_model->setColHeaderRows(rows); }

int SpreadView::headerRowOf(int rowAddress) const
{
    if (rowAddress == 0)
        return 0;
    const int n = rowAddress + 1000;
    return n >= 0 && n < m_model->colHeaderRows() ? n : -1;
}

void SpreadView::setHeaderRowStyle(int headerRow, double fontSize, bool bold, int heightPixels)
{
    SpreadModel::HeaderRowStyle s;
    s.fontSize = fontSize;
    s.bold = bold ? 1 : 0;
    s.height = heightPixels;
    m_model->setHeaderRowStyle(headerRow, s);
}

void SpreadView::addCellSpan(int col, int row, int cols, int rows)
{
    const int headerRow = row <= 0 ? headerRowOf(row) : -1;
    if (headerRow >= 0) {
        m_model->addHeaderSpan(col, headerRow, cols, rows);
        return;
    }
    if (col >= 1 && row >= 1 && col <= maxCols() && row <= maxRows() && (cols > 1 || rows > 1))
        setSpan(row - 1, col - 1, qMin(rows, maxRows() - row + 1), qMin(cols, maxCols() - col + 1));
}

// ---- font and painting ---------------------------------------------------

void SpreadView::setSheetFont(double pointSize, bool bold)
{
    // Where Arial is missing (every Linux panel) the house typeface stands in,
    // as on every other control: a second Korean face would only cost its
    // glyphs' memory and a mixed look.
    QFont f(QStringLiteral("Arial"));
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), vel::ui::houseFontFamily(),
                   QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Malgun Gothic")});
    // Given at design size: a grid set up after its form was scaled (a
    // dialog that fills itself when it opens) gets it scaled as well.
    if (pointSize > 0)
        f.setPointSizeF(pointSize * m_scale);
    f.setBold(bold);
    setFont(f);
}

void SpreadView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyFontMetrics();
}

void SpreadView::applyFontMetrics()
{
    m_colHeader->setFont(font());
    m_rowHeader->setFont(font());
    requestColumns();
    m_colHeader->updateGeometry();
    updateGeometries();
}

void SpreadView::setReDraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    m_model->setNotify(on);
    if (on && m_columnsPending)
        applyColumns();
    else if (on)
        fillFrame();
    setUpdatesEnabled(on); // switching it back on repaints once
}

// ---- fill ----------------------------------------------------------------

void SpreadView::bind(const vel::db::ResultSet &rs) { m_model->bind(rs); }

void SpreadView::bindFirst(const vel::db::ResultSet &first, std::unique_ptr<vel::db::RowStream> rest,
                           std::function<void(const vel::db::DbError &)> failed)
{
    m_model->bindFirst(first, std::move(rest), std::move(failed));
    // The rest is read after the paint of the first rows; a grid that will
    // not paint them (hidden, or with no room) reads it now, so that no read
    // stays open on the database.
    if (!isVisible() || viewport()->height() <= 0)
        m_model->completeFill();
}

int SpreadView::loadedRows() const { return m_model->rowCount(); }

void SpreadView::afterReset()
{
    applyColumns();
    if (m_model->rowCount() == 0 || m_model->maxCols() == 0)
        return;
    const QModelIndex first = m_model->index(0, firstVisibleColumn());
    if (m_operationMode >= 2)
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

int SpreadView::firstVisibleColumn() const
{
    for (int c = 0; c < m_model->maxCols(); ++c)
        if (!isColumnHidden(c))
            return c;
    return 0;
}

// ---- active cell ---------------------------------------------------------

int SpreadView::activeCol() const
{
    const QModelIndex i = currentIndex();
    if (i.isValid())
        return i.column() + 1;
    return maxCols() > 0 && loadedRows() > 0 ? firstVisibleColumn() + 1 : 0;
}

int SpreadView::activeRow() const
{
    const QModelIndex i = currentIndex();
    if (i.isValid())
        return i.row() + 1;
    return loadedRows() > 0 ? 1 : 0;
}

void SpreadView::setActiveCell(int col, int row)
{
    if (col < 1 || col > maxCols() || !hasRow(row))
        return;
    const QModelIndex i = m_model->index(row - 1, col - 1);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (m_operationMode >= 2)
        flags |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(i, flags);
    scrollTo(i);
}

QRect SpreadView::cellRect(int col, int row) const
{
    if (col < 1 || col > maxCols() || !hasRow(row))
        return QRect();
    return visualRect(m_model->index(row - 1, col - 1));
}

// ---- modes ---------------------------------------------------------------

void SpreadView::setOperationMode(int mode)
{
    m_operationMode = mode;
    switch (mode) {
    case 1: // read only
        setSelectionBehavior(SelectItems);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        break;
    case 2:
    case 3:
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
        break;
    case 4:
        setSelectionBehavior(SelectRows);
        setSelectionMode(MultiSelection);
        setEditTriggers(NoEditTriggers);
        break;
    case 5:
        setSelectionBehavior(SelectRows);
        setSelectionMode(ExtendedSelection);
        setEditTriggers(NoEditTriggers);
        break;
    default:
        setSelectionBehavior(SelectItems);
        setSelectionMode(ExtendedSelection);
        setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
        break;
    }
}

void SpreadView::setUserColumnResize(bool on)
{
    m_userResize = on;
    m_colHeader->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// ---- events --------------------------------------------------------------

void SpreadView::onClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (!m_model->isLocked(col, row) && m_operationMode != 1) {
        switch (m_model->cellType(col, row)) {
        case CellTypeCheckBox: {
            const bool checked = m_model->valueText(col, row) == QLatin1String("1");
            m_model->setData(index, checked ? QStringLiteral("0") : QStringLiteral("1"), Qt::EditRole);
            emit buttonClicked(col, row, !checked);
            break;
        }
        case CellTypeButton: emit buttonClicked(col, row, true); break;
        case CellTypeComboBox:
        case CellTypeDate:
        case CellTypeTime:
            if (m_operationMode == 0)
                QTableView::edit(index, AllEditTriggers, nullptr);
            break;
        case CellTypeEdit:
            // A finger has no keys to start typing with, and a double touch
            // is no way to ask for a keyboard.
            if (m_touchOpensTextEditor && m_operationMode == 0 && !isEditing()
                && QTableView::edit(index, AllEditTriggers, nullptr))
                vel::ui::showOnScreenKeyboard();
            break;
        default: break;
        }
    }
    emit cellClicked(col, row);
}

void SpreadView::onHeaderClicked(int logical)
{
    const int col = logical + 1;
    emit cellClicked(col, 0);
    if (!m_sortOnHeaderClick)
        return;
    const Qt::SortOrder order = m_model->sortColumn() == col && m_model->sortOrder() == Qt::AscendingOrder
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    m_model->sortByColumn(col, order);
}

bool SpreadView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool started = QTableView::edit(index, trigger, event);
    if (started && !m_editReplace && trigger == AnyKeyPressed) {
        if (auto *line = qobject_cast<QLineEdit *>(indexWidget(index)))
            line->end(false);
    }
    return started;
}

void SpreadView::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(keyCodeOf(event), shiftStateOf(event));
    if (event->key() == Qt::Key_Delete) {
        // Clearing a cell is the wrapper's rule (it knows about locks); the
        // view itself does nothing with the key.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SpreadView::finishEditing()
{
    if (!isEditing())
        return;
    // The open editor is a child of the viewport; commitData and closeEditor
    // pass over a widget that edits no cell.
    const QList<QWidget *> children = viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editor : children) {
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void SpreadView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter ends editing and moves down one row.
    const bool down = hint == QAbstractItemDelegate::SubmitModelCache;
    QTableView::closeEditor(editor, down ? QAbstractItemDelegate::NoHint : hint);
    if (!down)
        return;
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.row() + 1 < m_model->maxRows()) {
        const QModelIndex next = m_model->index(cur.row() + 1, cur.column());
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
        scrollTo(next);
    }
}

int SpreadView::keyCodeOf(const QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key; // '0'..'9' are 48..57 in both
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // 'A'..'Z' are 65..90 in both
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    return 0;
}

int SpreadView::shiftStateOf(const QKeyEvent *event)
{
    int s = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        s |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        s |= 2;
    if (event->modifiers() & Qt::AltModifier)
        s |= 4;
    return s;
}

} // namespace vel::grid
