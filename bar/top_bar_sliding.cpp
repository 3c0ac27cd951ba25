/*
 * Hides the bar by animating its pos property up by its own height, and shows it by sliding it
 * back down to where it was. m_slidAway and m_shownPosition carry the resting place across the
 * hidden period, and the Hide action's text switches between Hide and Show.
 */
#include "bar/frm_top_bar.h"

#include "bar/frm_top_bar_names.h"

#include <QAction>
#include <QPropertyAnimation>

namespace velmora {

using namespace frm_top_bar;

// --- hide and show --------------------------------------------------------------------

void TFrmTopBar::HideBar()
{
    // Hiding a bar that is already hidden does nothing, so the resting place is never overwritten
    // with an off-screen one.
    if (!isVisible())
        return;
    // restingPosition is used so that a second hide during a slide keeps the original resting
    // place.
    m_shownPosition = restingPosition();
    m_slidAway = true;
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(kSlideMsecs);
    slide->setStartValue(pos());
    slide->setEndValue(QPoint(pos().x(), pos().y() - height()));
    connect(slide, &QPropertyAnimation::finished, this, [this] {
        hide();
        // Once hidden, the bar is moved back to its resting place so that a plain show() lands
        // there.
        move(m_shownPosition);
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    action(BarAction::Hide)->setText(QStringLiteral("&Show"));
}

void TFrmTopBar::ShowBar()
{
    action(BarAction::Hide)->setText(QStringLiteral("&Hide"));
    const bool slideIn = m_slidAway;
    m_slidAway = false;
    // The first show, and any show that does not follow a slide away, puts the bar straight in
    // place without an animation.
    if (!m_firstShowDone || !slideIn) {
        m_firstShowDone = true;
        show();
    } else {
        // The bar starts one full height above its resting place and slides down into it.
        move(m_shownPosition.x(), m_shownPosition.y() - height());
        show();
        auto* slide = new QPropertyAnimation(this, "pos", this);
        slide->setDuration(kSlideMsecs);
        slide->setStartValue(pos());
        slide->setEndValue(m_shownPosition);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
    raise();
    activateWindow();
}

void TFrmTopBar::bringBack()
{
    ShowBar();
}

} // namespace velmora
