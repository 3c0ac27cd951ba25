#pragma once
// The shared image lists: the status images the value lists name by index,
// the resource icons in three sizes, and the images of the tool bars,
// holidays, task details and the rich-text editor.
//
// Images come from the desktop's icon theme, else from Adwaita; where
// neither has one (a bare machine, tests under offscreen without the theme)
// a drawn image of the same size stands in, so no index ever gives nothing.

#include <QIcon>
#include <QPixmap>

namespace velmora {

// --- status images ----------------------------------------------------------
// Indexes as the value lists use them; the ones between are empty.
enum StatusImageIndex {
    kLowPriorityImage = 0,
    kHighPriorityImage = 1,
    kWaitingImage = 2,
    kInProgressImage = 3,
    kNotStartedImage = 4,
    kDeferredImage = 5,
    kCompletedImage = 6,
    kHasReminderImage = 10,
    kTaskImage = 15,
    kAppointmentImage = 37,
    kRecurringTaskImage = 68,
    kRecurringAppointmentImage = 69,
    kMaleImage = 70,
    kFemaleImage = 71,
};
inline constexpr int kStatusImageCount = 72;

// A null icon for an index outside the list or one of its empty places.
QIcon StatusIcon(int index);
QPixmap StatusImage(int index, int size = 16);

// --- resource icons ---------------------------------------------------------
inline constexpr int kResourceIconCount = 29;
inline constexpr int kResourceIconSizes[] = {16, 24, 32};

// People, rooms and places, vehicles, equipment; index 0..28, size one of
// kResourceIconSizes (another size is scaled). Null outside the list.
QPixmap ResourceIcon(int index, int size);

// --- the other lists --------------------------------------------------------
enum class ToolBarImage {
    New, Open, Save, Delete, Refresh, Print, PrintPreview, Find, Cut, Copy, Paste, Undo, Redo,
    Previous, Next, First, Last, Add, Remove, Properties, Options, Help,
};
enum class HolidayImage { Holiday, Country, Location, Recurring, Imported };
enum class TaskDetailImage { ToDo, ToDoDone, Attachment, Reminder, Category, Note, Overdue };
// The ways a reminder can be given, in the order of their bits.
enum class ReminderWayImage { Popup, ReadAloud, Agent, Mail, Wave, Execute, MsnMessage };
enum class RichTextImage {
    Bold, Italic, Underline, StrikeOut, Bullets, AlignLeft, AlignCenter, AlignRight, Justify,
    IndentMore, IndentLess, Font, Colour, Link, Image, FindReplace, SelectAll,
};

QIcon ToolBarIcon(ToolBarImage image);
QIcon HolidayIcon(HolidayImage image);
QIcon TaskDetailIcon(TaskDetailImage image);
QIcon RichTextIcon(RichTextImage image);
QIcon ReminderWayIcon(ReminderWayImage image);

// Off: every image is the drawn one, as on a machine without an icon theme.
void UseIconTheme(bool use);

} // namespace velmora
