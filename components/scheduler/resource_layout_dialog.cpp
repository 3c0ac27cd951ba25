/*
 * Lists each of the control's resources as a checkable row, checked when the resource is currently
 * visible. Each row stores the resource id under Qt::UserRole. On OK, the overridden accept
 * collects the checked ids and passes them to the static apply, which sets every resource's
 * visibility; Cancel leaves the control unchanged.
 */
#include "components/scheduler/resource_layout_dialog.h"

#include "components/scheduler/scheduler_control.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace velmora {

ResourceLayoutDialog::ResourceLayoutDialog(SchedulerControl& control, QWidget* parent)
    : QDialog(parent), m_control(control)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Resources layout"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Resources shown in the calendar:"), this));
    m_list = new QListWidget(this);
    for (const SchedulerResource& resource : control.resources()) {
        auto* item = new QListWidgetItem(resource.name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(resource.visible ? Qt::Checked : Qt::Unchecked);
        // checkedIds reads this id back, so matching never depends on row order or names.
        item->setData(Qt::UserRole, resource.id);
    }
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ResourceLayoutDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QList<qint64> ResourceLayoutDialog::checkedIds() const
{
    QList<qint64> ids;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            ids << m_list->item(row)->data(Qt::UserRole).toLongLong();
    return ids;
}

void ResourceLayoutDialog::apply(SchedulerControl& control, const QList<qint64>& visibleIds)
{
    // Each resource becomes visible exactly when its id is in the list. Unknown ids are ignored,
    // and an empty list hides every resource.
    for (const SchedulerResource& resource : control.resources())
        control.setResourceVisible(resource.id, visibleIds.contains(resource.id));
}

void ResourceLayoutDialog::accept()
{
    // apply runs before QDialog::accept, so visibility has already changed by the time exec
    // returns.
    apply(m_control, checkedIds());
    QDialog::accept();
}

} // namespace velmora
