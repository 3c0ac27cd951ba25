/*
 * Keeps one key per added value in add order, so less(a, b) compares the a-th and b-th values
 * added; text keys are an offset and length into one shared folded buffer.
 */
#include "components/column_sort_keys.h"

namespace velmora {

void ColumnSortKeys::reserve(size_t count)
{
    m_keys.reserve(count);
    if (m_text)
        m_texts.reserve(qsizetype(count) * 16); // a short caption's length; it grows past that
}

void ColumnSortKeys::add(const QVariant& value)
{
    Key key;
    key.null = value.isNull();
    if (!key.null && m_text) {
        const QString text = value.toString();
        key.offset = m_texts.size();
        m_texts.append(text);
        // Most texts are plain ASCII, folded here without Unicode's tables.
        QChar* folded = m_texts.data() + key.offset;
        // Folding writes into the copy just appended; the loop stops at the first character from
        // 0x80 up.
        bool ascii = true;
        for (qsizetype i = 0; i < text.size() && ascii; ++i) {
            const char16_t c = folded[i].unicode();
            ascii = c < 0x80;
            if (c >= u'A' && c <= u'Z')
                folded[i] = QChar(char16_t(c + (u'a' - u'A')));
        }
        // A non-ASCII text drops that partial copy for its full case folding, whose length can
        // differ from the original's.
        if (!ascii) {
            m_texts.truncate(key.offset);
            m_texts.append(text.toCaseFolded());
        }
        key.length = m_texts.size() - key.offset;
    } else if (!key.null) {
        key.number = value.toDouble();
    }
    m_keys.push_back(key);
}

bool ColumnSortKeys::less(size_t a, size_t b) const
{
    const Key& left = m_keys[a];
    const Key& right = m_keys[b];
    // One null is less than any value; two nulls compare equal.
    if (left.null || right.null)
        return left.null && !right.null;
    if (m_text)
        return textOf(left) < textOf(right);
    return left.number < right.number;
}

bool ColumnSortKeys::lessValues(const QVariant& a, const QVariant& b, bool text)
{
    ColumnSortKeys pair(text);
    pair.add(a);
    pair.add(b);
    return pair.less(0, 1);
}

} // namespace velmora
