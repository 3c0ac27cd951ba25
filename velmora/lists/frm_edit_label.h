#pragma once
// TFrmEditLabel: the "Edit Label" dialog, where the user names the
// calendar's ten labels; each row shows its label's colour.

#include <QColor>
#include <QDialog>
#include <QList>

#include <functional>

class QLineEdit;
class QPushButton;

namespace velmora {

// Our own colours of labels 1 to 10, until the scheduler owns its labels.
QList<QColor> defaultCalendarLabelColors();

class TFrmEditLabel : public QDialog {
    Q_OBJECT
public:
    // afterWrite loads the names into the scheduler again (the data module's
    // loadCalendarLabels); it runs after OK wrote them.
    explicit TFrmEditLabel(const QList<QColor>& colors, std::function<void()> afterWrite = {},
                           QWidget* parent = nullptr);

    QLineEdit* nameBox(int index) const { return m_boxes.at(index); }
    QPushButton* okButton() const { return m_ok; }

private:
    void ActionOKExecute();

    QList<QLineEdit*> m_boxes;
    QPushButton* m_ok = nullptr;
    std::function<void()> m_afterWrite;
};

} // namespace velmora
