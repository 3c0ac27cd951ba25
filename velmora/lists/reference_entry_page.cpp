/*
 * Lays out entry forms with shared margins, spacing and right-aligned labels, and builds an entry
 * page whose rows each pair a label with an editor tied by a FieldLink to a field of the page's
 * query.
 */
#include "velmora/lists/reference_entry_page.h"

#include "components/field_link.h"

#include <QFormLayout>
#include <QLabel>

namespace velmora {

QFormLayout* MakeEntryForm(QWidget* page)
{
    auto* form = new QFormLayout(page);
    form->setContentsMargins(16, 12, 16, 12);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

ReferenceEntryPage::ReferenceEntryPage(DataSet* query, QWidget* parent)
    : QWidget(parent), m_query(query), m_form(MakeEntryForm(this))
{
    // Maximum vertically, so the page does not grow taller than its form needs.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void ReferenceEntryPage::addRow(const QString& label, const QString& fieldName, QWidget* editor, int helpContext)
{
    // The editor's object name is its field name, so it can be found by the field it edits.
    editor->setObjectName(fieldName);
    editor->setProperty("helpContext", helpContext);
    auto* caption = new QLabel(label, this);
    // The buddy lets the label's "&" mnemonic move focus to the editor.
    caption->setBuddy(editor);
    m_form->addRow(caption, editor);
    new FieldLink(m_query, fieldName, editor);
}

} // namespace velmora
