#pragma once
// TFrmNotesEntry: one note on the desktop, a borderless coloured window of
// its own (no owner), with a header strip to drag it by, the plain text and
// a status line with the time of the last change. Its place, size and
// colour are kept with the note; a new note that stays blank is removed.

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QTextEdit;
class QToolButton;

namespace velmora {

namespace platform {
class WindowBusListener;
}

class DataSet;
class TDMVelmora;

// The message that shows a note's window and brings it to the front.
inline constexpr int WM_ShowNote = 2189;

class TFrmNotesEntry : public QWidget {
    Q_OBJECT
public:
    enum Mode { OpenNote = 1, NewNote = 2 };

    // mode OpenNote: the note noteId; NewNote: a note is made at once.
    TFrmNotesEntry(TDMVelmora& dm, Mode mode, qint64 noteId = 0);
    ~TFrmNotesEntry() override;

    Mode mode() const { return m_mode; }
    qint64 noteId() const { return m_noteId; }
    QTextEdit* textArea() const { return m_text; }
    QString statusText() const;
    int colorRef() const { return m_colorRef; }
    QColor paintColor() const;
    // The drag strip's colour as it is drawn now (active or not).
    QColor dragStripColor() const;
    QAction* action(const QString& name) const;

    // The open window of a note, if any.
    static TFrmNotesEntry* openWindowOf(qint64 noteId);

    // WM_ShowNote: shows the window if hidden, else focuses it; raises it.
    void runMessage(int message, qint64 wParam, qint64 lParam);

    void SaveNote();
    void saveAndClose();
    void deleteNote();       // asks first
    void editCategories();
    void setNoteColor(int colorRef); // one of the colour actions
    void setTransparent(bool on);
    void printNote();
    // "Save As...": asks for the file; saveTextAs writes it (asking before
    // it overwrites); false when nothing was written.
    void saveAs();
    bool saveTextAs(const QString& path);
    // The text Save As writes.
    QString saveAsText() const;

    // How the category picker is shown; tests answer it themselves.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

signals:
    // The window saved (or removed) its note and is going.
    void noteClosed(qint64 noteId);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildActions();
    QAction* addCommand(const QString& name, const QString& text, const QKeySequence& keys,
                        const std::function<void()>& run);
    // Moves the notes query to this note; false when it is gone.
    bool locateNote();
    void start();
    void applyColor();
    void showModified();
    // The window answers messages under its caption, the note's text.
    void setCaption(const QString& text);
    int runDialog(QDialog& dialog);

    TDMVelmora& m_dm;
    Mode m_mode;
    qint64 m_noteId = 0;
    int m_colorRef = 0;
    bool m_saved = false;
    QWidget* m_header = nullptr;
    QLabel* m_icon = nullptr;
    QWidget* m_dragStrip = nullptr;
    QToolButton* m_close = nullptr;
    QToolButton* m_menuButton = nullptr;
    QTextEdit* m_text = nullptr;
    QLabel* m_status = nullptr;
    QPoint m_dragFrom;
    bool m_dragging = false;
    DialogRunner m_runDialog;
    std::unique_ptr<platform::WindowBusListener> m_listener;
};

} // namespace velmora
