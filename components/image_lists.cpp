/*
 * Builds and caches the shared icons. Each image is described by a recipe: a theme name, fallback
 * letters, a colour and a drawn sign. iconFor tries the icon theme, which ensureIconTheme prepares
 * once, and otherwise paints an icon at several sizes; results go into one hash keyed by list and
 * index, so each image is built once until UseIconTheme switches the theme on or off and empties
 * the hash. The public functions map their index or enumerator to a recipe, fetch it through the
 * cache and, for pixmaps, frame it to an exact size with pixmapOf.
 */
#include "components/image_lists.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <iterator>

namespace velmora {

namespace {

// The theme name of an image and what stands in for it: a few letters on a
// coloured tile, or one of the drawn signs for images no theme has.
enum class Sign { Letters, Male, Female };

struct ImageRecipe {
    const char* themeName = nullptr; // nullptr: always drawn
    const char* letters = "";
    // Opaque ARGB; the colour used when a recipe names none (ResourceIcon replaces it for every
    // resource).
    QRgb colour = 0xff6b7785;
    Sign sign = Sign::Letters;
};

// Read by iconFor; changed only through UseIconTheme, which empties the cache so icons built under
// the other setting are not served.
bool g_useTheme = true;

// Programs started outside a desktop (tests, a bare X server) have no theme
// or only the empty base one, and no search path but Qt's resources; Adwaita
// is what Debian installs with the desktop entries, so it is the theme those
// programs get, and the one a desktop theme without an icon falls back to.
void ensureIconTheme()
{
    // Set before any work, so the setup runs at most once per process even when Adwaita is not
    // found; a theme installed later is never picked up here.
    static bool done = false;
    if (done)
        return;
    done = true;
    QStringList paths = QIcon::themeSearchPaths();
    bool adwaita = false;
    // Every existing icons folder under the generic data locations is added to the search path,
    // and Adwaita counts as present if any of them holds its index.theme.
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = QDir(data).filePath(QStringLiteral("icons"));
        if (!paths.contains(icons) && QDir(icons).exists())
            paths.append(icons);
        adwaita = adwaita || QFile::exists(icons + QStringLiteral("/Adwaita/index.theme"));
    }
    // Without Adwaita nothing is changed, not even the collected search paths.
    if (!adwaita)
        return;
    QIcon::setThemeSearchPaths(paths);
    const QString base = QStringLiteral("hicolor");
    // Adwaita replaces an empty or hicolor theme; a real desktop theme is kept, and Adwaita
    // becomes its fallback only when no fallback other than hicolor is set.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == base)
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    else if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == base)
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

void drawSign(QPainter& painter, const QRectF& box, Sign sign, const QColor& colour)
{
    // Proportions follow the box width alone, so the box is taken as square; the pen is never
    // thinner than 1.5.
    const qreal s = box.width();
    QPen pen(colour, std::max(1.5, s / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal r = s * 0.24;
    if (sign == Sign::Male) {
        const QPointF centre(box.left() + s * 0.40, box.top() + s * 0.60);
        painter.drawEllipse(centre, r, r);
        // Starting at r * 0.7 along both axes puts the shaft's start near the circle's edge at 45
        // degrees; the two short strokes from the tip make the arrow head.
        const QPointF tip(box.left() + s * 0.86, box.top() + s * 0.14);
        painter.drawLine(centre + QPointF(r * 0.7, -r * 0.7), tip);
        painter.drawLine(tip, tip + QPointF(-s * 0.26, 0));
        painter.drawLine(tip, tip + QPointF(0, s * 0.26));
    } else {
        const QPointF centre(box.center().x(), box.top() + s * 0.36);
        painter.drawEllipse(centre, r, r);
        painter.drawLine(QPointF(centre.x(), centre.y() + r), QPointF(centre.x(), box.top() + s * 0.94));
        painter.drawLine(QPointF(centre.x() - s * 0.18, box.top() + s * 0.76),
                         QPointF(centre.x() + s * 0.18, box.top() + s * 0.76));
    }
}

QPixmap drawnPixmap(const ImageRecipe& recipe, int size, qreal ratio)
{
    // Sized in device pixels with the ratio set, so painting below uses logical coordinates
    // 0..size; size 16 at ratio 2 gives a 32 by 32 pixmap.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    const QColor colour = QColor::fromRgba(recipe.colour);
    if (recipe.sign != Sign::Letters) {
        // Signs are inset one pixel on each side and drawn without a tile.
        drawSign(painter, box.adjusted(1, 1, -1, -1), recipe.sign, colour);
        return pixmap;
    }
    QPainterPath tile;
    // The half-pixel inset keeps the antialiased edge of the rounded tile inside the pixmap.
    tile.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), size * 0.22, size * 0.22);
    painter.fillPath(tile, colour);
    QFont font = painter.font();
    font.setBold(true);
    const int letters = int(qstrlen(recipe.letters));
    // One letter gets 64 percent of the size, two or more 46 percent, never under 6 pixels: at
    // size 16, "P" gets 10 px and "PC" 7 px.
    font.setPixelSize(std::max(6, int(size * (letters > 1 ? 0.46 : 0.64))));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QString::fromLatin1(recipe.letters));
    return pixmap;
}

