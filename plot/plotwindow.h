#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

#include "common/pointhistory.h"
#include "plot/serieslook.h"
#include "session/boardpoints.h"
#include "session/pointrecording.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace nubric {

class ActionRegistry;
class PlotView;

// The plot window: a window of its own, beside the main window, that shows
// the numbers the board printed over time. The points come from the terminal
// whether the window is open or not; the window hears of them as they come,
// saves them, starts and stops their recording (which goes on while it is
// closed), and never touches the port.
class PlotWindow final : public QWidget {
    Q_OBJECT

public:
    // Redraws at most this often while points arrive.
    static constexpr int kRedrawMilliseconds = 33;

    // Shows points and switches their recording, which must both outlive the
    // window; parent only owns it.
    PlotWindow(BoardPoints& points, PointRecording& recording, QWidget* parent = nullptr);
    ~PlotWindow() override;

    // The view stays as it is while the points go on being kept; it holds
    // no copy of them, only how far they had come.
    void setPaused(bool paused);
    bool paused() const { return m_frozen.has_value(); }
    // Forgets every point.
    void clear();

    // What the buttons do once the user has chosen a file; true on success,
    // else the reason is shown.
    bool savePoints(const QString& path);
    bool savePicture(const QString& path);
    bool startRecording(const QString& path);
    void stopRecording();
    bool recording() const { return m_recording.recording(); }

    // The points the view shows: the history, or a still view of what it held when paused.
    const PointHistory& shownPoints() const;
    PlotView& view() { return *m_view; }
    // The line under the plot: how many points, how many kept, recording.
    QString statusText() const;
    // How the series look now, as the controls say.
    const SeriesLook& seriesLook() const;
    // Draws the window as large as the main window's zoom (in percent): its
    // text and the plot's labels, lines and margins.
    void setZoom(int percent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A new point is in the history: drawn soon.
    void pointArrived();
    // The recording started or stopped, maybe by itself.
    void recordingSwitched(bool recording);
    void pointsCleared();
    void buildControls();
    void redraw();
    void showStatus();
    void showViewport();
    void applyValueRange();
    void showRangeProblem(bool problem);
    // Why the recording stopped by itself; nothing hides it.
    void showRecordingProblem(const QString& text);
    QString problemColour() const;
    void applyHistorySize();
    void askForPointsFile();
    void askForPictureFile();
    void switchRecording(bool on);
    void reportProblem(const QString& text);
    QWidget* buildSeriesPanel();
    // The count, names, switches and XY from the controls to the view.
    void applySeries();
    void applyResync();

    BoardPoints& m_points;
    std::optional<PointHistory> m_frozen;
    PointRecording& m_recording;
    QTimer m_redraw;

    PlotView* m_view = nullptr;
    ActionRegistry* m_actions = nullptr;  // a child: what the buttons do
    QCheckBox* m_follow = nullptr;
    QCheckBox* m_autoValues = nullptr;
    QDoubleSpinBox* m_low = nullptr;
    QDoubleSpinBox* m_high = nullptr;
    QLabel* m_rangeProblem = nullptr;
    QSpinBox* m_historySize = nullptr;
    QPushButton* m_record = nullptr;  // says why a recording stopped, to a screen reader
    QLabel* m_recordProblem = nullptr;
    QLabel* m_status = nullptr;
    QSpinBox* m_seriesCount = nullptr;
    QWidget* m_seriesPanel = nullptr;
    std::array<QCheckBox*, PointSeries::kMaxCount> m_seriesShown{};
    std::array<QLineEdit*, PointSeries::kMaxCount> m_seriesNames{};
    QCheckBox* m_resync = nullptr;
    QDoubleSpinBox* m_resyncGap = nullptr;
    QCheckBox* m_xy = nullptr;
};

}  // namespace nubric
