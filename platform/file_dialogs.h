#pragma once
// The one way the suite asks the user for a file to open. Tests answer it in
// process by installing a FileDialogHandler, so no picker ever waits for a
// person.

#include <QString>

class QWidget;

namespace velmora::platform {

struct OpenFileRequest {
    QString caption;
    QString folder;    // where the picker starts; empty for its own choice
    QString filter;    // "Wave Files(*.wav)|*.wav|All Files(*.*)|*.*"
    QWidget* owner = nullptr;
    // When set, the open picker offers "Open as read-only" and reports the
    // choice here.
    bool* readOnly = nullptr;
    int filterIndex = 0; // the filter pair chosen when the picker opens, 0 for the first
    // A save picker asks itself before an existing file is taken; by default
    // the caller asks in its own words.
    bool confirmOverwrite = false;
};

class FileDialogHandler {
public:
    virtual ~FileDialogHandler() = default;
    // The chosen file, or empty when the user cancelled.
    virtual QString openFileName(const OpenFileRequest& request) = 0;
    // The file to write; a handler that does not tell the two apart answers
    // both the same way.
    virtual QString saveFileName(const OpenFileRequest& request) { return openFileName(request); }
};

// Shows the picker (or lets the installed handler answer); empty when cancelled.
QString askOpenFileName(const OpenFileRequest& request);
// The same for a file to write (folder may end in a proposed file name). The
// picker does not ask about an existing file: the caller asks in its words.
QString askSaveFileName(const OpenFileRequest& request);

// True when nothing is at path, or the user answered Yes to "OK to overwrite
// %s" (Yes, No, Cancel: only Yes goes on).
bool mayOverwrite(const QString& path, QWidget* owner);

// Replaces every picker of this process with the handler; nullptr restores
// the normal behaviour. The caller keeps ownership.
void installFileDialogHandler(FileDialogHandler* handler);

// The picker's filter for a filter of "description|patterns" pairs: each
// description shown with its patterns blank-separated, "*.*" as "*" (files
// here need no extension).
QString qtFileFilter(const QString& pairedFilter);

} // namespace velmora::platform
