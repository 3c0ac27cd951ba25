/*
 * A horizontally scrolling widget that shows a data set's records as cards, in columns of
 * fixed-size cards filled top to bottom, then left to right. Records come through a
 * DataSetGridModel whose column 0 is the caption field and whose later columns are the card's
 * rows. measure() derives every size from the font, and the geometry methods map card numbers to
 * viewport rectangles and back. The current card follows the data set's cursor and moves it when
 * the user picks a card. The selection is stored as record positions and turned back into card
 * numbers lazily.
 */
#include "components/card_view.h"
#include "foundation/date_texts.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

namespace velmora {

namespace {

// A value on one line: an address's lines joined, a date in the short form.
QString cardText(const QVariant& value)
{
    // A date-time at midnight shows as a short date only; any other time shows date and time.
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        return moment.time() == QTime(0, 0) ? QLocale().toString(moment.date(), QLocale::ShortFormat)
                                            : ShortDateTimeText(moment);
    }
    QString text = value.toString().trimmed();
    // Replaces \r\n before \n, so a two-character line end becomes one separator, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    text.replace(QLatin1Char('\n'), QStringLiteral(", "));
    return text;
}

// Blends each channel linearly: share 0 gives a, share 1 gives b, and share 0.16 gives 84% a plus
// 16% b. The result is opaque.
QColor mixed(const QColor& a, const QColor& b, qreal share)
{
    return QColor::fromRgbF(a.redF() * (1 - share) + b.redF() * share, a.greenF() * (1 - share) + b.greenF() * share,
                            a.blueF() * (1 - share) + b.blueF() * share);
}

} // namespace

CardView::CardView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Cards only go sideways, so the column count alone sets how far the view scrolls.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Base);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&m_model, &QAbstractItemModel::modelReset, this, &CardView::onModelReset);
    connect(&m_model, &QAbstractItemModel::layoutChanged, this, [this] {
        m_selectionStale = true;
        viewport()->update();
    });
    connect(&m_model, &QAbstractItemModel::rowsMoved, this, [this] {
        m_selectionStale = true;
        followCursor();
        viewport()->update();
    });
    connect(&m_model, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    // Moves the currentChanged connection from the old data set to the new one, so the current
    // card keeps tracking the cursor of whichever set is shown.
    connect(&m_model, &DataSetGridModel::dataSetReplaced, this, [this] {
        if (m_dataSet)
            disconnect(m_dataSet, nullptr, this, nullptr);
        m_dataSet = m_model.dataSet();
        if (m_dataSet)
            connect(m_dataSet, &DataSet::currentChanged, this, &CardView::followCursor);
        followCursor();
    });
    measure();
}

void CardView::setDataSet(DataSet* dataSet)
{
    m_model.setDataSet(dataSet); // the model keeps its sorting for the new records
}

void CardView::setCaptionField(const QString& fieldName)
{
    m_captionField = fieldName;
    rebuildColumns();
}

void CardView::setRows(const QList<CardField>& rows)
{
    m_rows = rows;
    measure();
    rebuildColumns();
}

void CardView::sortBy(const QString& fieldName, Qt::SortOrder order)
{
    m_sortField = fieldName;
    m_sortOrder = order;
    int column = fieldName.isEmpty() ? -1 : m_model.columnOfField(fieldName);
    // A sort field that no card shows is not yet a model column. rebuildColumns appends it, and
    // its column is then looked up again.
    if (!fieldName.isEmpty() && column < 0) {
        rebuildColumns(); // adds the field as a column no card shows
        column = m_model.columnOfField(fieldName);
    }
    m_model.sort(column, order);
    followCursor();
    scrollToCard(m_current);
}

