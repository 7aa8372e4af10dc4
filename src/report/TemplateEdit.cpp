/*
 * Gives the plain-text template editor a line-number margin. fitNumberArea reserves a left
 * viewport margin wide enough for the highest number, and resizeEvent lays the NumberArea child
 * over it at the contents' full height. scrollNumberArea follows the editor's update requests.
 * NumberArea's paint event calls back into paintNumbers, which draws each visible block's number
 * with the cursor's line in bold.
 */
#include "report/TemplateEdit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>

#include <algorithm>

namespace {
constexpr int numberPadding = 6;
}

class TemplateEdit::NumberArea final : public QWidget
{
public:
    explicit NumberArea(TemplateEdit *edit)
        : QWidget(edit)
        , m_edit(edit)
    {
        setObjectName(QStringLiteral("lineNumbers"));
    }

    QSize sizeHint() const override { return {m_edit->numberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_edit->paintNumbers(event); }

private:
    TemplateEdit *m_edit;
};

TemplateEdit::TemplateEdit(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_numbers(new NumberArea(this))
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &TemplateEdit::fitNumberArea);
    connect(this, &QPlainTextEdit::updateRequest, this, &TemplateEdit::scrollNumberArea);
    // The cursor's line number is drawn bold.
    connect(this, &QPlainTextEdit::cursorPositionChanged, m_numbers, qOverload<>(&QWidget::update));
    fitNumberArea();
}

int TemplateEdit::numberAreaWidth() const
{
    // Room is kept for at least two digits. For example, 5 lines still get 2 digits and 1234 lines
    // get 4, plus numberPadding on both sides. With a digit 8 pixels wide, two digits make 12 + 16
    // = 28.
    const int digits = static_cast<int>(QString::number(std::max(blockCount(), 1)).size());
    return 2 * numberPadding + fontMetrics().horizontalAdvance(u'9') * std::max(digits, 2);
}

void TemplateEdit::fitNumberArea()
{
    setViewportMargins(numberAreaWidth(), 0, 0, 0);
}

void TemplateEdit::scrollNumberArea(const QRect &rect, int dy)
{
    // A scroll moves the drawn numbers by the same pixel amount. Any other update repaints only
    // the strip the editor reported.
    if (dy != 0)
        m_numbers->scroll(0, dy);
    else
        m_numbers->update(0, rect.y(), m_numbers->width(), rect.height());
}

void TemplateEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // The margin covers the contents rectangle's full height. The viewport margin set by
    // fitNumberArea leaves that strip free.
    m_numbers->setGeometry(area.left(), area.top(), numberAreaWidth(), area.height());
}

void TemplateEdit::paintNumbers(QPaintEvent *event)
{
    QPainter painter(m_numbers);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int current = textCursor().blockNumber();
    QTextBlock block = firstVisibleBlock();
    // The first visible block's top is mapped into viewport coordinates. The loop stops once a
    // block starts below the area being repainted.
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal height = blockBoundingRect(block).height();
        if (block.isVisible() && top + height >= event->rect().top()) {
            QFont font = painter.font();
            font.setBold(block.blockNumber() == current);
            painter.setFont(font);
            // Blocks count from 0, so the number shown is blockNumber + 1, right-aligned
            // numberPadding short of the margin's edge.
            painter.drawText(QRectF(0, top, m_numbers->width() - numberPadding, fontMetrics().height()),
                             Qt::AlignRight, QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}

void TemplateEdit::goToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(std::clamp(line, 1, blockCount()) - 1);
    QTextCursor cursor(block);
    setTextCursor(cursor);
    centerCursor();
    setFocus();
}

int TemplateEdit::cursorLine() const
{
    return textCursor().blockNumber() + 1;
}
