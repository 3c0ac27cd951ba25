#pragma once
// TFrmContacts: the "Contacts" page, every contact as an address card in
// FileAs order, with the commands that open, make, clone, delete, print and
// save contacts as vCard. Edits happen in the contact editor.

#include "velmora/shell/list_window.h"

namespace velmora {

class CardView;
class TDMVelmora;
class TFrmContactEntry;

class TFrmContacts : public ListWindow {
    Q_OBJECT
public:
    explicit TFrmContacts(TDMVelmora& dm, QWidget* parent = nullptr, BusPresence presence = BusPresence::Listen);
    ~TFrmContacts() override;

    CardView* cards() const { return m_cards; }
    // The contact of the current card; 0 with none.
    qint64 currentContactId() const;
    bool selectContactId(qint64 contactId);
    // Reads the contacts again, keeping the current one.
    void refill();

    void newContact();
    void openCurrent();
    void cloneCurrent();
    void copyToClipboard();
    // "Save As vCard...": the selected contacts, all when none is selected.
    void saveAsVCard();
    // The selected cards as text, a blank line between cards.
    QString selectedCardsText() const;

protected:
    void onNew() override { newContact(); }
    void onEdit() override { openCurrent(); }
    void onDelete() override;
    void onSave() override;
    void onRefresh() override;
    void onPrint() override { print(false); }
    void onPrintPreview() override { print(true); }
    // The tool bar's look and the cards' look of the control style.
    void onStyle(int style) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    void buildCards();
    void openEditor(int mode);
    void updateActions();
    void print(bool preview);
    int keyColumn() const;

    TDMVelmora& m_dm;
    CardView* m_cards = nullptr;
};

} // namespace velmora
