/*
 * Lets the user pick a zone and a caption for the main ruler and, optionally, a second one, loads
 * them from the Options registry key and writes them back on OK. The constructor's order matters:
 * fillZoneLists must run before readSettings so selectZone has items to find, and enableAdditional
 * runs after readSettings so the enabled state matches the stored checkbox before the toggled
 * signal is connected. Each list item carries the zone's index in SchedulerTimeZoneList as its
 * data, with -1 for the leading "System" item. OK stores both the list position and the table
 * index of each zone, sends WM_TimeZoneChanged to the "Calendar" window, then accepts.
 */
#include "velmora/calendar/frm_time_zone.h"

#include "components/scheduler/scheduler_time_zones.h"
#include "foundation/debug_agent.h"
#include "foundation/help.h"
#include "foundation/settings_batch.h"
#include "foundation/settings_keys.h"
#include "foundation/window_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

// Message sent to the "Calendar" window after the settings are written.
constexpr int WM_TimeZoneChanged = 2206;
// Used both as the debug channel and as the channel passed to the settings batch calls.
const QString kChannel = QStringLiteral("FrmTimeZone");

// Registry path under the product root that holds every value this dialog reads and writes.
QString optionsKey()
{
    return QLatin1String(kProductRootKey) + QStringLiteral("\\Velmora Center\\Options");
}

// A zone group: the ruler's caption and its zone.
QGroupBox* zoneGroup(const QString& title, QLineEdit*& label, QComboBox*& zone, QWidget* parent)
{
    // The caller's label and zone members are filled through these references; the widgets are
    // children of the group.
    auto* group = new QGroupBox(title, parent);
    label = new QLineEdit(group);
    zone = new QComboBox(group);
    zone->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    zone->setMaxVisibleItems(20);
    // The group's layout must stay a QFormLayout: the constructor casts layout() to one to add the
    // swap row.
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("&Label:"), label);
    form->addRow(QStringLiteral("&Time zone:"), zone);
    return group;
}

// The stored table index wins over the stored list position: the position
// counts in a list made of the zones this system has, so it points elsewhere
// once that set changes, while the table index always names the same zone.
void selectZone(QComboBox* list, int position, int tableIndex)
{
    // A negative table index skips the search and falls back to the stored position. Example:
    // stored index 12 sitting at position 30 selects 30; if zone 12 is no longer listed, the
    // stored position is used if it is in range, otherwise the list keeps position 0, "System".
    const int byIndex = tableIndex >= 0 ? list->findData(tableIndex) : -1;
    if (byIndex >= 0)
        list->setCurrentIndex(byIndex);
    else if (position >= 0 && position < list->count())
        list->setCurrentIndex(position);
}

// Returns -1 when the value is absent, so selectZone uses only the stored position.
int storedTableIndex(const RegistryKey& key, const QString& name)
{
    return key.valueExists(name) ? key.readInteger(name) : -1;
}

} // namespace

