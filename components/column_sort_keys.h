#pragma once
// One column's values as a grid sorts them: nulls first, texts without
// case, numbers (dates too) as numbers. Each value is read and folded once,
// the texts all into one buffer, so sorting 100,000 rows neither folds in
// every comparison nor leaves 100,000 small blocks for the heap to free.

#include <QString>
#include <QVariant>

#include <vector>

namespace velmora {

class ColumnSortKeys {
public:
    explicit ColumnSortKeys(bool text) : m_text(text) {}

    void reserve(size_t count);
    void add(const QVariant& value); // the next record's value, in place order
    bool less(size_t a, size_t b) const;
    // The same order for two values not kept here.
    static bool lessValues(const QVariant& a, const QVariant& b, bool text);

private:
    struct Key {
        double number = 0;
        qsizetype offset = 0; // in m_texts
        qsizetype length = 0;
        bool null = true;
    };
    QStringView textOf(const Key& key) const { return QStringView(m_texts).mid(key.offset, key.length); }

    bool m_text;
    std::vector<Key> m_keys;
    QString m_texts;
};

} // namespace velmora