QIcon drawnIcon(const ImageRecipe& recipe)
{
    QIcon icon;
    // Without a GUI application the ratio is 1; QIcon picks among the five sizes when asked for
    // another.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    for (int size : {16, 22, 24, 32, 48})
        icon.addPixmap(drawnPixmap(recipe, size, ratio));
    return icon;
}

QIcon iconFor(const ImageRecipe& recipe)
{
    // A null themeName skips the theme; a themed icon with no available sizes is treated as
    // missing and the drawn one is used.
    if (g_useTheme && recipe.themeName) {
        ensureIconTheme();
        const QIcon themed = QIcon::fromTheme(QString::fromLatin1(recipe.themeName));
        if (!themed.isNull() && !themed.availableSizes().isEmpty())
            return themed;
    }
    return drawnIcon(recipe);
}

// One cache per list, emptied when the theme is switched on or off.
QHash<quint64, QIcon>& cache()
{
    // One hash serves every list; the list in the key's upper bits keeps their indexes apart.
    static QHash<quint64, QIcon> icons;
    return icons;
}

enum class List : quint64 { Status, Resource, ToolBar, Holiday, TaskDetail, RichText, ReminderWay };

template <size_t N>
QIcon cachedIcon(List list, const ImageRecipe (&recipes)[N], int index)
{
    // N comes from the array, so an out-of-range index gives a null icon and is never cached.
    if (index < 0 || size_t(index) >= N)
        return {};
    // ToolBar is 2, so index 5 gives the key (2 << 32) | 5.
    const quint64 key = (quint64(list) << 32) | quint64(index);
    auto found = cache().constFind(key);
    if (found != cache().constEnd())
        return *found;
    return cache()[key] = iconFor(recipes[index]);
}

// Exactly size by size logical pixels, whatever size the theme had nearest.
QPixmap pixmapOf(const QIcon& icon, int size)
{
    if (icon.isNull())
        return {};
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The icon may return a pixmap of another size than asked: a 16 by 8 pixmap for size 16 at
    // ratio 1 keeps its size and is drawn 4 pixels down on a transparent 16 by 16 square.
    QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
    const QSize device = QSize(size, size) * ratio;
    // A null pixmap, or one already the exact device size, is returned as it is.
    if (pixmap.isNull() || pixmap.size() == device)
        return pixmap;
    QPixmap framed(device);
    framed.fill(Qt::transparent);
    const QPixmap scaled = pixmap.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&framed);
    painter.drawPixmap((device.width() - scaled.width()) / 2, (device.height() - scaled.height()) / 2, scaled);
    painter.end();
    // The ratio is set after painting, so the offsets above are in device pixels.
    framed.setDevicePixelRatio(ratio);
    return framed;
}

constexpr QRgb kBlue = 0xff3584e4, kRed = 0xffe01b24, kGreen = 0xff2ec27e, kOrange = 0xffff7800,
               kPurple = 0xff9141ac, kGrey = 0xff77767b, kTeal = 0xff1c9a9a, kBrown = 0xff986a44;

// Indexes 0..71 not named below get the empty recipe, which StatusIcon turns into a null icon;
// anything outside that range gives nullptr.
const ImageRecipe* statusRecipe(int index)
{
    static const ImageRecipe none{};
    static const ImageRecipe low{"go-down-symbolic", "L", kBlue};
    static const ImageRecipe high{"emblem-important-symbolic", "!", kRed};
    static const ImageRecipe waiting{"user-away-symbolic", "W", kOrange};
    static const ImageRecipe progress{"content-loading-symbolic", "P", kBlue};
    static const ImageRecipe notStarted{"media-record-symbolic", "N", kGrey};
    static const ImageRecipe deferred{"media-playback-pause-symbolic", "D", kBrown};
    static const ImageRecipe completed{"object-select-symbolic", "C", kGreen};
    static const ImageRecipe reminder{"alarm-symbolic", "R", kOrange};
    static const ImageRecipe task{"checkbox-checked-symbolic", "T", kTeal};
    static const ImageRecipe appointment{"x-office-calendar-symbolic", "A", kBlue};
    static const ImageRecipe recurringTask{"media-playlist-repeat-symbolic", "RT", kTeal};
    static const ImageRecipe recurringAppointment{"emblem-synchronizing-symbolic", "RA", kPurple};
    static const ImageRecipe male{nullptr, "", kBlue, Sign::Male};
    static const ImageRecipe female{nullptr, "", 0xffc061cb, Sign::Female};
    switch (index) {
    case kLowPriorityImage: return &low;
    case kHighPriorityImage: return &high;
    case kWaitingImage: return &waiting;
    case kInProgressImage: return &progress;
    case kNotStartedImage: return &notStarted;
    case kDeferredImage: return &deferred;
    case kCompletedImage: return &completed;
    case kHasReminderImage: return &reminder;
    case kTaskImage: return &task;
    case kAppointmentImage: return &appointment;
    case kRecurringTaskImage: return &recurringTask;
    case kRecurringAppointmentImage: return &recurringAppointment;
    case kMaleImage: return &male;
    case kFemaleImage: return &female;
    default: return index >= 0 && index < kStatusImageCount ? &none : nullptr;
    }
}

