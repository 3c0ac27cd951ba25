#include "bar/frm_top_bar.h"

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
    // With the form's own colour see-through, the label carries the colour.
    m_label->setAutoFillBackground(m_look.transparent);
    setWindowOpacity(m_look.opacity());
    RefreshDisplay();
}

} // namespace velmora
