#pragma once

#include <QFrame>
#include <QString>

#include "window/colours.h"
#include "window/growinglayout.h"

class QLabel;
class QToolButton;

namespace nubric {

// A bar at the foot of the main window that tells the user something where
// they look, without a dialog to answer: an icon for its level, the text, and
// a close button. It covers no control: while it is shown the window grows by
// its height, and gives it back when it is closed; a window that cannot grow
// (maximised or full screen) takes the height from the terminal box instead.
// A notice stays until it is closed or replaced by the next one, and is
// announced to screen readers as an alert. Its colours are its own, so it
// reads the same in a light, dark or high-contrast theme.
class NoticeBar final : public QFrame {
    Q_OBJECT

public:
    enum class Level { Information, Warning, Error };

    // A child of window, hidden until there is something to say. The window
    // lays its controls out for room() on roomChanged and on a resize, and
    // then calls place().
    explicit NoticeBar(QWidget& window);

    // Shows the text (plain, however it looks), replacing the notice shown.
    void showNotice(Level level, const QString& text);
    // Takes the notice away, as its close button does; nothing when none is shown.
    void dismiss();

    bool isShown() const { return m_room.height > 0; }
    const QString& text() const { return m_text; }
    Level level() const { return m_level; }
    NoticeRoom room() const { return m_room; }

    // Puts it at its place in the window, below the controls (noticeGeometry).
    void place();
    // Draws it at the window's zoom (Zoom), in percent; a notice shown takes
    // the room it needs at the new size.
    void setZoom(int zoom);

    // The colours of a level: black text on a light ground, and the frame and icon colour.
    static FixedColours colours(Level level);
    static QColor accent(Level level);
    // "Information", "Warning", "Error": what a screen reader says before the text.
    static QString levelName(Level level);

    // The gap between the controls above and the bar.
    static constexpr int kGap = 6;

protected:
    // Its ground, a frame in the level's colour and a broad stripe of it at the left.
    void paintEvent(QPaintEvent* event) override;

signals:
    // The room changed: the window lays its controls out anew.
    void roomChanged();

private:
    void setRoom(NoticeRoom room);
    void applyColours();

    QWidget& m_window;
    QLabel* m_icon;
    QLabel* m_label;
    QToolButton* m_close;
    QString m_text;
    Level m_level = Level::Information;
    NoticeRoom m_room;
    int m_zoom = kDesignZoom;
    int m_minimumBefore = 0;  // the window's minimum height before it grew
};

}  // namespace nubric
