/*
 * Downloads a text resource with libcurl into a capped buffer and returns it decoded as UTF-8, or
 * empty on any error. FetchWebText skips blank addresses and logs every result. fetch makes a new
 * handle on each call and relies on a libcurl global setup that runs once per process.
 */
#include "tools/migrate/web_text.h"

#include "foundation/debug_agent.h"

#include <QByteArray>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("DMUpgrade");
// A release note is a few lines; anything far beyond is not one.
constexpr qsizetype kMaxBytes = 1024 * 1024;

size_t appendBody(char* data, size_t size, size_t count, void* target)
{
    auto* body = static_cast<QByteArray*>(target);
    const size_t bytes = size * count;
    // Returning fewer bytes than curl handed over makes curl stop with a write error. For example,
    // 1,048,000 bytes already stored plus 1,000 new ones exceed 1,048,576, so the whole fetch
    // fails instead of being cut short.
    if (body->size() + qsizetype(bytes) > kMaxBytes)
        return 0; // ends the transfer as a failure
    body->append(data, qsizetype(bytes));
    return bytes;
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

QString fetch(const QString& address, int timeoutSeconds)
{
    static std::once_flag initialised;
    // curl_global_init runs once per process, before the first handle is made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return QString();
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (const char* header : {"Cache-Control: no-cache", "Pragma: no-cache"})
        headers.reset(curl_slist_append(headers.release(), header));

    const QByteArray url = address.trimmed().toUtf8();
    QByteArray body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    // Only http and https are accepted, both for the first request and for each of up to five
    // redirects.
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Duridi");
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_FRESH_CONNECT, 1L);
    // HTTP statuses of 400 and above count as failures, so an error page is never returned as a
    // note.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    // Stops libcurl from using signals for its time-outs.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);

    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("HTTPRequest failed: ") + QString::fromUtf8(curl_easy_strerror(code)));
        return QString();
    }
    // Any text after the first zero byte is dropped before decoding.
    const qsizetype zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    return QString::fromUtf8(body);
}

} // namespace

QString FetchWebText(const QString& address, int timeoutSeconds)
{
    const QString text = address.trimmed().isEmpty() ? QString() : fetch(address, timeoutSeconds);
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("HTTPRequest, Result: ") + text);
    return text;
}

} // namespace velmora
