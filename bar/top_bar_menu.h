#pragma once
// The launcher bar's drawn menu: a picture strip down the left edge, thin
// silver separators, and the selected entry in white on green-to-blue bands.

#include <QMenu>
#include <QProxyStyle>

namespace velmora {

class TopBarMenuStyle : public QProxyStyle {
public:
    static constexpr int kStripWidth = 18;
    static constexpr int kSeparatorHeight = 9;
    static constexpr int kImageOffset = 2;   // right of the strip
    static constexpr int kCaptionOffset = 20; // right of the strip

    TopBarMenuStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // The colour of an entry that is not selected.
    static QColor itemBackground();
};

// A menu drawn with the style above; its submenus get the same look.
class TopBarMenu : public QMenu {
    Q_OBJECT
public:
    explicit TopBarMenu(const QString& title = QString(), QWidget* parent = nullptr);
    TopBarMenu* addTopBarMenu(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_stripText;
};

} // namespace velmora
