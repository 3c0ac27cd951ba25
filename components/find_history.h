#pragma once
// The recent texts of a list window's find box: newest first, each once, at
// most 20, kept under the window's settings key so they outlive the window.

#include <QString>
#include <QStringList>

class QComboBox;

namespace velmora {

class FindHistory {
public:
    // Fills the box from the window's stored texts, none of them chosen.
    FindHistory(QComboBox* box, QString windowKey);

    // Puts the text first (once, trimmed) and stores the list; an empty text
    // changes nothing.
    void remember(const QString& text);
    void clearAll();
    QStringList items() const;
    void store() const;

private:
    QComboBox* m_box;
    QString m_windowKey;
};

} // namespace velmora