void CardView::rebuildColumns()
{
    QList<GridColumn> columns;
    // Column 0 is always the caption, and entry i of m_rows becomes column i + 1; cardContent and
    // its header lookup depend on this numbering.
    columns.append({m_captionField, m_captionField});
    for (const CardField& row : std::as_const(m_rows))
        columns.append({row.fieldName, row.caption.isEmpty() ? row.fieldName : row.caption});
    // Field names match without regard to case. An empty sort field counts as shown, so no extra
    // column is added.
    const bool sortShown = m_sortField.isEmpty() || std::any_of(columns.begin(), columns.end(), [&](const GridColumn& c) {
                               return c.fieldName.compare(m_sortField, Qt::CaseInsensitive) == 0;
                           });
    if (!sortShown)
        columns.append({m_sortField, m_sortField, 0, false});
    m_model.setColumns(columns); // forgets the order: sorted again below
    if (!m_sortField.isEmpty())
        m_model.sort(m_model.columnOfField(m_sortField), m_sortOrder);
    followCursor();
}

void CardView::onModelReset()
{
    // The records may all be others now: a selection of places means nothing.
    m_selectedRecords.clear();
    m_selectionStale = true;
    m_current = -1;
    m_anchor = -1;
    updateScrollBars();
    followCursor();
    viewport()->update();
}

// Returns an empty content for an out-of-range card. Hidden rows and rows whose text is empty are
// left out. Each row's label comes from the model header, which rebuildColumns set to the row's
// caption or, failing that, its field name.
CardContent CardView::cardContent(int card) const
{
    CardContent content;
    if (card < 0 || card >= cardCount())
        return content;
    content.caption = cardText(m_model.data(m_model.index(card, 0)));
    for (int row = 0; row < m_rows.size(); ++row) {
        if (!m_rows[row].visible)
            continue;
        const QString value = cardText(m_model.data(m_model.index(card, row + 1)));
        if (!value.isEmpty())
            content.rows.append({m_model.headerData(row + 1, Qt::Horizontal).toString(), value});
    }
    return content;
}

// --- geometry -------------------------------------------------------------

void CardView::measure()
{
    // Every geometry method reads m_metrics. This runs from the constructor, from setRows and on
    // font or style changes, then refreshes the scroll range and repaints.
    const QFontMetrics lines(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics captionLines(bold);
    int shownRows = 0;
    int widestLabel = 0;
    for (const CardField& row : std::as_const(m_rows)) {
        shownRows += row.visible ? 1 : 0;
        if (row.visible)
            widestLabel = std::max(widestLabel, lines.horizontalAdvance(
                                                    (row.caption.isEmpty() ? row.fieldName : row.caption) + QStringLiteral(": ")));
    }
    // Padding is at least 6 and spacing at least 8. A font 15 pixels high gives padding 7 and
    // spacing 10.
    m_metrics.padding = std::max(6, lines.height() / 2);
    m_metrics.spacing = std::max(8, lines.height() * 2 / 3);
    m_metrics.lineHeight = lines.lineSpacing() + 2;
    m_metrics.captionHeight = captionLines.lineSpacing() + m_metrics.padding;
    m_metrics.cardWidth = std::max(160, lines.averageCharWidth() * 44);
    // The values line up after the widest caption, as long as it leaves them
    // half the card.
    m_metrics.labelWidth = std::min(widestLabel + lines.averageCharWidth(),
                                    (m_metrics.cardWidth - 2 * m_metrics.padding) / 2);
    // Fits the caption plus one line per visible row, at least one. With padding 7, captionHeight
    // 23, lineHeight 18 and three rows: 14 + 23 + 54 = 91.
    m_metrics.cardHeight =
        2 * m_metrics.padding + m_metrics.captionHeight + std::max(1, shownRows) * m_metrics.lineHeight;
    updateScrollBars();
    viewport()->update();
}

int CardView::cardsPerColumn() const
{
    // Space left after the top spacing, where each card takes its height plus one spacing. A
    // viewport 400 high with cards 91 high and spacing 10 gives 390 / 101 = 3. The result is at
    // least 1, even when the view is shorter than a card.
    const int height = viewport()->height() - m_metrics.spacing;
    return std::max(1, height / (m_metrics.cardHeight + m_metrics.spacing));
}

int CardView::columnCount() const
{
    const int perColumn = cardsPerColumn();
    // Rounds up: 7 cards at 3 per column give 3 columns, the last holding one card.
    return (cardCount() + perColumn - 1) / perColumn;
}

void CardView::updateScrollBars()
{
    // Leading spacing plus one columnPitch() per column. The bar only ranges over what exceeds the
    // viewport, so content that fits gives range 0.
    const int content = m_metrics.spacing + columnCount() * columnPitch();
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, std::max(0, content - viewport()->width()));
    bar->setPageStep(viewport()->width());
    // Arrow clicks move a quarter column; a page step moves one viewport width.
    bar->setSingleStep(columnPitch() / 4);
}

