/*
 * Builds the parts that the backup and restore dialogs share. Each part is owned by the widget
 * passed in, so the caller never deletes it.
 */
#include "tools/dbtool/file_dialog_parts.h"

#include "foundation/help.h"
#include "tools/dbtool/database_manager_texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

QToolButton* BrowseButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    return button;
}

QDialogButtonBox* OkCancelHelpButtons(QDialog* dialog)
{
    // Only rejected() is connected here. accepted() is left to the caller, because OK starts a
    // different job in each dialog.
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, dialog,
                     [] { ShowHelpFile(QLatin1String(kDatabaseManagerHelpTopic)); });
    return buttons;
}

void LayOutFileDialog(QDialog* dialog, QLabel* explanation, QGridLayout* fileRows, QDialogButtonBox* buttons)
{
    // Making the dialog the parent installs this layout on the dialog. addLayout then takes
    // ownership of fileRows, so the caller passes in a layout that has no parent.
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(explanation);
    layout->addLayout(fileRows);
    layout->addWidget(buttons);
}

} // namespace velmora
