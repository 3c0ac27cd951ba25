/*
 * Builds the modal dialog that splits one phone number into an empty area code box and a local
 * number box prefilled with the whole current number. number() joins the two again through
 * CheckedPhoneNumber. run either shows the dialog with exec() or, while a hook is set, hands it to
 * that hook and returns the hook's result. The hook is one process-wide value shared by every
 * dialog.
 */
#include "velmora/contacts_notes/frm_check_phone_number.h"

#include "velmora/contacts_notes/contact_entry_state.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmora {

namespace {

// A function-local static, so the hook exists before first use; it starts empty, so run falls back
// to exec() until setRunHook stores a callable.
TFrmCheckPhoneNumber::RunHook& runHook()
{
    static TFrmCheckPhoneNumber::RunHook hook;
    return hook;
}

} // namespace

TFrmCheckPhoneNumber::TFrmCheckPhoneNumber(const QString& kindLabel, const QString& localNumber, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCheckPhoneNumber"));
    setWindowTitle(QStringLiteral("Check Phone Number"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(12);
    auto* kind = new QLabel(kindLabel, this);
    QFont bold = kind->font();
    bold.setBold(true);
    kind->setFont(bold);
    layout->addWidget(kind);
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    m_areaCode = new QLineEdit(this);
    m_areaCode->setObjectName(QStringLiteral("AreaCode"));
    m_localNumber = new QLineEdit(localNumber, this);
    m_localNumber->setObjectName(QStringLiteral("LocalNumber"));
    m_localNumber->setMinimumWidth(220);
    form->addRow(QStringLiteral("&Area code:"), m_areaCode);
    form->addRow(QStringLiteral("&Local number:"), m_localNumber);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString TFrmCheckPhoneNumber::number() const
{
    return CheckedPhoneNumber(m_areaCode->text(), m_localNumber->text());
}

int TFrmCheckPhoneNumber::run()
{
    // An empty std::function tests false, so passing an empty hook to setRunHook brings back the
    // real modal exec().
    return runHook() ? runHook()(*this) : exec();
}

void TFrmCheckPhoneNumber::setRunHook(RunHook hook)
{
    runHook() = std::move(hook);
}

} // namespace velmora
