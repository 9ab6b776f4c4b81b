#pragma once

#include <QPointer>
#include <QWidget>

namespace nubric {

// A clear frame around the control that has the keyboard focus, drawn in
// the window beside the control in a colour of its own, so that it shows
// in every theme whatever the style draws. It appears when the focus moves
// by key (Tab, Shift+Tab, a shortcut), as a reader of the keyboard needs
// it, and goes when a click moves the focus.
class FocusRing final : public QWidget {
    Q_OBJECT

public:
    // Watches the direct children of form that take the focus.
    explicit FocusRing(QWidget& form);

    // The control the ring surrounds, or null while it is hidden.
    QWidget* target() const { return isVisible() ? m_target.data() : nullptr; }

    static QColor colour();
    static constexpr int kWidth = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void surround(QWidget* control);

    QPointer<QWidget> m_target;
};

}  // namespace nubric