QRect CardView::cardRect(int card) const
{
    if (card < 0 || card >= cardCount())
        return {};
    const int perColumn = cardsPerColumn();
    // Undoes the scroll offset, so the rectangle is in viewport coordinates; a card scrolled out
    // of view gets negative or too-large x.
    const int x = m_metrics.spacing + (card / perColumn) * columnPitch() - horizontalScrollBar()->value();
    const int y = m_metrics.spacing + (card % perColumn) * (m_metrics.cardHeight + m_metrics.spacing);
    return {x, y, m_metrics.cardWidth, m_metrics.cardHeight};
}

int CardView::cardAt(const QPoint& point) const
{
    const int x = point.x() + horizontalScrollBar()->value() - m_metrics.spacing;
    const int y = point.y() - m_metrics.spacing;
    // A point in the leading spacing, or in the gap after a card within its column pitch, hits no
    // card.
    if (x < 0 || y < 0 || x % columnPitch() >= m_metrics.cardWidth)
        return -1;
    const int pitch = m_metrics.cardHeight + m_metrics.spacing;
    const int perColumn = cardsPerColumn();
    // Rejects points below the last full slot and points in the spacing between cards.
    if (y / pitch >= perColumn || y % pitch >= m_metrics.cardHeight)
        return -1;
    const int card = (x / columnPitch()) * perColumn + y / pitch;
    // A slot in a partly filled last column may lie past the final card.
    return card < cardCount() ? card : -1;
}

void CardView::scrollToCard(int card)
{
    const QRect rect = cardRect(card);
    if (rect.isNull())
        return;
    QScrollBar* bar = horizontalScrollBar();
    // Scrolls only as far as needed to show the card with one spacing around it, fixing the left
    // edge first. A card already fully in view leaves the bar alone.
    if (rect.left() < m_metrics.spacing)
        bar->setValue(bar->value() + rect.left() - m_metrics.spacing);
    else if (rect.right() + m_metrics.spacing > viewport()->width())
        bar->setValue(bar->value() + rect.right() + m_metrics.spacing - viewport()->width() + 1);
}

QSize CardView::sizeHint() const
{
    // Asks for room for three columns of three cards each.
    return {3 * columnPitch() + m_metrics.spacing, 3 * (m_metrics.cardHeight + m_metrics.spacing) + m_metrics.spacing};
}

// --- painting -------------------------------------------------------------

void CardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = cardCount();
    if (count == 0)
        return;
    const int perColumn = cardsPerColumn();
    const int scroll = horizontalScrollBar()->value();
    // Only the columns that overlap the scrolled viewport are visited.
    const int firstColumn = std::max(0, (scroll - m_metrics.spacing) / columnPitch());
    const int lastColumn = (scroll + viewport()->width()) / columnPitch();
    const QRect dirty = event->rect();
    for (int column = firstColumn; column <= lastColumn; ++column)
        for (int slot = 0; slot < perColumn; ++slot) {
            const int card = column * perColumn + slot;
            // Slots after this one hold higher card numbers, so painting can stop.
            if (card >= count)
                return;
            const QRect rect = cardRect(card);
            // Skips cards outside the region being repainted.
            if (rect.intersects(dirty))
                drawCard(painter, card, rect);
        }
}

void CardView::setLook(CardLook look)
{
    // Setting the same look again causes no repaint.
    if (m_look == look)
        return;
    m_look = look;
    viewport()->update();
}

