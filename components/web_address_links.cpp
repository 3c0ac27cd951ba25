/*
 * Makes web addresses in a text area's plain text act as links, found only where the mouse points.
 * WebAddressInText scans one block's text with a pattern. addressAt maps a viewport point to a
 * block and a position in it, then moves the block-relative bounds to document positions. The
 * event filter on the viewport uses addressAt to choose the mouse cursor while hovering, and to
 * open the address on a left-button release. The helper is a child of the text edit.
 */
#include "components/web_address_links.h"

#include "platform/shell_launcher.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace velmora {

WebAddressLinks::Hit WebAddressInText(const QString& text, int position)
{
    // Static, so it is compiled once; a match runs until whitespace, an angle bracket or a quote.
    static const QRegularExpression address(
        QStringLiteral(R"((?:(?:https?|ftp)://|mailto:|www\.)[^\s<>"']+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString found = match.captured();
        // A sentence's full stop or closing bracket is not part of the address.
        while (!found.isEmpty() && QStringLiteral(".,;:!?)]}").contains(found.back()))
            found.chop(1);
        const int start = int(match.capturedStart());
        const int end = start + int(found.size());
        if (position >= start && position < end)
            return {found, start, end};
    }
    // Empty address, with both bounds -1.
    return {};
}

WebAddressLinks* WebAddressLinks::attach(QTextEdit* edit)
{
    return new WebAddressLinks(edit);
}

WebAddressLinks::WebAddressLinks(QTextEdit* edit) : QObject(edit), m_edit(edit)
{
    // Without mouse tracking, moves with no button held would not reach the filter.
    edit->viewport()->setMouseTracking(true);
    edit->viewport()->installEventFilter(this);
}

WebAddressLinks::Hit WebAddressLinks::addressAt(const QPoint& viewportPoint) const
{
    const QTextCursor cursor = m_edit->cursorForPosition(viewportPoint);
    // cursorForPosition gives the nearest gap; past the end of a line there
    // is no address, however near.
    const QRect caret = m_edit->cursorRect(cursor);
    if (viewportPoint.x() > caret.right() + m_edit->fontMetrics().averageCharWidth())
        return {};
    const QTextBlock block = cursor.block();
    Hit hit = WebAddressInText(block.text(), cursor.positionInBlock());
    if (hit.address.isEmpty())
        return {};
    // Block-relative bounds become document positions, which open needs for its selection.
    hit.start += block.position();
    hit.end += block.position();
    return hit;
}

void WebAddressLinks::open(const Hit& hit)
{
    QTextCursor selection(m_edit->document());
    selection.setPosition(hit.start);
    selection.setPosition(hit.end, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(selection);
    QString target = hit.address;
    if (target.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        target.prepend(QStringLiteral("http://"));
    platform::shellExecute({QStringLiteral("open"), target, QString(), QString()});
}

bool WebAddressLinks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit->viewport())
        return false;
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Only hovering sets the cursor, so a drag that selects text keeps its cursor.
        if (move->buttons() == Qt::NoButton)
            m_edit->viewport()->setCursor(addressAt(move->position().toPoint()).address.isEmpty()
                                              ? Qt::IBeamCursor
                                              : Qt::PointingHandCursor);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // A release that ends a drag-selection keeps the selection and opens nothing.
        if (click->button() != Qt::LeftButton || m_edit->textCursor().hasSelection())
            return false;
        const Hit hit = addressAt(click->position().toPoint());
        if (!hit.address.isEmpty()) {
            open(hit);
            // The release is consumed, so the text edit does not handle it as well.
            return true;
        }
    }
    return false;
}

} // namespace velmora
