#pragma once
// TFmeEditor: the formatted-text frame the item editors embed for their
// descriptions: a text area with a tool bar (shown while the frame has the
// focus) that follows the selection and opens, saves and prints documents,
// web addresses that open on a click, dropped files, and a status line.

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

namespace velmora {

class DataSet;

class TFmeEditor : public QWidget {
    Q_OBJECT
public:
    explicit TFmeEditor(QWidget* parent = nullptr);

    // plainTextOnly: no tool bar and no formatting; statusBar: the line with
    // the caret's place.
    void InitEditor(bool plainTextOnly, bool statusBar);

    // "Untitled", or the name of the file last opened or saved.
    QString documentTitle() const { return m_title; }
    // New: an empty, untitled text.
    void newDocument();
    // Open...: the file the picker gives, read-only when its box was ticked.
    void openDocument();
    // HTML is shown formatted, any other file as plain text; false (the user
    // told) when it cannot be read.
    bool LoadFromFile(const QString& path, bool readOnly = false);
    // Save As...: asks before an existing file is replaced.
    void saveDocumentAs();
    // A ".txt" file takes the plain text, any other the HTML; false (the
    // user told) when it cannot be written.
    bool SaveToFile(const QString& path);
    // Print: the print dialog, then the text under the document's title.
    void printDocument();
    // Font...: the font dialog for the selection.
    void chooseFont();

    // Tests answer the font dialog instead of a person: the font chosen, or
    // nullopt for Cancel. An empty hook restores the dialog.
    using FontDialogHook = std::function<std::optional<QFont>(const QFont& current)>;
    static void setFontDialogHook(FontDialogHook hook);

    // HTML is shown formatted; any other text as it stands.
    void setContent(const QString& text);
    QString richText() const;  // Qt rich-text HTML
    QString plainText() const; // the text without formatting
    QString GetPlainText() const { return plainText(); }

    bool isModified() const;
    void setModified(bool modified);
    // "Line: %3d   Col: %3d", and "Modified" after a change since the last load.
    QString statusText() const;

    // The field into the frame: false unless the query is open and has the
    // field. A field that is no HTML document is shown as plain text.
    bool LoadFromField(DataSet* query, const QString& fieldName);
    // The frame's HTML into the field, only when the text was changed (the
    // query is put in edit state); true when it wrote.
    bool SaveToField(DataSet* query, const QString& fieldName);

    // Insert Time Stamp, Insert Daily Report, Insert Solution Report.
    void insertTimeStamp();
    void insertDailyReport();
    void insertSolutionReport();

    QTextEdit* editor() const { return m_edit; }
    QToolBar* toolBar() const { return m_tools; }
    QAction* boldAction() const { return m_bold; }
    QAction* italicAction() const { return m_italic; }
    QAction* underlineAction() const { return m_underline; }
    QAction* strikeOutAction() const { return m_strikeOut; }
    QAction* bulletAction() const { return m_bullet; }
    QAction* alignLeftAction() const { return m_alignLeft; }
    QAction* centerAction() const { return m_center; }
    QAction* alignRightAction() const { return m_alignRight; }
    // The tool bar's commands by name: "New", "Open", "SaveAs", "Print", "Font".
    QAction* command(const QString& name) const;
    QComboBox* sizeBox() const { return m_size; }
    QFontComboBox* fontBox() const { return m_font; }

signals:
    void modificationChanged(bool modified);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* styleAction(const QString& name, const QString& tip, int image, const QKeySequence& keys);
    void mergeFormat(const QTextCharFormat& format);
    void insertText(const QString& text);
    void toggleBullets(bool on);
    void followSelection();
    void updateStatus();
    void focusMoved(QWidget* now);
    void showToolBar(bool shown);
    void showText(const QString& text, bool html);

    QTextEdit* m_edit = nullptr;
    QToolBar* m_tools = nullptr;
    QAction* m_bold = nullptr;
    QAction* m_italic = nullptr;
    QAction* m_underline = nullptr;
    QAction* m_strikeOut = nullptr;
    QAction* m_bullet = nullptr;
    QAction* m_alignLeft = nullptr;
    QAction* m_center = nullptr;
    QAction* m_alignRight = nullptr;
    QFontComboBox* m_font = nullptr;
    QComboBox* m_size = nullptr;
    QLabel* m_status = nullptr;
    QString m_title;
    bool m_plainTextOnly = false;
};

} // namespace velmora
