#pragma once
// TFmeEditor: the formatted-text frame the item editors embed for their
// descriptions: a text area with a format tool bar that follows the
// selection, web addresses that open on a click, and a status line.

#include <QString>
#include <QWidget>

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
    QComboBox* sizeBox() const { return m_size; }
    QFontComboBox* fontBox() const { return m_font; }

signals:
    void modificationChanged(bool modified);

private:
    QAction* styleAction(const QString& name, const QString& tip, int image, const QKeySequence& keys);
    void mergeFormat(const QTextCharFormat& format);
    void insertText(const QString& text);
    void toggleBullets(bool on);
    void followSelection();
    void updateStatus();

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
};

} // namespace velmora
