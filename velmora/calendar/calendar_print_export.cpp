// TFrmCalendar: printing the calendar, printing the window as shown, and
// exporting the events to a file.

#include "velmora/calendar/frm_calendar.h"

#include "components/dm_print.h"
#include "components/print_dialogs.h"
#include "components/scheduler/scheduler_export.h"
#include "components/scheduler/scheduler_printout.h"
#include "foundation/color_ref.h"
#include "foundation/message_boxes.h"
#include "platform/file_dialogs.h"
#include "velmora/lists/frm_edit_label.h"
#include "velmora/shell/dm_velmora.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace velmora {

namespace {

// Prints one pixmap on a single page, scaled to fit the page viewport while keeping its aspect
// ratio.
class WindowPicture final : public Printable {
public:
    explicit WindowPicture(QPixmap picture) : m_picture(std::move(picture)) {}
    void printPages(QPrinter* printer, const QString&) override
    {
        QPainter painter(printer);
        const QRect page = painter.viewport();
        // For example, a 1600×900 picture on an 800×1000 viewport becomes 800×450, drawn from the
        // viewport's top-left corner.
        const QSize size = m_picture.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.setViewport(page.x(), page.y(), size.width(), size.height());
        painter.setWindow(m_picture.rect());
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

// The printout covers what the control shows: its visible resources, view, visible day range and
// week start. An event prints as complete by its kEventIsComplete flag.
std::unique_ptr<Printable> TFrmCalendar::makePrintable() const
{
    return std::make_unique<SchedulerPrintout>(
        store(), m_scheduler->visibleResources(), m_scheduler->view(), m_scheduler->firstVisibleDay(),
        m_scheduler->lastVisibleDay(), m_scheduler->store().firstDayOfWeek(), m_scheduler->options().showWeekNumbers,
        [](const SchedulerEvent& event) { return EventFlag(event, kEventIsComplete); });
}

void TFrmCalendar::onPrint()
{
    // Errors are reported by RunReportingErrors instead of passed up, and the printable lives only
    // for this call.
    RunReportingErrors(this, [&] {
        const std::unique_ptr<Printable> printable = makePrintable();
        TDMPrint().PrintControl(printable.get(), this);
    });
}

void TFrmCalendar::onPrintPreview()
{
    RunReportingErrors(this, [&] {
        const std::unique_ptr<Printable> printable = makePrintable();
        TDMPrint().PrintPreviewControl(printable.get(), this);
    });
}

void TFrmCalendar::printWindow()
{
    RunReportingErrors(this, [&] {
        // grab() captures the window as currently drawn.
        WindowPicture picture(grab());
        TDMPrint().PrintControl(&picture, this);
    });
}

void TFrmCalendar::ExportCalendar(int format)
{
    // Formats 1 to 4 map directly to SchedulerExportFormat; any other value does nothing.
    if (format < 1 || format > 4)
        return;
    const auto exportFormat = SchedulerExportFormat(format);
    SchedulerExportOptions options;
    options.asTable = m_options.exportToTable;
    const QList<QDate> days = m_scheduler->selectedDays();
    // Unless all events are exported, the range runs from the first selected day to the last; with
    // no selection, no range is set.
    if (!m_options.exportAllEvents && !days.isEmpty()) {
        options.from = DateTime::fromDate(days.first());
        options.to = DateTime::fromDate(days.last());
    }
    options.resources = m_scheduler->resources();
    const QStringList labels = m_dm.calendarLabels();
    const QList<QColor> colours = defaultCalendarLabelColors();
    // Finds an event's label colour among the default label colours and returns the label name at
    // that position. A colour that is not listed, or a position beyond the names, gives an empty
    // name. Lists are captured by value so the function can outlive this call.
    options.labelName = [labels, colours](int labelColor) -> QString {
        const int index = colours.indexOf(ColorFromColorRef(labelColor));
        return index >= 0 && index < labels.size() ? labels.at(index) : QString();
    };

    platform::OpenFileRequest request;
    request.owner = this;
    request.caption = QStringLiteral("Save Calendar As");
    request.folder = m_exportFileName;
    request.filter = QString::fromLatin1(kCalendarExportFilter);
    request.filterIndex = format - 1;
    request.confirmOverwrite = true;
    QString chosen = platform::askSaveFileName(request);
    if (chosen.isEmpty())
        return;
    // A name without a suffix gets the format's default extension.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + DefaultExportExtension(exportFormat);
    // The folder and base name, without extension, are kept and offered the next time.
    m_exportFileName = QFileInfo(chosen).path() + QLatin1Char('/') + QFileInfo(chosen).completeBaseName();

    const SchedulerExportResult result = ExportSchedulerEvents(store(), exportFormat, chosen, options);
    if (!result.ok)
        ShowWarning(QStringLiteral("The calendar could not be exported to ") + chosen + QStringLiteral(".\r\n")
                    + result.errorText
                    + QStringLiteral("\r\nChoose a folder you can write to, with free space, and export again."));
}

} // namespace velmora
