/*
 * Orders version texts part by part. Each dot-separated part is split into its leading number and
 * the text after it; numbers are compared first, and suffixes break ties without regard to case. A
 * missing part counts as 0 with no suffix, so "3" equals "3.0".
 */
#include "tools/migrate/version_order.h"

#include <QStringList>

#include <algorithm>

namespace velmora {

namespace {

struct Part {
    qulonglong number = 0;
    QString suffix; // what follows the digits, "b" of "1b"
};

Part partOf(const QString& text)
{
    qsizetype digits = 0;
    // At most 18 digits are read so the number fits in a qulonglong; any further digits stay in
    // the suffix. "10b" gives 10 and "b", and "" gives 0 and "".
    while (digits < text.size() && text.at(digits).isDigit() && digits < 18)
        ++digits;
    return {text.left(digits).toULongLong(), text.mid(digits)};
}

// <0, 0, >0 as a is earlier than, equal to or later than b.
int compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split(QLatin1Char('.'));
    const QStringList right = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const Part x = partOf(left.value(i));
        const Part y = partOf(right.value(i));
        if (x.number != y.number)
            return x.number < y.number ? -1 : 1;
        // Having a suffix sorts after having none: "3.1b" is later than "3.1".
        if (const int order = x.suffix.compare(y.suffix, Qt::CaseInsensitive); order != 0)
            return order;
    }
    return 0;
}

} // namespace

bool IsNewerVersion(const QString& published, const QString& installed)
{
    const QString text = published.trimmed();
    // Only `published` is checked for a leading digit; `installed` is compared as given.
    if (text.isEmpty() || !text.at(0).isDigit())
        return false;
    return compareVersions(text, installed) > 0;
}

} // namespace velmora
