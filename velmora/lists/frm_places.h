/*
 * Declares the Locations list window; its accessors return the entry page's editors, which stay
 * null until the constructor has built the page.
 */
#pragma once
// TFrmPlaces: the "Locations" list, with the location's entry page below it.

#include "velmora/lists/reference_list_window.h"

class QLineEdit;
class QPlainTextEdit;

namespace velmora {

class ColorBox;
class LookupComboBox;

class TFrmPlaces : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TFrmPlaces(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* descriptionEdit() const { return m_description; }
    LookupComboBox* regionBox() const { return m_region; }
    ColorBox* colorBox() const { return m_color; }

protected:
    // Adds a row through the base class, then focuses the name.
    void onNew() override;

private:
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
    LookupComboBox* m_region = nullptr;
    ColorBox* m_color = nullptr;
};

} // namespace velmora
