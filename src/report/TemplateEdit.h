#pragma once

#include <QPlainTextEdit>

// The designer's source box: plain text in a fixed font, not wrapped, with
// the line numbers in a margin on the left, so that a line an error names
// is found at a glance.
class TemplateEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TemplateEdit(QWidget *parent = nullptr);

    // The width of the number margin: room for the highest line number.
    int numberAreaWidth() const;
    // Puts the cursor at the start of a line (counted from 1) and shows it.
    void goToLine(int line);
    // The line the cursor is on, counted from 1.
    int cursorLine() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class NumberArea;
    void fitNumberArea();
    void scrollNumberArea(const QRect &rect, int dy);
    void paintNumbers(QPaintEvent *event);

    QWidget *m_numbers;
};