void CardView::drawCard(QPainter& painter, int card, const QRect& rect) const
{
    const QPalette& colours = palette();
    const bool selected = isCardSelected(card);
    const bool current = card == m_current;
    const QColor base = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    const QColor highlight = colours.color(QPalette::Highlight);
    const QColor accent(0x1c, 0x5f, 0xb4);
    const QColor fill = selected ? mixed(base, highlight, 0.16) : mixed(base, text, 0.03);
    // The current card is always outlined, whatever the look, so the
    // keyboard's place stays visible.
    const QColor focusBorder = current && hasFocus() ? highlight : selected ? mixed(base, highlight, 0.55) : QColor();
    // focusBorder is the highlight for the current card when the view has focus, a paler highlight
    // for other selected cards, and otherwise invalid. An invalid focusBorder makes Standard, Flat
    // and Office2003 use their own border and makes UltraFlat draw none. Flat keeps radius 0 for
    // square corners.
    QColor border;
    qreal radius = 0;
    switch (m_look) {
    case CardLook::Standard:
        border = focusBorder.isValid() ? focusBorder : mixed(base, text, 0.16);
        radius = m_metrics.padding * 0.9;
        break;
    case CardLook::UltraFlat:
        border = focusBorder;
        radius = m_metrics.padding * 0.5;
        break;
    case CardLook::Flat:
        border = focusBorder.isValid() ? focusBorder : mixed(base, text, 0.24);
        break;
    case CardLook::Office2003:
        border = focusBorder.isValid() ? focusBorder : mixed(base, accent, 0.35);
        radius = 3;
        break;
    }

    // The half-pixel inset puts a one-pixel outline on pixel centres, so it draws sharp.
    const QRectF outline = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, radius, radius);
    painter.fillPath(shape, fill);
    const QRect inner = rect.adjusted(m_metrics.padding, m_metrics.padding, -m_metrics.padding, -m_metrics.padding);
    // The caption rule sits half a padding below the caption's text area.
    const int ruleY = inner.top() + m_metrics.captionHeight - m_metrics.padding / 2;
    if (m_look == CardLook::Office2003) {
        // The gradient runs from the card top down to the rule. It is clipped to the rounded shape
        // so the corners stay round.
        QLinearGradient band(outline.topLeft(), QPointF(outline.left(), ruleY));
        band.setColorAt(0, mixed(fill, accent, selected ? 0.22 : 0.10));
        band.setColorAt(1, mixed(fill, accent, selected ? 0.32 : 0.20));
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(QRectF(outline.left(), outline.top(), outline.width(), ruleY - outline.top()), band);
        painter.restore();
    }
    if (border.isValid()) {
        // The current card's outline is drawn thicker than the others'.
        painter.setPen(QPen(border, current ? 1.6 : 1.0));
        painter.drawPath(shape);
    }

    // Content is read from the model each time a card is painted.
    const CardContent content = cardContent(card);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(selected ? mixed(text, highlight, 0.6) : mixed(text, accent, 0.55));
    const QRect captionRect(inner.left(), inner.top(), inner.width(), m_metrics.captionHeight - m_metrics.padding);
    painter.drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(content.caption, Qt::ElideRight, inner.width()));
    switch (m_look) {
    case CardLook::Standard:
    case CardLook::Flat:
        painter.setPen(QPen(mixed(fill, text, 0.12), 1));
        painter.drawLine(QPointF(inner.left(), ruleY + 0.5), QPointF(inner.right(), ruleY + 0.5));
        break;
    case CardLook::UltraFlat:
        painter.setPen(QPen(mixed(fill, accent, 0.45), 1));
        painter.drawLine(QPointF(inner.left(), ruleY + 0.5), QPointF(inner.right(), ruleY + 0.5));
        break;
    case CardLook::Office2003: break; // the band ends the caption
    }

    painter.setFont(font());
    const QFontMetrics lines(font());
    int y = inner.top() + m_metrics.captionHeight;
    for (const auto& [caption, value] : content.rows) {
        // Stops at the first row that would cross the inner bottom; the +1 absorbs rounding.
        if (y + m_metrics.lineHeight > inner.bottom() + 1)
            break;
        const QString label = caption + QStringLiteral(": ");
        // The one label width from measure() lines up the values on every card.
        const int labelWidth = m_metrics.labelWidth;
        const QRect line(inner.left(), y, inner.width(), m_metrics.lineHeight);
        painter.setPen(mixed(fill, text, 0.6));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, lines.elidedText(label, Qt::ElideRight, labelWidth));
        painter.setPen(text);
        painter.drawText(line.adjusted(labelWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         lines.elidedText(value, Qt::ElideRight, inner.width() - labelWidth));
        y += m_metrics.lineHeight;
    }
}

