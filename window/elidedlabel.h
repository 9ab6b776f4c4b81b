#pragma once

#include <QLabel>

namespace nubric {

// A one-line label that shows as much of its text as fits and ends it with
// "…" instead of asking for the room of the whole: a long text never
// widens its window. The whole text stays its text, for a screen reader,
// and its tooltip while it is cut short.
class ElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // Sets the text and, when it is cut short, the tooltip that shows it whole.
    void setFullText(const QString& text);
    // Whether the text is cut short at the label's width now.
    bool elided() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString shownText() const;
    void updateTip();
};

}  // namespace nubric
