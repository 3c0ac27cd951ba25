#pragma once
// "Import and Export Wizard": one page at a time (hidden tabs), Back, Next,
// OK and Cancel. Export writes contacts, appointments, tasks or notes to a
// table file, an iCalendar or a vCard file; the imports read vCard,
// iCalendar/vCalendar or a CSV/TSV file of contacts (with its column
// mapping). An export that succeeds ends with an information box and
// closes the wizard; the last page tells what an import did, or why an
// export wrote nothing.

#include "velmora/print_export/contact_table_import.h"
#include "velmora/print_export/import_report.h"
#include "velmora/print_export/interchange_files.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QVBoxLayout;

namespace velmora {

class TDMVelmora;

class TFrmImportExportWizard : public QDialog {
    Q_OBJECT

public:
    enum Action { ExportToFile, ImportVCard, ImportCalendar, ImportOther };
    enum Page { Welcome, ExportType, ImportFile, SaveAs, Mapping, Summary, Finished };

    explicit TFrmImportExportWizard(TDMVelmora& dm, QWidget* parent = nullptr);

    // Runs the wizard modally. With a run hook set, the hook gets the
    // wizard instead of the user.
    static void Run(TDMVelmora& dm, QWidget* parent);
    using RunHook = std::function<void(TFrmImportExportWizard&)>;
    static void setRunHook(RunHook hook);

    Page currentPage() const;
    QString pageTitle() const;
    void chooseAction(Action action);
    void chooseExportKind(ExportKind kind);
    // One of the "Create a file of type:" entries, by its text.
    bool chooseFileType(const QString& text);
    QStringList fileTypes() const;
    void setFileName(const QString& path);
    QString fileName() const;
    ContactColumnMapping mapping() const;
    // The Contacts field the file's column goes to; empty for none.
    void setMappedField(int column, const QString& field);
    QString summaryText() const;
    QString resultText() const;
    const ImportReport& lastReport() const { return m_report; }

    void Back();
    void Next();
    void Ok();
    // The file picker of the page. On the export path the chosen file is
    // written at once with the lines of the Step 3 page.
    void Browse();

private:
    QWidget* makeWelcome();
    QWidget* makeExportType();
    QWidget* makeImportFile();
    QWidget* makeSaveAs();
    QVBoxLayout* fileNamePage(QWidget* page, const QString& caption, QLineEdit*& box);
    QWidget* makeMapping();
    QWidget* makeSummary();
    QWidget* makeFinished();
    Action action() const;
    std::optional<ExportFileType> exportFileType() const;
    TableFormat tableFormat() const;
    ExportKind exportKind() const;
    Page nextPage() const;
    Page previousPage() const;
    void showPage(Page page);
    void fillMapping();
    void fillSummary();
    void describeAction();
    QString exportSuffix() const;
    void writeBrowsedSummary(const QString& path);
    bool holdsBrowsedSummary(const QString& path) const;
    void runExport();
    void runImport();
    void cancelRun();

    TDMVelmora& m_dm;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QStackedWidget* m_pages = nullptr;
    QListWidget* m_actions = nullptr;
    QLabel* m_actionText = nullptr;
    QListWidget* m_kinds = nullptr;
    QListWidget* m_types = nullptr;
    QLineEdit* m_importFile = nullptr;
    QLineEdit* m_saveFile = nullptr;
    QTableWidget* m_mapping = nullptr;
    QString m_mappedFile;
    QTextEdit* m_summary = nullptr;
    QLabel* m_summaryNote = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_result = nullptr;
    QTextEdit* m_details = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    // What Browse wrote into the file it chose, to know it again on OK.
    QString m_browsedFile;
    QByteArray m_browsedText;
    ImportReport m_report;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_done = false;
};

// The main window's "Import Export" command opens the wizard on the data module.
void RegisterImportExportWizard(TDMVelmora& dm);

} // namespace velmora
