#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "session/boardlog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace nubric {

class BoardLogModel;
class ElidedLabel;

// The board log window: a window of its own, beside the main window, that
// lists every line the board printed, every answer typed and what happened
// to the port, each with its times. It follows the newest line until the
// user scrolls up, finds text, copies, saves and clears; it never touches the port.
class BoardLogWindow final : public QWidget {
    Q_OBJECT

public:
    // Shows log, which must outlive the window; parent only owns it.
    explicit BoardLogWindow(BoardLog& log, QWidget* parent = nullptr);
    ~BoardLogWindow() override;

    // Whether the newest line is kept in view.
    bool following() const;
    void setFollowing(bool on);
    // Selects the next (or previous) line holding the text in the find box,
    // going round, and shows it; following stops.
    void findNext();
    void findPrevious();
    // The lines selected, as they are saved, each ended by "\n"; nothing
    // when none is.
    std::string selectedText() const;
    // Puts selectedText() on the clipboard. The Copy button and Ctrl+C do
    // only while lines are selected.
    void copy();
    // What the Save button does once the user has chosen a file; true on
    // success, else the reason is shown in a message.
    bool saveTo(const QString& path);

    QTableView& view() { return *m_view; }
    BoardLogModel& model() { return *m_model; }
    // The line under the list: how many lines, how many kept or dropped,
    // and, when the list was not following, whether the line read went.
    QString statusText() const;
    // Beside the find box: "3 matches", "no match", or nothing without a text.
    QString matchText() const;
    // Draws the window's text as large as the main window's zoom (in percent).
    void setZoom(int percent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // Every row as tall, and the time columns as wide, as the font now needs.
    void fitRowsToFont();
    void caughtUp();
    void countMatches();
    void find(bool forward);
    void askForFile();
    std::string needle() const;
    // Around lines leaving from the top, when not following: the line at the
    // top of the view stays there, or the view says it has left.
    void noteTopLine();
    void keepTopLine(int removed);
    void showLineLeft(bool left);

    BoardLog& m_log;
    BoardLogModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLineEdit* m_find = nullptr;
    QLabel* m_matches = nullptr;
    ElidedLabel* m_status = nullptr;
    QCheckBox* m_follow = nullptr;
    QPushButton* m_copy = nullptr;
    // The top row before lines left, and how much of it was scrolled past.
    std::optional<int> m_topRow;
    int m_topHidden = 0;
    bool m_lineLeft = false;
};

}  // namespace nubric