// Each drawn one a colour of its own around the hue circle, so that no two
// look alike even where the letters do.
constexpr ImageRecipe kResources[kResourceIconCount] = {
    {"avatar-default-symbolic", "P"},        {"system-users-symbolic", "G"},
    {"user-info-symbolic", "I"},             {"contact-new-symbolic", "C"},
    {"emoji-people-symbolic", "Pe"},         {"user-home-symbolic", "H"},
    {"network-workgroup-symbolic", "MR"},    {"mark-location-symbolic", "L"},
    {"find-location-symbolic", "Lo"},        {"emoji-travel-symbolic", "V"},
    {"airplane-mode-symbolic", "Ai"},        {"computer-symbolic", "PC"},
    {"video-display-symbolic", "D"},         {"printer-symbolic", "Pr"},
    {"camera-photo-symbolic", "Ca"},         {"camera-video-symbolic", "Vi"},
    {"audio-headphones-symbolic", "Hp"},     {"audio-input-microphone-symbolic", "Mi"},
    {"display-projector-symbolic", "Pj"},    {"input-keyboard-symbolic", "K"},
    {"input-mouse-symbolic", "M"},           {"phone-symbolic", "T"},
    {"scanner-symbolic", "S"},               {"tablet-symbolic", "Tb"},
    {"tv-symbolic", "TV"},                   {"drive-harddisk-symbolic", "HD"},
    {"network-wireless-symbolic", "W"},      {"multimedia-player-symbolic", "MP"},
    {"accessories-calculator-symbolic", "Cl"},
};

// Entries follow the ToolBarImage order; the static_asserts below check only the counts.
constexpr ImageRecipe kToolBar[] = {
    {"document-new-symbolic", "N", kBlue},        {"document-open-symbolic", "O", kBlue},
    {"document-save-symbolic", "S", kBlue},       {"edit-delete-symbolic", "X", kRed},
    {"view-refresh-symbolic", "R", kGreen},       {"document-print-symbolic", "P", kGrey},
    {"document-print-preview-symbolic", "PP", kGrey}, {"edit-find-symbolic", "F", kTeal},
    {"edit-cut-symbolic", "Ct", kGrey},           {"edit-copy-symbolic", "Cp", kGrey},
    {"edit-paste-symbolic", "Pa", kGrey},         {"edit-undo-symbolic", "U", kOrange},
    {"edit-redo-symbolic", "Re", kOrange},        {"go-previous-symbolic", "<", kBlue},
    {"go-next-symbolic", ">", kBlue},             {"go-first-symbolic", "|<", kBlue},
    {"go-last-symbolic", ">|", kBlue},            {"list-add-symbolic", "+", kGreen},
    {"list-remove-symbolic", "-", kRed},          {"document-properties-symbolic", "Pr", kPurple},
    {"preferences-system-symbolic", "O", kPurple}, {"help-browser-symbolic", "?", kTeal},
};
constexpr ImageRecipe kHoliday[] = {
    {"emoji-activities-symbolic", "H", kRed},    {"emoji-flags-symbolic", "C", kBlue},
    {"mark-location-symbolic", "L", kGreen},     {"media-playlist-repeat-symbolic", "R", kPurple},
    {"document-open-symbolic", "I", kGrey},
};
constexpr ImageRecipe kTaskDetail[] = {
    {"checkbox-symbolic", "T", kGrey},          {"checkbox-checked-symbolic", "D", kGreen},
    {"mail-attachment-symbolic", "A", kGrey},   {"alarm-symbolic", "R", kOrange},
    {"starred-symbolic", "C", kPurple},         {"document-edit-symbolic", "N", kBlue},
    {"task-past-due-symbolic", "!", kRed},
};
constexpr ImageRecipe kRichText[] = {
    {"format-text-bold-symbolic", "B", kGrey},           {"format-text-italic-symbolic", "I", kGrey},
    {"format-text-underline-symbolic", "U", kGrey},      {"format-text-strikethrough-symbolic", "S", kGrey},
    {"view-list-bullet-symbolic", "*", kGrey},           {"format-justify-left-symbolic", "L", kGrey},
    {"format-justify-center-symbolic", "C", kGrey},      {"format-justify-right-symbolic", "R", kGrey},
    {"format-justify-fill-symbolic", "J", kGrey},        {"format-indent-more-symbolic", ">", kGrey},
    {"format-indent-less-symbolic", "<", kGrey},         {"preferences-desktop-font-symbolic", "F", kBlue},
    {"preferences-color-symbolic", "Co", kOrange},       {"insert-link-symbolic", "Ln", kBlue},
    {"insert-image-symbolic", "Im", kGreen},             {"edit-find-replace-symbolic", "FR", kTeal},
    {"edit-select-all-symbolic", "A", kGrey},
};

