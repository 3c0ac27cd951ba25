/*
 * Runs a small blocking HTTP/1.0 server on a thread of its own: start() spawns the thread, which
 * listens on a free loopback port and handles one connection at a time. Each request head is
 * appended to m_requests and answered from m_resources through answer(), both under m_mutex
 * because tests read and set them from another thread. m_stop, m_stalled and m_port are atomics
 * shared by the two threads.
 */
#include "tests/support/http_server.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>
#include <vector>

namespace velmora::test {

HttpServer::HttpServer() = default;

HttpServer::~HttpServer()
{
    // Set before waiting, because the loop only ends when it sees m_stop; the stalled sockets
    // close when the thread's vector goes out of scope.
    m_stop = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool HttpServer::start()
{
    QSemaphore listening;
    m_thread = QThread::create([this, &listening] {
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, 0))
            m_port = server.serverPort();
        // Released whether or not listen succeeded, so start() never blocks, and m_port is already
        // set (or still 0) when start() reads it.
        listening.release();
        if (!server.isListening())
            return;
        std::vector<std::unique_ptr<QTcpSocket>> silent; // kept open, never answered
        while (!m_stop) {
            if (!server.waitForNewConnection(50))
                continue;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            QByteArray head;
            const QDeadlineTimer deadline(5000);
            // Reads until the blank line that ends the head, giving up after 5 s in all or after
            // 100 ms without data; a request body is not awaited.
            while (!head.contains("\r\n\r\n") && !deadline.hasExpired() && socket->waitForReadyRead(100))
                head += socket->readAll();
            {
                QMutexLocker lock(&m_mutex);
                // Without the blank line indexOf gives -1, and left(-1) keeps everything that
                // arrived.
                m_requests << QString::fromLatin1(head.left(head.indexOf("\r\n\r\n")));
            }
            if (m_stalled) {
                silent.push_back(std::move(socket));
                continue;
            }
            socket->write(answer(head));
            socket->waitForBytesWritten(5000);
            socket->disconnectFromHost();
            if (socket->state() != QAbstractSocket::UnconnectedState)
                socket->waitForDisconnected(1000);
        }
    });
    m_thread->start();
    listening.acquire();
    return m_port != 0;
}

QByteArray HttpServer::answer(const QByteArray& head)
{
    // Example: "GET /v.json HTTP/1.0" gives method GET and path "/v.json"; any other method, or an
    // unknown path, keeps the 404.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
    int status = 404;
    QByteArray body = "Not Found";
    {
        QMutexLocker lock(&m_mutex);
        if (requestLine.value(0) == "GET") {
            if (auto found = m_resources.find(path); found != m_resources.end())
                std::tie(status, body) = found->second;
        }
    }
    return "HTTP/1.0 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error")
        + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

QString HttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port.load()).arg(path);
}

void HttpServer::setResource(const QString& path, const QByteArray& body, int status)
{
    QMutexLocker lock(&m_mutex);
    m_resources[path] = {status, body};
}

QStringList HttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

} // namespace velmora::test
