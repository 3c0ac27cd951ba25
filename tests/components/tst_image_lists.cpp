// The image lists, from the icon theme and drawn: every status image the
// value lists name and every resource icon exists at each size, and no two
// resource icons look alike.
#include "components/image_lists.h"
#include "velmora/shell/value_lists.h"

#include <QtTest>

#include <set>

using namespace velmora;

namespace {

// The images the value lists show, by index.
std::set<int> valueListImages()
{
    // A set counts an index used by several lists only once; items marked kNoImage add nothing.
    std::set<int> indexes;
    for (const ValueList* list : {&PriorityValues(), &TaskStatusValues(), &HasReminderImages(), &IsRecurringTaskImages(),
                                  &IsRecurringAppointmentImages(), &IsTaskImages(), &GenderValues()})
        for (const ValueListItem& item : *list)
            if (item.imageIndex != kNoImage)
                indexes.insert(item.imageIndex);
    return indexes;
}

// True as soon as one pixel is not fully transparent, so a blank pixmap of the right size still
// fails.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class TestImageLists : public QObject {
    Q_OBJECT
private slots:
    // cleanup runs after every test function, so a test that switches to drawn images does not
    // leave the next one using them.
    void cleanup() { UseIconTheme(true); }
    void valueListImagesExistAtEverySize_data();
    void valueListImagesExistAtEverySize();
    void resourceIconsAreDistinct_data();
    void resourceIconsAreDistinct();
    void otherListsHaveEveryImage_data();
    void otherListsHaveEveryImage();
};

void TestImageLists::valueListImagesExistAtEverySize_data()
{
    // Both rows run the same checks, once with icons from the theme and once with drawn images.
    QTest::addColumn<bool>("theme");
    QTest::addRow("icon theme") << true;
    QTest::addRow("drawn") << false;
}

void TestImageLists::valueListImagesExistAtEverySize()
{
    QFETCH(bool, theme);
    UseIconTheme(theme);
    const std::set<int> indexes = valueListImages();
    // The set must match exactly, so an image index a value list starts or stops naming shows up
    // here as a mismatch.
    QCOMPARE(indexes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 10, 15, 37, 68, 69, 70, 71}));
    for (int index : indexes)
        for (int size : kResourceIconSizes) {
            const QPixmap image = StatusImage(index, size);
            QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("%1 at %2").arg(index).arg(size)));
            QCOMPARE(image.deviceIndependentSize().toSize(), QSize(size, size));
            QVERIFY2(hasInk(image.toImage()), qPrintable(QString::number(index)));
            QVERIFY(!StatusIcon(index).isNull());
        }
    // The places between are empty, outside there is nothing.
    for (int index : {7, 11, 36, 67, -1, kStatusImageCount})
        QVERIFY2(StatusImage(index).isNull(), qPrintable(QString::number(index)));
}

void TestImageLists::resourceIconsAreDistinct_data()
{
    QTest::addColumn<bool>("theme");
    QTest::addColumn<int>("size");
    // One row for each theme setting and size, named for example "drawn 24 px".
    for (bool theme : {true, false})
        for (int size : kResourceIconSizes)
            QTest::addRow("%s %d px", theme ? "icon theme" : "drawn", size) << theme << size;
}

void TestImageLists::resourceIconsAreDistinct()
{
    QFETCH(bool, theme);
    QFETCH(int, size);
    UseIconTheme(theme);
    // The value list offers exactly the icons there are.
    QCOMPARE(int(ResourceIconValues().size()), kResourceIconCount);
    QList<QImage> images;
    for (const ValueListItem& item : ResourceIconValues()) {
        const QPixmap icon = ResourceIcon(item.imageIndex, size);
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(item.imageIndex)));
        QCOMPARE(icon.deviceIndependentSize().toSize(), QSize(size, size));
        // Converting to one format makes the pixel comparison below depend only on what is drawn.
        images.append(icon.toImage().convertToFormat(QImage::Format_ARGB32));
        QVERIFY(hasInk(images.last()));
    }
    // Every pair is compared once; the message gives the two positions in ResourceIconValues.
    for (int a = 0; a < images.size(); ++a)
        for (int b = a + 1; b < images.size(); ++b)
            QVERIFY2(images[a] != images[b], qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
    // Where the theme is installed it is the one that shows.
    if (theme && QFile::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme"))) {
        UseIconTheme(false);
        // The drawn icon 0 must differ from the first themed icon, which shows the theme's image
        // was really the one in use.
        QVERIFY(ResourceIcon(0, size).toImage().convertToFormat(QImage::Format_ARGB32) != images.first());
    }
    // kResourceIconCount is one past the last index, so it and -1 give null pixmaps.
    QVERIFY(ResourceIcon(kResourceIconCount, size).isNull());
    QVERIFY(ResourceIcon(-1, size).isNull());
}

void TestImageLists::otherListsHaveEveryImage_data()
{
    // These rows reuse the same two theme settings.
    valueListImagesExistAtEverySize_data();
}

void TestImageLists::otherListsHaveEveryImage()
{
    QFETCH(bool, theme);
    UseIconTheme(theme);
    QList<std::pair<QString, QIcon>> icons;
    // Each loop walks every value from 0 up to the named last member of its enum.
    for (int i = 0; i <= int(ToolBarImage::Help); ++i)
        icons.append({QStringLiteral("tool bar %1").arg(i), ToolBarIcon(ToolBarImage(i))});
    for (int i = 0; i <= int(HolidayImage::Imported); ++i)
        icons.append({QStringLiteral("holiday %1").arg(i), HolidayIcon(HolidayImage(i))});
    for (int i = 0; i <= int(TaskDetailImage::Overdue); ++i)
        icons.append({QStringLiteral("task detail %1").arg(i), TaskDetailIcon(TaskDetailImage(i))});
    for (int i = 0; i <= int(RichTextImage::SelectAll); ++i)
        icons.append({QStringLiteral("rich text %1").arg(i), RichTextIcon(RichTextImage(i))});
    for (const auto& [name, icon] : icons) {
        QVERIFY2(!icon.isNull(), qPrintable(name));
        // The icon is drawn at 16 pixels and must show something at that size.
        QVERIFY2(hasInk(icon.pixmap(16).toImage()), qPrintable(name));
    }
}

QTEST_MAIN(TestImageLists)
#include "tst_image_lists.moc"