// Each array's length must equal its enum's last enumerator plus one, so adding an enumerator
// without a recipe fails to compile; the order of entries is not checked.
static_assert(std::size(kToolBar) == size_t(ToolBarImage::Help) + 1);
static_assert(std::size(kHoliday) == size_t(HolidayImage::Imported) + 1);
static_assert(std::size(kTaskDetail) == size_t(TaskDetailImage::Overdue) + 1);
static_assert(std::size(kRichText) == size_t(RichTextImage::SelectAll) + 1);
// Entries follow the ReminderWayImage order.
constexpr ImageRecipe kReminderWay[] = {
    {"dialog-information-symbolic", "i", kBlue},   {"audio-speakers-symbolic", "S", kTeal},
    {"face-smile-symbolic", "A", kPurple},         {"mail-send-symbolic", "@", kBlue},
    {"audio-volume-high-symbolic", "W", kOrange},  {"system-run-symbolic", "X", kGrey},
    {"chat-message-new-symbolic", "M", kGreen},
};
static_assert(std::size(kReminderWay) == size_t(ReminderWayImage::MsnMessage) + 1);

} // namespace

// Looked up through a switch rather than an array, so it keys the cache itself; empty places
// return a null icon without being cached.
QIcon StatusIcon(int index)
{
    const ImageRecipe* recipe = statusRecipe(index);
    if (!recipe || (!recipe->themeName && recipe->sign == Sign::Letters))
        return {};
    const quint64 key = (quint64(List::Status) << 32) | quint64(index);
    auto found = cache().constFind(key);
    if (found != cache().constEnd())
        return *found;
    return cache()[key] = iconFor(*recipe);
}

QPixmap StatusImage(int index, int size)
{
    // A null icon gives a null pixmap through pixmapOf.
    return pixmapOf(StatusIcon(index), size);
}

QPixmap ResourceIcon(int index, int size)
{
    if (index < 0 || index >= kResourceIconCount)
        return {};
    const quint64 key = (quint64(List::Resource) << 32) | quint64(index);
    auto found = cache().constFind(key);
    if (found == cache().constEnd()) {
        // The recipe is copied and its colour replaced by a hue spread over the circle: index 10
        // gives hue 10 * 360 / 29 = 124, with saturation 170 and value 200.
        ImageRecipe recipe = kResources[index];
        recipe.colour = QColor::fromHsv(index * 360 / kResourceIconCount, 170, 200).rgba();
        found = cache().insert(key, iconFor(recipe));
    }
    // Only the icon is cached; the pixmap is rendered at the requested size on every call.
    return pixmapOf(*found, size);
}

// These wrappers pass the enumerator as an index into their own recipe array and cache list.
QIcon ToolBarIcon(ToolBarImage image)
{
    return cachedIcon(List::ToolBar, kToolBar, int(image));
}

QIcon HolidayIcon(HolidayImage image)
{
    return cachedIcon(List::Holiday, kHoliday, int(image));
}

QIcon TaskDetailIcon(TaskDetailImage image)
{
    return cachedIcon(List::TaskDetail, kTaskDetail, int(image));
}

QIcon RichTextIcon(RichTextImage image)
{
    return cachedIcon(List::RichText, kRichText, int(image));
}

QIcon ReminderWayIcon(ReminderWayImage image)
{
    return cachedIcon(List::ReminderWay, kReminderWay, int(image));
}

void UseIconTheme(bool use)
{
    // The cache is emptied only on a real change, so repeating the same setting keeps the built
    // icons; the theme setup done by ensureIconTheme is not undone.
    if (use != g_useTheme)
        cache().clear();
    g_useTheme = use;
}

} // namespace velmora