void CardView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes cards per column, and with it the column count and the scroll range.
    updateScrollBars();
}

void CardView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Font and style changes alter every measurement, so the metrics are rebuilt.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        measure();
}

bool CardView::viewportEvent(QEvent* event)
{
    // The current card's border shows whether the view has the focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    return QAbstractScrollArea::viewportEvent(event);
}

// --- current card and cursor ----------------------------------------------

void CardView::setCurrentCard(int card)
{
    // A multi-selection is left alone. Otherwise, once the card is current (including when it
    // already was), it becomes the only selected card and the anchor for Shift ranges. A card
    // rejected by makeCurrent changes nothing.
    const bool multiple = m_selectedRecords.size() > 1;
    makeCurrent(card);
    if (!multiple && card >= 0 && card == m_current) {
        selectOnly(card);
        m_anchor = card;
    }
}

void CardView::makeCurrent(int card)
{
    // -1 is allowed and clears the current card; larger out-of-range values and the card already
    // current are ignored.
    if (card < -1 || card >= cardCount() || card == m_current)
        return;
    m_current = card;
    scrollToCard(card);
    viewport()->update();
    emit currentCardChanged(card);
    DataSet* dataSet = m_model.dataSet();
    // Leaves the cursor alone while following it, when there is no card, and when there is no
    // active data set. This keeps followCursor and makeCurrent from calling each other in a loop.
    if (m_following || card < 0 || !dataSet || !dataSet->isActive())
        return;
    // recNo counts from 1 and positions from 0: the record at position 4 is recNo 5.
    const int position = m_model.positionOfRow(card);
    if (dataSet->recNo() == position + 1)
        return;
    try {
        dataSet->setRecNo(position + 1);
    } catch (const std::exception&) {
        // The pending edit could not be posted: the cursor stays, and so
        // must the current card.
        followCursor();
    }
}

void CardView::followCursor()
{
    DataSet* dataSet = m_model.dataSet();
    // Maps the cursor's record to its row in the model's current order; with no active data set
    // this yields no card.
    const int card = dataSet && dataSet->isActive() ? m_model.rowOfPosition(dataSet->recNo() - 1) : -1;
    if (card == m_current)
        return;
    // Raised around makeCurrent so the cursor move that caused this call is not written back to
    // the data set.
    m_following = true;
    const bool multiple = m_selectedRecords.size() > 1;
    makeCurrent(card);
    // A multi-selection outlives the cursor walking over it.
    if (!multiple && card >= 0)
        selectOnly(card);
    m_following = false;
}

void CardView::moveCurrent(int card, Qt::KeyboardModifiers modifiers)
{
    card = std::clamp(card, 0, cardCount() - 1);
    if (card < 0)
        return;
    // Shift selects from the anchor to the target; without an anchor it uses the current card, or
    // card 0 when there is none. A plain move selects only the target and makes it the anchor.
    // Ctrl moves the current card and keeps the selection.
    if (modifiers & Qt::ShiftModifier) {
        if (m_anchor < 0)
            m_anchor = std::max(0, m_current);
        selectRange(m_anchor, card);
    } else if (!(modifiers & Qt::ControlModifier)) {
        selectOnly(card);
        m_anchor = card;
    }
    makeCurrent(card);
}

// --- input ----------------------------------------------------------------

void CardView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const int card = cardAt(event->position().toPoint());
    if (card < 0 || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        // Ctrl-click toggles the card's record in the selection: when erase removes nothing, the
        // record was not selected, so it is inserted.
        const int position = m_model.positionOfRow(card);
        if (!m_selectedRecords.erase(position))
            m_selectedRecords.insert(position);
        m_anchor = card;
        selectionChanged();
        makeCurrent(card);
        return;
    }
    moveCurrent(card, modifiers);
}

void CardView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int card = cardAt(event->position().toPoint());
    if (card >= 0 && event->button() == Qt::LeftButton)
        emit cardActivated(card);
}

