#pragma once
// The entry page below the Locations and Regions grids: a form of labelled
// editors, each bound to a field of the list's current row.

#include <QWidget>

class QFormLayout;

namespace velmora {

class DataSet;

// The labelled form every entry page and editor page is laid out in.
QFormLayout* MakeEntryForm(QWidget* page);

class ReferenceEntryPage : public QWidget {
    Q_OBJECT
public:
    ReferenceEntryPage(DataSet* query, QWidget* parent = nullptr);

    // Adds the editor under its label and binds it to the field; the help
    // context is what F1 on the editor tells.
    template <typename Editor>
    Editor* add(const QString& label, const QString& fieldName, Editor* editor, int helpContext)
    {
        addRow(label, fieldName, editor, helpContext);
        return editor;
    }

private:
    void addRow(const QString& label, const QString& fieldName, QWidget* editor, int helpContext);

    DataSet* m_query;
    QFormLayout* m_form;
};

} // namespace velmora
