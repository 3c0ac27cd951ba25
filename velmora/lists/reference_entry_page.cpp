#include "velmora/lists/reference_entry_page.h"

#include "components/field_link.h"

#include <QFormLayout>
#include <QLabel>

namespace velmora {

ReferenceEntryPage::ReferenceEntryPage(DataSet* query, QWidget* parent)
    : QWidget(parent), m_query(query), m_form(new QFormLayout(this))
{
    m_form->setContentsMargins(16, 12, 16, 12);
    m_form->setHorizontalSpacing(12);
    m_form->setVerticalSpacing(8);
    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void ReferenceEntryPage::addRow(const QString& label, const QString& fieldName, QWidget* editor, int helpContext)
{
    editor->setObjectName(fieldName);
    editor->setProperty("helpContext", helpContext);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(editor);
    m_form->addRow(caption, editor);
    new FieldLink(m_query, fieldName, editor);
}

} // namespace velmora
