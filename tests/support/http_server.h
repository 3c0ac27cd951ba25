#pragma once
// A real HTTP/1.0 server on 127.0.0.1 for the tests of the upgrade manager:
// it serves the bodies it was given, records each request's head, and can be
// told to accept and then stay silent.

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <map>

class QThread;

namespace velmora::test {

class HttpServer {
public:
    HttpServer();
    ~HttpServer(); // stops the server
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on a free port, answering on a thread of its own.
    bool start();
    int port() const { return m_port; }
    QString url(const QString& path) const; // "http://127.0.0.1:port" + path

    // What a GET of path answers; any other path gets 404. A request through
    // a proxy names the whole address ("http://host/path") as its path.
    void setResource(const QString& path, const QByteArray& body, int status = 200);
    // Accept connections but never answer (for time-outs).
    void setStalled(bool stalled) { m_stalled = stalled; }

    QStringList requests() const; // the head of each request, as received

private:
    QByteArray answer(const QByteArray& head);

    mutable QMutex m_mutex;
    std::map<QString, std::pair<int, QByteArray>> m_resources;
    QStringList m_requests;
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_port{0};
    QThread* m_thread = nullptr;
};

} // namespace velmora::test
