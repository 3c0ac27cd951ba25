#pragma once
// Fetches a whole text resource over HTTP(S), always from the server (no
// cache), through the proxy the environment names (http_proxy, no_proxy...).

#include <QString>

namespace velmora {

inline constexpr int kWebTextTimeoutSeconds = 20;

// The body as text, up to its first zero byte; empty on any failure (no
// network, refused, time-out, an HTTP error status, another scheme).
QString FetchWebText(const QString& address, int timeoutSeconds = kWebTextTimeoutSeconds);

} // namespace velmora
