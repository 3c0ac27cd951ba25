#pragma once
// TFrmContactEntry: the modal contact editor. Most boxes are bound to the
// contact's fields; the four phone boxes, the address block and the e-mail
// pair follow the kind their button or label names. Title, suffix, FileAs,
// web page and categories are written by SaveContact.

#include "velmora/calendar/item_entry_window.h"
#include "velmora/contacts_notes/contact_entry_state.h"

#include <QHash>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace velmora {

class FieldLink;
class TDMVelmora;

class TFrmContactEntry : public ItemEntryWindow {
    Q_OBJECT
public:
    static constexpr int kPhoneBoxes = 4;

    explicit TFrmContactEntry(TDMVelmora& dm, QWidget* parent = nullptr);
    ~TFrmContactEntry() override;

    // Loads the contact (mode 1) or makes a new one (mode 2), shows the
    // editor modally; false when there was nothing to edit.
    bool run(int mode);

    // Tests act on the shown editor instead of a person; it is shown
    // without its own event loop and closed when the hook returns.
    using ShowHook = std::function<void(TFrmContactEntry&)>;
    static void setShowHook(ShowHook hook);

    ContactEntryState& state() { return m_state; }
    ContactEntryBoxes boxes() const;
    QAction* action(const QString& name) const { return m_actions.value(name); }

    // Rebinds a switchable box to a kind, as its menu does.
    void choosePhoneKind(int box, const QString& kind);
    void chooseAddressKind(const QString& kind);
    void chooseEmailKind(const QString& kind);
    // The phone button: the "Check Phone Number" dialog for that box.
    void checkPhoneNumber(int box);
    void choosePicture();

    QLineEdit* firstNameEdit() const { return m_firstName; }
    QLineEdit* lastNameEdit() const { return m_lastName; }
    QComboBox* titleBox() const { return m_title; }
    QComboBox* suffixBox() const { return m_suffix; }
    QComboBox* fileAsBox() const { return m_fileAs; }
    QLineEdit* webPageEdit() const { return m_webPage; }
    QToolButton* phoneButton(int box) const { return m_phoneButtons[size_t(box)]; }
    QLineEdit* phoneEdit(int box) const { return m_phoneEdits[size_t(box)]; }
    QToolButton* addressButton() const { return m_addressButton; }
    QPlainTextEdit* streetEdit() const { return m_street; }
    QLineEdit* cityEdit() const { return m_city; }
    QToolButton* emailButton() const { return m_emailButton; }
    QLineEdit* emailEdit() const { return m_email; }
    QTabWidget* pages() const { return m_pages; }

protected:
    EditedEntry& entry() override { return m_state; }
    bool saveTyped() override { return m_state.SaveContact(boxes()); }
    bool typedChanged() const override { return m_state.IsChanged(boxes()); }
    QString saveQuestion() const override;
    // Escape drops the changes without asking.
    void reject() override { cancelAndClose(); }

private:
    void createActions();
    QWidget* buildGeneralPage();
    QWidget* buildDetailsPage();
    QToolButton* kindButton(const QStringList& kinds, const std::function<void(const QString&)>& choose);
    void link(FieldLink*& slot, QWidget* editor, const QString& field);
    void loadBoxes();
    void proposeFileAs();
    void showHeadline();
    void showPicture();
    void navigate(ContactStep step);

    ContactEntryState m_state;
    QHash<QString, QAction*> m_actions;

    QToolBar* m_tools = nullptr;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_lastName = nullptr;
    QComboBox* m_title = nullptr;
    QComboBox* m_suffix = nullptr;
    QComboBox* m_fileAs = nullptr;
    QLineEdit* m_jobTitle = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_department = nullptr;
    std::array<QToolButton*, kPhoneBoxes> m_phoneButtons{};
    std::array<QLineEdit*, kPhoneBoxes> m_phoneEdits{};
    std::array<FieldLink*, kPhoneBoxes> m_phoneLinks{};
    QToolButton* m_addressButton = nullptr;
    QPlainTextEdit* m_street = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_stateBox = nullptr;
    QLineEdit* m_postalCode = nullptr;
    QLineEdit* m_country = nullptr;
    std::array<FieldLink*, 5> m_addressLinks{};
    QCheckBox* m_mailing = nullptr;
    QToolButton* m_emailButton = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_displayAs = nullptr;
    FieldLink* m_emailLink = nullptr;
    FieldLink* m_displayLink = nullptr;
    QLineEdit* m_webPage = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QLineEdit* m_contacts = nullptr;
    QCheckBox* m_private = nullptr;
    QToolButton* m_picture = nullptr;
    QLabel* m_headline = nullptr;
    QLabel* m_subline = nullptr;
};

} // namespace velmora
