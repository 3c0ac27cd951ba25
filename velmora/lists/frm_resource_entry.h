#pragma once
// TFrmResourceEntry: the resource editor, over the resources query's
// current row. Mode 1 edits the row; mode 2 is a new row the list inserted.
// Made once by the resource list and shown again for each use.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velmora {

class DataSet;

class TFrmResourceEntry : public QDialog {
    Q_OBJECT
public:
    explicit TFrmResourceEntry(DataSet* users, QWidget* parent = nullptr);

    // Sets the caption and the first page for a use in that mode.
    void Prepare(int mode);
    int mode() const { return m_mode; }

    // "Get Picture..." asks for the file through this; tests answer it.
    using PictureChooser = std::function<QString(QWidget* parent)>;
    void setPictureChooser(PictureChooser chooser) { m_choosePicture = std::move(chooser); }

    QTabWidget* pages() const { return m_pages; }
    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* prevButton() const { return m_prev; }
    QPushButton* nextButton() const { return m_next; }
    QLabel* picture() const { return m_picture; }

    void ActionSaveAndCloseExecute();
    void ActionPrevExecute();
    void ActionNextExecute();
    void ActionCancelExecute();
    void ActionDeleteExecute();
    void ActionGetPictureExecute();
    void ActionRemovePictureExecute();

protected:
    void reject() override; // Esc and the window's close button cancel
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildResourcePage();
    QWidget* buildAdvancedPage();
    void move(int distance);
    void updateMoveButtons();
    void showPicture();
    void setPicture(const QByteArray& bytes);

    DataSet* m_users;
    int m_mode = 1;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    PictureChooser m_choosePicture;
    bool m_closing = false;
};

} // namespace velmora