TFrmTimeZone::TFrmTimeZone(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Time Zone"));
    setModal(true);

    QGroupBox* currentGroup = zoneGroup(QStringLiteral("Current time zone"), m_currentLabel, m_currentZone, this);
    m_showAdditional = new QCheckBox(QStringLiteral("Show an additional time zone"), this);
    m_additionalGroup = zoneGroup(QStringLiteral("Additional time zone"), m_additionalLabel, m_additionalZone, this);
    m_swap = new QPushButton(QStringLiteral("S&wap time zone"), m_additionalGroup);
    // Keeps the swap button from becoming the dialog's default button when it takes focus.
    m_swap->setAutoDefault(false);
    auto* swapRow = new QHBoxLayout;
    swapRow->addStretch();
    swapRow->addWidget(m_swap);
    // addRow with a layout spans both form columns, placing the button right-aligned under the
    // zone list.
    static_cast<QFormLayout*>(m_additionalGroup->layout())->addRow(swapRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_help = buttons->button(QDialogButtonBox::Help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(currentGroup);
    layout->addSpacing(4);
    layout->addWidget(m_showAdditional);
    layout->addWidget(m_additionalGroup);
    layout->addStretch();
    layout->addWidget(buttons);

    // The lists must be filled before readSettings selects in them.
    fillZoneLists();
    readSettings();
    enableAdditional();

    // Connected after readSettings, so its setChecked fires nothing; the explicit call above sets
    // the enabled state.
    connect(m_showAdditional, &QCheckBox::toggled, this, &TFrmTimeZone::enableAdditional);
    connect(m_swap, &QPushButton::clicked, this, &TFrmTimeZone::swapZones);
    // Only the OK button's clicked is connected, not the box's accepted signal, so the dialog
    // closes on OK only after ActionOkExecute has saved.
    connect(m_ok, &QPushButton::clicked, this, &TFrmTimeZone::ActionOkExecute);
    // Cancel closes without writing anything.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [] { ShowHelpFile(QStringLiteral("Velmora Agent\\Setting.htm")); });
}

void TFrmTimeZone::fillZoneLists()
{
    struct Entry {
        QString name;
        int index;
    };
    // Only zones marked available are listed, each paired with its position in the full table.
    std::vector<Entry> entries;
    const QList<SchedulerTimeZone>& zones = SchedulerTimeZoneList();
    for (int i = 0; i < zones.size(); ++i) {
        if (zones.at(i).available)
            entries.push_back({zones.at(i).displayName, i});
    }
    // Sorting by display name makes list position and table index differ: table index 5 may sit at
    // position 2.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (QComboBox* list : {m_currentZone, m_additionalZone}) {
        // Both lists get the same items in the same order, which swapZones relies on.
        list->addItem(QStringLiteral("System"), -1);
        for (const Entry& entry : entries)
            list->addItem(entry.name, entry.index);
        list->setCurrentIndex(0);
    }
    // Starts at 1 to skip the "System" item in the trace.
    for (int position = 1; position < m_currentZone->count(); ++position) {
        SendDebugMessage(kChannel, kTraceLevel,
                         QStringLiteral("Index: %1, Position: %2, Name: %3")
                             .arg(m_currentZone->itemData(position).toInt())
                             .arg(position)
                             .arg(m_currentZone->itemText(position)));
    }
}

void TFrmTimeZone::readSettings()
{
    // The lambda receives the opened key; the third argument is the failure text handed to
    // readSettingsBatch.
    readSettingsBatch(kChannel, optionsKey(),
                      QStringLiteral("GetTimeZoneFromRegistry  Failed to get information from Registry."),
                      [this](RegistryKey& key) {
                          m_currentLabel->setText(key.readRequiredString(QStringLiteral("CurrentTimeZoneLabel")));
                          // The position is always read, while the table index may be missing, so
                          // it goes through storedTableIndex.
                          selectZone(m_currentZone, key.readInteger(QStringLiteral("CurrentTimeZoneIndex")),
                                     storedTableIndex(key, QStringLiteral("CurrentTimeZone")));
                          m_additionalLabel->setText(
                              key.readRequiredString(QStringLiteral("AdditionalTimeZoneLabel")));
                          selectZone(m_additionalZone, key.readInteger(QStringLiteral("AdditionalTimeZoneIndex")),
                                     storedTableIndex(key, QStringLiteral("AdditionalTimeZone")));
                          // Set before the toggled connection exists, so enableAdditional is
                          // called separately by the constructor.
                          m_showAdditional->setChecked(key.readBool(QStringLiteral("ShowAdditionalTimeZone")));
                      });
}

void TFrmTimeZone::enableAdditional()
{
    // Only enables or disables the controls; their values stay and are still saved on OK.
    const bool on = m_showAdditional->isChecked();
    m_additionalLabel->setEnabled(on);
    m_additionalZone->setEnabled(on);
    m_swap->setEnabled(on);
}

void TFrmTimeZone::swapZones()
{
    const QString label = m_currentLabel->text();
    m_currentLabel->setText(m_additionalLabel->text());
    m_additionalLabel->setText(label);
    // Positions can be exchanged directly because both lists hold identical items in the same
    // order.
    const int position = m_currentZone->currentIndex();
    m_currentZone->setCurrentIndex(m_additionalZone->currentIndex());
    m_additionalZone->setCurrentIndex(position);
}

void TFrmTimeZone::ActionOkExecute()
{
    // Positions are taken before the write so the trace below reports what was stored.
    const int currentPosition = m_currentZone->currentIndex();
    const int additionalPosition = m_additionalZone->currentIndex();
    writeSettingsBatch(kChannel, optionsKey(), QStringLiteral("Failed to write registry about SetTimeZone"),
                       [&](RegistryKey& key) {
                           // Labels are stored trimmed.
                           key.writeString(QStringLiteral("CurrentTimeZoneLabel"), m_currentLabel->text().trimmed());
                           key.writeInteger(QStringLiteral("CurrentTimeZoneIndex"), currentPosition);
                           // The table index is looked up from the displayed name, so readSettings
                           // can find the zone again after the set of available zones, and with it
                           // the positions, changes.
                           key.writeInteger(QStringLiteral("CurrentTimeZone"),
                                            SchedulerTimeZoneIndexOf(m_currentZone->currentText()));
                           key.writeString(QStringLiteral("AdditionalTimeZoneLabel"),
                                           m_additionalLabel->text().trimmed());
                           key.writeInteger(QStringLiteral("AdditionalTimeZoneIndex"), additionalPosition);
                           key.writeInteger(QStringLiteral("AdditionalTimeZone"),
                                            SchedulerTimeZoneIndexOf(m_additionalZone->currentText()));
                           key.writeBool(QStringLiteral("ShowAdditionalTimeZone"), m_showAdditional->isChecked());
                       });
    SendDebugMessage(kChannel, kTraceLevel,
                     QStringLiteral("CurrentTimeZoneIndex: %1, AdditionalTimeZoneIndex: %2")
                         .arg(currentPosition)
                         .arg(additionalPosition));
    // Sent after the write so the calendar sees the new values.
    SendMessageToWindow(QStringLiteral("Calendar"), WM_TimeZoneChanged, 0, 0);
    accept();
}

} // namespace velmora
