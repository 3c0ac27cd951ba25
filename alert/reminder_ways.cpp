/*
 * Performs the ways a reminder asks for. ReminderWaySettings::read gathers the engine switches and
 * the reading options once. ReminderWays keeps those settings and creates each way's module the
 * first time that way runs. DoReminderWays tests the reminder's method bits in a fixed order
 * (speech, agent, e-mail, sound, program with computer action, popup), and each way runs inside
 * independently. A failed speech start, or an agent sequence that reports failure, turns that way
 * off for the rest of the object's life.
 */
#include "alert/reminder_ways.h"

#include "alert/agent_module.h"
#include "alert/email_module.h"
#include "alert/notification_popup.h"
#include "components/media/sound_player.h"
#include "alert/speech_module.h"
#include "foundation/comm_settings.h"
#include "foundation/config_ini.h"
#include "foundation/debug_agent.h"
#include "foundation/message_boxes.h"
#include "foundation/program_paths.h"
#include "foundation/shell_run.h"
#include "platform/power_actions.h"

namespace velmora {

namespace {

const QString kChannel = QStringLiteral("DMReminder");

const QString kSpeechHeading = QStringLiteral("Can not start the text to speech engine.");
const QString kSpeechAdvice = QStringLiteral(
    "To success starting to speak:\r\n1, Make sure you have installed SAPI5.1 successfully; \r\n2, Make sure you "
    "have installed the software completely. ");
const QString kAgentHeading = QStringLiteral("Can not play the agent.");
const QString kAgentAdvice = QStringLiteral(
    "To success starting to play agent:\r\n1, Make sure you have installed Agent module successfully; \r\n2, Make "
    "sure you have installed the software completely. ");
// The popup gets at most 16 characters of the task name and 185 of its description, in a 260 by
// 150 window.
constexpr int kPopupTitleLength = 16;
constexpr int kPopupTextLength = 185;
constexpr int kPopupWidth = 260;
constexpr int kPopupHeight = 150;

// Runs one way; whatever it raises is logged so that the next way still runs.
template <typename Way>
void independently(const QString& way, Way&& perform)
{
    // Catches standard and unknown failures alike; the way's name goes into the log line.
    try {
        perform();
    } catch (const std::exception& error) {
        LogException(kChannel, QStringLiteral("DoReminderWays.") + way, error);
    } catch (...) {
        SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("DoReminderWays.") + way + QStringLiteral(": unknown failure"));
    }
}

// Composed afresh by each way that reads it: speech, agent and e-mail each build their own copy.
QString composedText(const RecReminder& reminder, const ReminderWaySettings& settings)
{
    return GenerateReadingContent(GenerateRecNotifyContent(reminder), settings.options, settings.sentence);
}

} // namespace

ReminderWaySettings ReminderWaySettings::read()
{
    const EngineSwitches engines = GetSystemSetting();
    const ConfigIni ini;
    ReminderWaySettings settings;
    settings.runSpeechEngine = engines.runSpeechEngine;
    settings.runAgentEngine = engines.runAgentEngine;
    settings.sentence = ini.readInteger(QStringLiteral("Speech"), QStringLiteral("Sentence"), 0);
    settings.options = ReadingOptions::fromConfig(ini);
    return settings;
}

ReminderWays::ReminderWays(const ReminderWaySettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings)
{
}

ReminderWays::~ReminderWays() = default;

void ReminderWays::DoReminderWays(const RecReminder& reminder)
{
    const int ways = reminder.ReminderMethod;
    SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("iReminderWays: %1").arg(ways));

    if ((ways & kWaySpeech) && m_settings.runSpeechEngine && m_speechAvailable) {
        independently(QStringLiteral("Speech"), [&] {
            // Failure here shows a box and turns speech off. independently only sees what escapes
            // the box itself.
            try {
                if (!m_speech)
                    m_speech = std::make_unique<TDMSpeech>();
                m_speech->Speak(composedText(reminder, m_settings));
            } catch (const std::exception& error) {
                // One box with its reason; speech is not tried again this run.
                CommShowException(error, kSpeechHeading, kSpeechAdvice, true);
                m_speechAvailable = false;
            }
        });
    }

    if ((ways & kWayAgent) && m_settings.runAgentEngine && m_agentAvailable) {
        independently(QStringLiteral("Agent"), [&] {
            try {
                const QString text = composedText(reminder, m_settings);
                if (!m_agent)
                    m_agent = std::make_unique<TDMAgent>();
                // A false result turns the agent off silently. A thrown failure shows a box but
                // leaves the agent on for the next reminder.
                if (!m_agent->RunAgentSequence(reminder.AgentChar, text))
                    m_agentAvailable = false;
            } catch (const std::exception& error) {
                CommShowException(error, kAgentHeading, kAgentAdvice, true);
            }
        });
    }

    if (ways & kWayEMail) {
        independently(QStringLiteral("EMail"), [&] {
            if (!m_email)
                m_email = std::make_unique<TDMEMail>();
            m_email->SendMail(reminder.RecipientsTo, reminder.TaskName, composedText(reminder, m_settings));
        });
    }

    if (ways & kWaySound) {
        independently(QStringLiteral("Sound"), [&] {
            if (!m_sound)
                m_sound = std::make_unique<SoundPlayer>();
            m_sound->Play(reminder.ReminderMedia);
        });
    }

    if (ways & kWayProgram) {
        independently(QStringLiteral("Program"), [&] {
            // An empty path after trimming and lookup starts nothing. The computer action below
            // still runs under the same bit.
            const QString program = ShippedFilePath(reminder.ApplicationPath.trimmed());
            if (!program.isEmpty())
                ShellRun(nullptr, QStringLiteral("Open"), program);
        });
        // The computer action follows whether or not the program could start.
        independently(QStringLiteral("Behavior"), [&] {
            // A behavior with no matching power action performs nothing but is still traced.
            if (const auto action = platform::PowerActionForBehavior(reminder.Behavior))
                platform::systemPowerActions().perform(*action);
            SendDebugMessage(kChannel, kTraceLevel, QStringLiteral("TDMReminder.DoReminderWays: %1").arg(reminder.Behavior));
        });
    }

    if (ways & kWayPopup) {
        independently(QStringLiteral("Popup"), [&] {
            if (!m_popup)
                m_popup = std::make_unique<NotificationPopup>();
            m_popup->Show(reminder.TaskName.left(kPopupTitleLength), reminder.TaskDescription.left(kPopupTextLength),
                          kPopupWidth, kPopupHeight);
        });
    }
}

} // namespace velmora
