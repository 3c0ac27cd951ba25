#pragma once
// TFmeEditor: the formatted-text frame the item editors embed for their
// descriptions: a text area with a compact format tool bar and a status line.

#include <QString>
#include <QWidget>

class QAction;
class QComboBox;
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

    // HTML is shown formatted; any other text as it stands.
    void setContent(const QString& text);
    QString richText() const;  // Qt rich-text HTML
    QString plainText() const;

    bool isModified() const;
    void setModified(bool modified);
    // "Line: %3d   Col: %3d", and "Modified" after a change since the last load.
    QString statusText() const;

    // The field's text into the frame / the frame's HTML into the field (the
    // dataset already in edit state). False when the field is missing.
    bool LoadFromField(DataSet* query, const QString& fieldName);
    bool SaveToField(DataSet* query, const QString& fieldName) const;

    QTextEdit* editor() const { return m_edit; }
    QToolBar* toolBar() const { return m_tools; }
    QAction* boldAction() const { return m_bold; }
    QAction* italicAction() const { return m_italic; }
    QAction* underlineAction() const { return m_underline; }
    QAction* bulletAction() const { return m_bullet; }
    QComboBox* sizeBox() const { return m_size; }

signals:
    void modificationChanged(bool modified);

private:
    void mergeFormat(const QTextCharFormat& format);
    void toggleBullets(bool on);
    void followSelection();
    void updateStatus();

    QTextEdit* m_edit = nullptr;
    QToolBar* m_tools = nullptr;
    QAction* m_bold = nullptr;
    QAction* m_italic = nullptr;
    QAction* m_underline = nullptr;
    QAction* m_bullet = nullptr;
    QComboBox* m_size = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace velmora
