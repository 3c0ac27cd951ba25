#pragma once
// A dataset's records as address cards: a bold caption and "Caption: value"
// rows, laid out top to bottom and then in the next column. The current card
// is the dataset's cursor, both ways; several cards can be selected and are
// handed to the data module as a GridSelection, as the data grid does.
//
// Every card takes the same slot, as tall as a card with all its rows filled;
// so the place of any card is known without reading the others, and only the
// cards on screen are ever read (a list may hold 10,000 contacts).

#include "components/data_set_grid_model.h"
#include "components/grid_selection.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <set>
#include <vector>

namespace velmora {

struct CardField {
    QString fieldName;
    QString caption;     // the field's name when empty
    bool visible = true; // hidden: kept for the selection's values, not drawn
};

// How the cards are drawn: rounded bordered cards; borderless ones with a
// thin rule under the caption; square cards with a thin border; or cards
// with a soft blue caption band.
enum class CardLook { Standard, UltraFlat, Flat, Office2003 };

// One card's texts as shown: rows with an empty value are left out.
struct CardContent {
    QString caption;
    QList<std::pair<QString, QString>> rows; // caption, value
};

class CardView : public QAbstractScrollArea, public GridSelection {
    Q_OBJECT
public:
    explicit CardView(QWidget* parent = nullptr);

    // The cards follow the dataset's records from now on; nullptr shows none.
    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_model.dataSet(); }
    void setCaptionField(const QString& fieldName);
    QString captionField() const { return m_captionField; }
    void setRows(const QList<CardField>& rows);
    const QList<CardField>& rows() const { return m_rows; }
    // Empty field: the dataset's own order.
    void sortBy(const QString& fieldName, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    CardLook look() const { return m_look; }
    void setLook(CardLook look);

    int cardCount() const { return m_model.rowCount(); }
    // The card shown at a place in the view's order (0-based).
    CardContent cardContent(int card) const;
    // The dataset record place (0-based) of a card and back; -1 outside.
    int recordOfCard(int card) const { return m_model.positionOfRow(card); }
    int cardOfRecord(int position) const { return m_model.rowOfPosition(position); }
    int currentCard() const { return m_current; }
    // Moves the cursor along; a single selection goes with it, as a
    // multi-selection stays.
    void setCurrentCard(int card);
    bool isCardSelected(int card) const;
    int cardAt(const QPoint& viewportPoint) const; // -1 between cards
    QRect cardRect(int card) const;                // in the viewport
    void scrollToCard(int card);

    // The selection's columns: 0 the caption field, then the rows in order.
    int selectedRowCount() const override;
    QVariant selectedRowValue(int index, int column) const override;
    int selectedRecordIndex(int index) const override;
    void clearSelection() override;
    void beginUpdate() override;
    void endUpdate() override;

    QSize sizeHint() const override;

signals:
    void currentCardChanged(int card);
    void cardActivated(int card); // double-click, Enter

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Metrics {
        int cardWidth = 0;
        int cardHeight = 0;
        int spacing = 0;
        int padding = 0;
        int captionHeight = 0;
        int lineHeight = 0;
        int labelWidth = 0; // the captions' column
    };
    void rebuildColumns();
    void measure();
    void updateScrollBars();
    int cardsPerColumn() const;
    int columnCount() const;
    int columnPitch() const { return m_metrics.cardWidth + m_metrics.spacing; }
    void makeCurrent(int card);
    void followCursor();
    void onModelReset();
    void moveCurrent(int card, Qt::KeyboardModifiers modifiers);
    void selectOnly(int card);
    void selectRange(int from, int to);
    const std::vector<int>& selectedCards() const;
    void selectionChanged();
    void drawCard(QPainter& painter, int card, const QRect& rect) const;

    DataSetGridModel m_model;
    QPointer<DataSet> m_dataSet; // the one whose cursor the view follows
    QString m_captionField;
    QList<CardField> m_rows;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    CardLook m_look = CardLook::Standard;
    Metrics m_metrics;
    int m_current = -1;
    int m_anchor = -1;                 // where a Shift range starts
    std::set<int> m_selectedRecords;   // record places, so a re-sort keeps them
    mutable std::vector<int> m_selectedCards; // ascending
    mutable bool m_selectionStale = true;
    bool m_following = false; // the current card is being set from the cursor
    int m_updateDepth = 0;
};

} // namespace velmora
