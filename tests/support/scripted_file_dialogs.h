#pragma once
// File pickers answered by the test instead of a person: each request is
// kept, and the queued names answer in order (afterwards: cancelled).

#include "platform/file_dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

namespace velmora::test {

class ScriptedFileDialogs final : public platform::FileDialogHandler {
public:
    ScriptedFileDialogs() { platform::installFileDialogHandler(this); }
    ~ScriptedFileDialogs() override { platform::installFileDialogHandler(nullptr); }

    void queueAnswer(const QString& fileName) { m_answers.enqueue(fileName); }
    // How a picker that offers the read-only box answers it.
    void answerReadOnly(bool readOnly) { m_readOnly = readOnly; }
    const QList<platform::OpenFileRequest>& asked() const { return m_asked; }

    QString openFileName(const platform::OpenFileRequest& request) override
    {
        m_asked << request;
        if (request.readOnly)
            *request.readOnly = m_readOnly;
        return m_answers.isEmpty() ? QString() : m_answers.dequeue();
    }

private:
    QQueue<QString> m_answers;
    bool m_readOnly = false;
    QList<platform::OpenFileRequest> m_asked;
};

} // namespace velmora::test
