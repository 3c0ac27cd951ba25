#pragma once
// TFrmRegions: the "Regions" list, with the region's entry page below it.

#include "velmora/lists/reference_list_window.h"

class QLineEdit;

namespace velmora {

class ColorBox;

class TFrmRegions : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TFrmRegions(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* descriptionEdit() const { return m_description; }
    ColorBox* colorBox() const { return m_color; }

protected:
    void onNew() override;

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    ColorBox* m_color = nullptr;
};

} // namespace velmora
