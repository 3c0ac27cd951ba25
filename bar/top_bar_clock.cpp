/*
 * Runs the bar's clock. StartUp launches the center program unless that is switched off, always
 * launches the alert program, checks for upgrades, and then starts the timer. Each tick refreshes
 * the label, lets a pending backup be considered, and starts the alert program when the tracker
 * reports a due reminder. The label shows either the red countdown or the locale time, date and
 * day name, shrunk to fit.
 */
#include "bar/frm_top_bar.h"

#include "bar/frm_top_bar_names.h"
#include "bar/upgrade_check.h"
#include "foundation/clock.h"
#include "foundation/date_texts.h"
#include "foundation/locale_snapshot.h"

#include <QLabel>
#include <QSystemTrayIcon>
#include <QTimer>

namespace velmora {

using namespace frm_top_bar;

namespace {

QString localTimeText(DateTime moment)
{
    QString format = LocaleSnapshot::current().timeFormat(QLocale::LongFormat);
    // The bar has no room for a time zone.
    format.remove(QLatin1Char('t'));
    // trimmed removes the blank left where the zone stood; for example "h:mm:ss AP t" becomes
    // "h:mm:ss AP".
    return LocaleSnapshot::current().toString(moment.time(), format.trimmed());
}

QString multiLine(QString hint)
{
    // "\r\n" is replaced first so it becomes one line break rather than two.
    return hint.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// --- start-up and the clock ----------------------------------------------------

void TFrmTopBar::StartUp()
{
    // The center program starts unless the setting is present and false.
    if (m_ini.readBool(QStringLiteral("StartUp"), QStringLiteral("AutoLoadVelmora"), true))
        startProgram(BarProgram::Center);
    startProgram(BarProgram::Alert);
    RunUpgradeCheck(this);
    // The timer starts last, after the programs are launched.
    m_timer->start();
}

void TFrmTopBar::startProgram(BarProgram program)
{
    m_starter.start(program);
}

void TFrmTopBar::TimerTopBarTimer()
{
    RefreshDisplay();
    if (m_backup->pending())
        m_backup->considerOnce();
    // Firing rests the tracker at the end of today, so one due reminder starts the alert program
    // only once.
    if (m_tracker.checkFiring())
        startProgram(BarProgram::Alert);
}

void TFrmTopBar::RefreshDisplay()
{
    const DateTime moment = now();
    const QString countdown = m_tracker.countdownText();
    QPalette colours = m_label->palette();
    if (!countdown.isEmpty()) {
        m_label->setText(countdown);
        // The countdown is red; the clock uses the configured text colour.
        colours.setColor(QPalette::WindowText, Qt::red);
    } else {
        m_label->setText(localTimeText(moment) + QLatin1Char(' ') +
                         LocaleSnapshot::current().toString(moment.date(), QLocale::ShortFormat) +
                         QStringLiteral(", ") + DayNameText(moment, true));
        colours.setColor(QPalette::WindowText, m_look.textColor);
    }
    m_label->setPalette(colours);
    fitLabelFont();
    // The tray has no hover report of its own, so its tip follows the clock.
    if (m_tray) {
        const QString tip = NextReminderTracker::trayTip(multiLine(m_tracker.hintText()));
        // The tip is set only when it changes, since this runs on every tick.
        if (tip != m_tray->toolTip())
            m_tray->setToolTip(tip);
    }
}

void TFrmTopBar::fitLabelFont()
{
    // Long locale texts (a 24-hour clock, a spelled-out month) would lose
    // their start in the narrow strip; a smaller face keeps them whole.
    const int room = m_label->contentsRect().width() > 0 ? m_label->contentsRect().width() : kClientWidth - 8;
    QFont font = m_label->font();
    int pixels = kLabelFontPixels;
    font.setPixelSize(pixels);
    // Each pass starts again from the full size, so a shorter text can grow back. The size steps
    // down one pixel at a time to kSmallestLabelFontPixels, where the text may still overflow.
    while (pixels > kSmallestLabelFontPixels && QFontMetrics(font).horizontalAdvance(m_label->text()) > room)
        font.setPixelSize(--pixels);
    if (font != m_label->font())
        m_label->setFont(font);
}

void TFrmTopBar::RefreshHints()
{
    const QString hint = multiLine(m_tracker.hintText());
    setToolTip(hint);
    m_panel->setToolTip(hint);
    m_label->setToolTip(hint);
}

void TFrmTopBar::CopyDataReceived(qint64 dataNumber, const QByteArray& data)
{
    // The hints are refreshed only when the report replaced the time held.
    if (m_tracker.receiveCopyData(dataNumber, data))
        RefreshHints();
}

} // namespace velmora
