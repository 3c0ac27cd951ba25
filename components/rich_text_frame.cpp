#include "components/rich_text_frame.h"

#include "datastore/dataset.h"
#include "datastore/field.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr int kTextMargin = 6;

QAction* styleAction(QToolBar* bar, const QString& text, const QString& tip, const QKeySequence& keys,
                     bool bold, bool italic, bool underline)
{
    QAction* action = bar->addAction(text);
    action->setToolTip(tip);
    action->setCheckable(true);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QFont font = action->font();
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    action->setFont(font);
    return action;
}

} // namespace

TFmeEditor::TFmeEditor(QWidget* parent) : QWidget(parent)
{
    m_tools = new QToolBar(this);
    m_tools->setIconSize(QSize(16, 16));
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_bold = styleAction(m_tools, QStringLiteral("B"), QStringLiteral("Bold"), QKeySequence::Bold,
                         true, false, false);
    m_italic = styleAction(m_tools, QStringLiteral("I"), QStringLiteral("Italic"), QKeySequence::Italic,
                           false, true, false);
    m_underline = styleAction(m_tools, QStringLiteral("U"), QStringLiteral("Underline"), QKeySequence::Underline,
                              false, false, true);
    m_tools->addSeparator();
    m_bullet = m_tools->addAction(QStringLiteral("\u2022 List"));
    m_bullet->setToolTip(QStringLiteral("Bullets"));
    m_bullet->setCheckable(true);
    m_tools->addSeparator();
    m_size = new QComboBox(m_tools);
    m_size->setToolTip(QStringLiteral("Font size"));
    for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36})
        m_size->addItem(QString::number(points), points);
    m_size->setCurrentText(QStringLiteral("10"));
    m_tools->addWidget(m_size);

    m_edit = new QTextEdit(this);
    m_edit->setAcceptRichText(true);
    m_edit->setTabChangesFocus(true);
    m_edit->document()->setDocumentMargin(kTextMargin);

    m_status = new QLabel(this);
    m_status->setContentsMargins(kTextMargin, 2, kTextMargin, 2);
    QFont statusFont = m_status->font();
    statusFont.setPointSizeF(statusFont.pointSizeF() * 0.9);
    m_status->setFont(statusFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_tools);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_status);

    connect(m_bold, &QAction::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(format);
    });
    connect(m_italic, &QAction::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(m_underline, &QAction::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    connect(m_bullet, &QAction::toggled, this, &TFmeEditor::toggleBullets);
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        QTextCharFormat format;
        format.setFontPointSize(m_size->itemData(index).toInt());
        mergeFormat(format);
    });
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, [this] {
        followSelection();
        updateStatus();
    });
    connect(m_edit->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        updateStatus();
        emit modificationChanged(modified);
    });
    updateStatus();
}

void TFmeEditor::setContent(const QString& text)
{
    if (Qt::mightBeRichText(text))
        m_edit->setHtml(text);
    else
        m_edit->setPlainText(text);
    m_edit->document()->setDocumentMargin(kTextMargin);
    m_edit->moveCursor(QTextCursor::Start);
    setModified(false);
}

QString TFmeEditor::richText() const
{
    return m_edit->toHtml();
}

QString TFmeEditor::plainText() const
{
    return m_edit->toPlainText();
}

bool TFmeEditor::isModified() const
{
    return m_edit->document()->isModified();
}

void TFmeEditor::setModified(bool modified)
{
    m_edit->document()->setModified(modified);
    updateStatus();
}

QString TFmeEditor::statusText() const
{
    const QTextCursor cursor = m_edit->textCursor();
    QString text = QString::asprintf("Line: %3d   Col: %3d", cursor.blockNumber() + 1, cursor.positionInBlock() + 1);
    if (isModified())
        text += QStringLiteral("        Modified");
    return text;
}

bool TFmeEditor::LoadFromField(DataSet* query, const QString& fieldName)
{
    const Field* field = query ? query->findField(fieldName) : nullptr;
    if (!field)
        return false;
    setContent(field->asString());
    return true;
}

bool TFmeEditor::SaveToField(DataSet* query, const QString& fieldName) const
{
    Field* field = query ? query->findField(fieldName) : nullptr;
    if (!field)
        return false;
    field->setValue(richText());
    return true;
}

void TFmeEditor::mergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_edit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    m_edit->mergeCurrentCharFormat(format);
    m_edit->setFocus();
}

void TFmeEditor::toggleBullets(bool on)
{
    QTextCursor cursor = m_edit->textCursor();
    QTextList* list = cursor.currentList();
    if (on && !list) {
        cursor.createList(QTextListFormat::ListDisc);
    } else if (!on && list) {
        // The paragraph leaves the list and keeps its place.
        QTextBlockFormat block = cursor.blockFormat();
        list->remove(cursor.block());
        block.setIndent(0);
        block.setObjectIndex(-1);
        cursor.setBlockFormat(block);
    }
}

void TFmeEditor::followSelection()
{
    const QTextCharFormat format = m_edit->currentCharFormat();
    const QSignalBlocker b1(m_bold), b2(m_italic), b3(m_underline), b4(m_bullet), b5(m_size);
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    m_bullet->setChecked(m_edit->textCursor().currentList() != nullptr);
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : m_edit->font().pointSizeF();
    m_size->setCurrentText(QString::number(qRound(points)));
}

void TFmeEditor::updateStatus()
{
    m_status->setText(statusText());
}

} // namespace velmora
