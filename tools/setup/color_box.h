#pragma once
// A drop-down of the sixteen named colours, holding a colour as stored in
// Config.INI (0x00BBGGRR); a stored colour outside the list is added to it.

#include <QComboBox>

namespace velmora {

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    int colorRef() const;
    void setColorRef(int value);
};

} // namespace velmora
