#include "velmora/lists/category_text.h"

#include <algorithm>

namespace velmora {

namespace {

QString mark()
{
    return QString::fromLatin1(kNotInMasterMark);
}

} // namespace

QString RemoveNotInMasterMark(const QString& text)
{
    QString result = text;
    return result.remove(mark());
}

QString WithNotInMasterMark(const QString& name)
{
    return name + mark();
}

bool HasNotInMasterMark(const QString& text)
{
    return text.contains(mark());
}

bool SameCategoryName(const QString& first, const QString& second)
{
    return QString::compare(first, second, Qt::CaseInsensitive) == 0;
}

bool CategoryNameLess(const QString& first, const QString& second)
{
    return QString::compare(first, second, Qt::CaseInsensitive) < 0;
}

QStringList SplitCategoryText(const QString& text)
{
    QString separated = text;
    separated.replace(QLatin1Char(';'), QLatin1Char(','));
    // The mark is taken out of the whole text before the pieces are trimmed,
    // so a mark that stands alone after a separator leaves an empty piece.
    separated = RemoveNotInMasterMark(separated);
    QStringList pieces = separated.split(QLatin1Char(','));
    for (QString& piece : pieces)
        piece = piece.trimmed();
    return pieces;
}

QString NormalizeCategoryText(const QString& text)
{
    QStringList names = SplitCategoryText(text);
    names.removeAll(QString());
    std::stable_sort(names.begin(), names.end(), CategoryNameLess);
    const auto end = std::unique(names.begin(), names.end(), SameCategoryName);
    names.erase(end, names.end());
    return names.join(QStringLiteral(", "));
}

} // namespace velmora