void CardView::wheelEvent(QWheelEvent* event)
{
    // The cards only go sideways: the wheel turns a column per notch.
    const QPoint delta = event->angleDelta();
    // The larger axis wins, so both vertical and horizontal wheels scroll. One notch of 120
    // eighths moves one column pitch, and rolling up (a positive delta) scrolls left.
    const int eighths = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() - eighths * columnPitch() / 120);
    event->accept();
}

void CardView::keyPressEvent(QKeyEvent* event)
{
    const int perColumn = cardsPerColumn();
    // The number of whole columns the viewport shows, at least 1; Page Up and Page Down move that
    // many columns of cards.
    const int shownColumns = std::max(1, viewport()->width() / std::max(1, columnPitch()));
    const int current = std::max(0, m_current);
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up: target = current - 1; break;
    // With no current card, Down and Right go to card 0 instead of stepping past it.
    case Qt::Key_Down: target = m_current < 0 ? 0 : current + 1; break;
    case Qt::Key_Left: target = current - perColumn; break;
    case Qt::Key_Right: target = m_current < 0 ? 0 : current + perColumn; break;
    case Qt::Key_PageUp: target = current - perColumn * shownColumns; break;
    case Qt::Key_PageDown: target = current + perColumn * shownColumns; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = cardCount() - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current >= 0)
            emit cardActivated(m_current);
        return;
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier) {
            selectRange(0, cardCount() - 1);
            return;
        }
        [[fallthrough]];
    // Ctrl+A selects every card; plain A and all unhandled keys go to the base class.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // Left of the first column and right of the last stay where they are.
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && (target < 0 || target >= cardCount()))
        target = event->key() == Qt::Key_Right && current / perColumn < columnCount() - 1 ? cardCount() - 1 : current;
    moveCurrent(target, event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

// --- selection ------------------------------------------------------------

void CardView::selectOnly(int card)
{
    // The selection holds record positions rather than card numbers, so it survives re-sorting.
    m_selectedRecords.clear();
    if (card >= 0)
        m_selectedRecords.insert(m_model.positionOfRow(card));
    selectionChanged();
}

void CardView::selectRange(int from, int to)
{
    m_selectedRecords.clear();
    // Covers both directions, so a Shift range grows from the anchor either way.
    for (int card = std::min(from, to); card <= std::max(from, to); ++card)
        m_selectedRecords.insert(m_model.positionOfRow(card));
    selectionChanged();
}

void CardView::selectionChanged()
{
    m_selectionStale = true;
    viewport()->update();
}

bool CardView::isCardSelected(int card) const
{
    // Maps the card to its record position in the current order and checks membership.
    return m_selectedRecords.count(m_model.positionOfRow(card)) > 0;
}

const std::vector<int>& CardView::selectedCards() const
{
    // Rebuilt only when marked stale. Records that no longer map to a row are dropped, and the
    // cards are sorted into view order.
    if (m_selectionStale) {
        m_selectedCards.clear();
        for (int position : m_selectedRecords) {
            const int card = m_model.rowOfPosition(position);
            if (card >= 0)
                m_selectedCards.push_back(card);
        }
        std::sort(m_selectedCards.begin(), m_selectedCards.end());
        m_selectionStale = false;
    }
    return m_selectedCards;
}

int CardView::selectedRowCount() const
{
    return int(selectedCards().size());
}

QVariant CardView::selectedRowValue(int index, int column) const
{
    const auto& cards = selectedCards();
    if (index < 0 || index >= int(cards.size()))
        return {};
    // Uses EditRole to return the model's edit value rather than the card's display text.
    return m_model.data(m_model.index(cards[size_t(index)], column), Qt::EditRole);
}

int CardView::selectedRecordIndex(int index) const
{
    const auto& cards = selectedCards();
    if (index < 0 || index >= int(cards.size()))
        return -1;
    // Returns the record's position in the data set, for the selected card at this index.
    return m_model.positionOfRow(cards[size_t(index)]);
}

void CardView::clearSelection()
{
    m_selectedRecords.clear();
    selectionChanged();
}

void CardView::beginUpdate()
{
    // Calls nest: the first begin turns updates off and the matching last end turns them back on.
    // Extra ends are ignored.
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void CardView::endUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        setUpdatesEnabled(true);
}

} // namespace velmora
