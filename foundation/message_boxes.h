#pragma once
// The suite's message boxes and error reports, with their fixed captions.

#include <QString>

#include <exception>
#include <functional>

class QObject;
class QWidget;

namespace velmora {

// Types of ShowMessageBox: the caption is the word itself.
enum MessageBoxType {
    mbExclamation = 1,
    mbWarning = 2,
    mbInformation = 3,
    mbQuestion = 4,
    mbStop = 5,
    mbError = 6,
    mbStopNow = 7,
};

// OK box, topmost; caption and icon by type (any other type: "Information").
void ShowMessageBox(int type, const QString& text);

// The standard boxes of the suite.
void ShowWarning(const QString& text);     // "Warning", topmost
void ShowInformation(const QString& text); // "Information"
void ShowError(const QString& text);       // "Error", topmost
// "Confirm", Yes/No; true for Yes. A box that asks whether to retry a
// failed background step stays on top, so it is not lost behind windows.
bool AskConfirm(const QString& text, bool defaultYes = true, bool topmost = false);

// heading + CR LF + "Reason: " + message [+ advice block]; logged, shown in a
// "Warning" box when show is true, and returned.
QString CommShowException(const std::exception& error, const QString& heading, const QString& advice,
                          bool show);

// The handler for errors no other handler caught: logs the error with the
// class chain of the form it came from, tells the user "System Error", and
// lets the program go on.
void ReportUnhandledError(const QObject* form, const std::exception& error);

// Runs a slot's work and reports an error it raises through
// ReportUnhandledError, so no error escapes into Qt's signal delivery (which
// cannot pass it on). True when the work finished without one.
bool RunReportingErrors(const QObject* form, const std::function<void()>& work);

} // namespace velmora
