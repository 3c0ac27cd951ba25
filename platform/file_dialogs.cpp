/*
 * Puts the Qt file pickers behind an installable handler and converts the suite's
 * "description|patterns" filters into Qt's "description (patterns)" form. Both pickers turn the
 * request's filterIndex into the Qt filter to preselect. The open picker builds its own non-native
 * dialog only when it must report a read-only choice. mayOverwrite is the question a save picker
 * leaves to the caller by default.
 */
#include "platform/file_dialogs.h"

#include "platform/dialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QRegularExpression>
#include <QStringList>

namespace velmora::platform {

namespace {

// Not owned; the caller keeps the handler alive while it is installed.
FileDialogHandler* g_handler = nullptr;

} // namespace

QString askOpenFileName(const OpenFileRequest& request)
{
    if (g_handler)
        return g_handler->openFileName(request);
    const QString filter = qtFileFilter(request.filter);
    // An index past the last pair gives an empty string, which leaves the picker on its first
    // filter.
    QString selected = filter.split(QStringLiteral(";;")).value(request.filterIndex);
    if (!request.readOnly)
        return QFileDialog::getOpenFileName(request.owner, request.caption, request.folder, filter, &selected);
    // The platform's own picker has no place for the read-only choice.
    QFileDialog dialog(request.owner, request.caption, request.folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    // Parented to the dialog, which deletes it when the dialog goes.
    auto* readOnly = new QCheckBox(QStringLiteral("Open as &read-only"), &dialog);
    // The check box goes on a new row below the dialog's grid, spanning every column.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    // On cancel the result is empty and *request.readOnly keeps its earlier value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    *request.readOnly = readOnly->isChecked();
    return dialog.selectedFiles().constFirst();
}

QString askSaveFileName(const OpenFileRequest& request)
{
    if (g_handler)
        return g_handler->saveFileName(request);
    const QString filter = qtFileFilter(request.filter);
    QString selected = filter.split(QStringLiteral(";;")).value(request.filterIndex);
    return QFileDialog::getSaveFileName(request.owner, request.caption, request.folder, filter, &selected,
                                        request.confirmOverwrite ? QFileDialog::Options()
                                                                 : QFileDialog::DontConfirmOverwrite);
}

bool mayOverwrite(const QString& path, QWidget* owner)
{
    if (!QFile::exists(path))
        return true;
    MessageBoxRequest ask;
    ask.caption = QStringLiteral("Confirm");
    // The path is passed to %s as UTF-8, so a % in the path is printed, not read as a format.
    ask.text = QString::asprintf("OK to overwrite %s", path.toUtf8().constData());
    ask.icon = DialogIcon::Question;
    ask.buttons = DialogButtons::YesNoCancel;
    ask.owner = owner;
    // No, Cancel and a box closed without a choice all return false.
    return showMessageBox(ask) == DialogButton::Yes;
}

void installFileDialogHandler(FileDialogHandler* handler)
{
    g_handler = handler;
}

QString qtFileFilter(const QString& pairedFilter)
{
    const QStringList parts = pairedFilter.split(QLatin1Char('|'));
    QStringList entries;
    // A description with no pattern part after it is dropped: "A|*.a|B" yields one entry.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The description repeats its patterns in parentheses; the picker
        // reads the patterns from there, so they are written once, its way.
        static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        QString description = parts.at(i);
        description.remove(trailingPatterns);
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << (pattern.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : pattern.trimmed());
        entries << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace velmora::platform
