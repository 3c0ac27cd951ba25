#pragma once
// A drop-down of the sixteen named colours, holding a colour as the suite
// stores it (0x00BBGGRR). A stored colour outside the list is added to it
// under its web notation, and "Custom..." lets the user pick any colour.

#include <QComboBox>

namespace velmora {

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    int colorRef() const;
    void setColorRef(int value);

signals:
    // The user chose a colour (from the list or the custom picker).
    void colorChosen(int colorRef);

private:
    int indexOfColor(int value);
    int m_lastIndex = 0;
};

} // namespace velmora
