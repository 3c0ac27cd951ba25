#include "bar/frm_top_bar.h"

#include "bar/desktop_compositor.h"

#include <QFrame>
#include <QLabel>

namespace velmora {

void TFrmTopBar::ApplyTopBarSettings()
{
    m_ini.reload();
    m_look = TopBarLook::read(m_ini);
    QPalette formColours = palette();
    formColours.setColor(QPalette::Window, m_look.backgroundColor);
    setPalette(formColours);
    QPalette labelColours = m_label->palette();
    labelColours.setColor(QPalette::Window, m_look.backgroundColor);
    labelColours.setColor(QPalette::WindowText, m_look.textColor);
    m_label->setPalette(labelColours);
    // With the strip see-through only the label carries the colour; a
    // desktop that cannot show through gets the opaque strip instead of a
    // black one.
    const bool seeThrough = m_look.seeThrough(DesktopComposites());
    setAttribute(Qt::WA_TranslucentBackground, seeThrough);
    if (!seeThrough)
        setAttribute(Qt::WA_NoSystemBackground, false); // set along with the translucency
    m_panel->setAutoFillBackground(!seeThrough);
    m_label->setAutoFillBackground(m_look.transparent);
    setWindowOpacity(m_look.opacity());
    RefreshDisplay();
}

} // namespace velmora
