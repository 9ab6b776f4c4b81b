#pragma once

#include <QObject>
#include <array>

namespace nubric {

// How large the main window is drawn, in percent of the design: every cell,
// the window's size, the fonts and the logo grow together, and at 100 % the
// window is exactly the design. It goes in steps from 100 % to 300 %, or
// to the largest step whose window fits the screen (setLargest), and is
// the user's own, kept between starts in the user's settings beside the
// window's size and place; the plot and the board log follow it too.
class Zoom final : public QObject {
    Q_OBJECT

public:
    static constexpr std::array<int, 7> kSteps{100, 125, 150, 175, 200, 250, 300};
    static constexpr int kNormal = 100;

    // At the zoom the user kept, or 100 % without one.
    explicit Zoom(QObject* parent = nullptr);

    int percent() const { return m_percent; }
    qreal factor() const { return m_percent / qreal(kNormal); }
    bool canZoomIn() const { return m_percent < m_largest; }
    // The largest step the window may take now: one whose window fits the
    // screen. A zoom kept above it is used at it, and kept for a larger screen.
    int largest() const { return m_largest; }
    void setLargest(int percent);
    bool canZoomOut() const { return m_percent > kSteps.front(); }

    // The next step up or down, none past the ends; normal is 100 %. Each
    // change is kept for the user and announced.
    void zoomIn();
    void zoomOut();
    void normal();
    // The step nearest to percent, at most the largest.
    void setPercent(int percent);

    // The step nearest to a percentage, within 100 % to 300 %.
    static int nearestStep(int percent);
    // Scales a length of the design, in pixels, to the zoom given, rounded.
    static int scaled(int pixels, int percent);

signals:
    void changed(int percent);
    // Whether it can zoom in may have changed.
    void largestChanged();

private:
    int m_percent = kNormal;
    int m_kept = kNormal;  // the user's, which a small screen may hold below
    int m_largest = kSteps.back();
};

}  // namespace nubric
