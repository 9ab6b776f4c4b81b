/*
 * Builds and drives the notice bar. The constructor lays out the icon, text and close button in
 * one row, installs an accessibility factory that presents the bar as an alert, sizes everything
 * for the design zoom and hides the bar. showNotice stores the level and text, recolours the bar,
 * measures the height the text needs and passes that room to setRoom. setRoom grows the window's
 * height and minimum height by that room, unless the window was maximised or full screen, and
 * emits roomChanged. dismiss and setZoom give the room back the same way, and setZoom then shows
 * again a notice that was up; place positions the bar only while it is shown.
 */
#include "window/noticebar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>

#include "window/zoom.h"

namespace nubric {

namespace {

constexpr int kIconSize = 16;
constexpr int kMargin = 4;
constexpr int kBorder = 1;
constexpr int kStripe = 4;
// The close button is square: the icon plus 3 pixels on each side at design zoom, 22 in all.
constexpr int kButtonSize = kIconSize + 6;

// Lines of a long path may break after a slash or an underscore, never
// inside a name: a device path of the serial folder is wider than the bar.
QString breakable(const QString& text)
{
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        result += c;
        // A zero-width space after each slash or underscore gives word wrap a place to break
        // without showing anything; only the label gets these, and m_text keeps the text as given.
        if (c == QLatin1Char('/') || c == QLatin1Char('_'))
            result += QChar(0x200B);
    }
    return result;
}

// To screen readers the bar is an alert, not a piece of static text.
QAccessibleInterface* alertInterface(const QString& className, QObject* object)
{
    // Every other class gets nullptr, which leaves it to Qt's other factories; only widgets of
    // this class become alert messages.
    if (className == QLatin1String("nubric::NoticeBar") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

// A disc in the level's colour with its sign in white: "i", "!" or a cross,
// drawn at the zoom in the screen's own pixels.
QPixmap levelIcon(NoticeBar::Level level, qreal scale, int zoom)
{
    const int size = Zoom::scaled(kIconSize, zoom);
    // The pixmap holds device pixels: at a ratio of 2 a 16-pixel icon is 32 by 32, and the ratio
    // set next makes it draw at 16 logical pixels.
    QPixmap pixmap(QSize(size, size) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scaling lets the signs below be drawn in the 16-unit design grid, whatever size the zoom
    // gives.
    painter.scale(qreal(size) / kIconSize, qreal(size) / kIconSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(NoticeBar::accent(level));
    painter.drawEllipse(QRectF(0.5, 0.5, kIconSize - 1, kIconSize - 1));
    QPen sign(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(sign);
    switch (level) {
    case NoticeBar::Level::Information:
        painter.drawPoint(QPointF(8, 4.5));
        painter.drawLine(QPointF(8, 7.5), QPointF(8, 12));
        break;
    case NoticeBar::Level::Warning:
        painter.drawLine(QPointF(8, 4), QPointF(8, 9));
        painter.drawPoint(QPointF(8, 12));
        break;
    case NoticeBar::Level::Error:
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    }
    return pixmap;
}

// A cross in the ink's colour, for the close button.
QIcon closeIcon(const QColor& ink)
{
    // The cross is drawn at a fixed ratio of 2 in the 16-pixel grid; the close button shows it at
    // its own icon size.
    QPixmap pixmap(QSize(kIconSize, kIconSize) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    return QIcon(pixmap);
}

}  // namespace

NoticeBar::NoticeBar(QWidget& window) : QFrame(&window), m_window(window)
{
    // A function-local static runs the lambda once per process, so the factory is installed when
    // the first bar is built and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(alertInterface);
        return true;
    }();
    (void)factoryInstalled;

    setObjectName(QStringLiteral("Notice"));
    setFrameStyle(QFrame::NoFrame);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("NoticeIcon"));
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setAccessibleName(QStringLiteral("Notice level"));

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("NoticeText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("NoticeClose"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("Close this notice"));
    m_close->setAccessibleName(QStringLiteral("Close notice"));
    m_close->setAccessibleDescription(QStringLiteral("Takes the notice away"));
    m_close->setFocusPolicy(Qt::TabFocus);
    connect(m_close, &QToolButton::clicked, this, &NoticeBar::dismiss);

    auto* row = new QHBoxLayout(this);
    // The left margin clears the 4-pixel stripe painted at the bar's left and adds the usual
    // margin; the other sides leave 3 pixels.
    row->setContentsMargins(kStripe + kMargin, kMargin - 1, kMargin - 1, kMargin - 1);
    row->setSpacing(kMargin + 2);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_label, 1);
    row->addWidget(m_close, 0, Qt::AlignTop);

    // Sizes the children and sets the colours up front; the bar then stays hidden until
    // showNotice.
    setZoom(kDesignZoom);
    hide();
}

void NoticeBar::setZoom(int zoom)
{
    // A notice shown gives its room back first: the window's own size changes with the zoom.
    const bool shown = isShown();
    if (shown)
        dismiss();
    m_zoom = zoom;
    const int button = Zoom::scaled(kButtonSize, zoom);
    // As tall as the close button, so that a notice of one line stands level with both.
    m_icon->setFixedSize(Zoom::scaled(kIconSize, zoom), button);
    m_label->setMinimumHeight(button);
    m_close->setFixedSize(button, button);
    m_close->setIconSize(QSize(Zoom::scaled(kIconSize, zoom), Zoom::scaled(kIconSize, zoom)));
    applyColours();
    if (shown) {
        // The text is copied because showNotice assigns its argument to m_text.
        const QString text = m_text;
        showNotice(m_level, text);
    }
}

FixedColours NoticeBar::colours(Level level)
{
    switch (level) {
    case Level::Information:
        return {QColor(221, 236, 251), QColor(0, 0, 0)};
    case Level::Warning:
        return {QColor(255, 242, 199), QColor(0, 0, 0)};
    case Level::Error:
        return {QColor(252, 222, 222), QColor(0, 0, 0)};
    }
    // Reached only for a value outside the three levels; accent and levelName fall back in the
    // same way.
    return {QColor(255, 255, 255), QColor(0, 0, 0)};
}

QColor NoticeBar::accent(Level level)
{
    switch (level) {
    case Level::Information:
        return {22, 84, 158};
    case Level::Warning:
        return {133, 87, 0};
    case Level::Error:
        return {176, 0, 32};
    }
    return {0, 0, 0};
}

QString NoticeBar::levelName(Level level)
{
    switch (level) {
    case Level::Information:
        return QStringLiteral("Information");
    case Level::Warning:
        return QStringLiteral("Warning");
    case Level::Error:
        return QStringLiteral("Error");
    }
    return {};
}

void NoticeBar::applyColours()
{
    const FixedColours fixed = colours(m_level);
    QPalette palette = this->palette();
    // All three colour groups get the same colours, so the bar looks the same in an inactive
    // window or while disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole ground : {QPalette::Window, QPalette::Button, QPalette::Base})
            palette.setColor(group, ground, fixed.ground);
        for (const QPalette::ColorRole ink : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, ink, fixed.ink);
    }
    setPalette(palette);
    // The level icon is redrawn here for the current device pixel ratio and zoom, so a change of
    // level or zoom updates it.
    m_icon->setPixmap(levelIcon(m_level, devicePixelRatioF(), m_zoom));
    m_close->setIcon(closeIcon(fixed.ink));
}

void NoticeBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), colours(m_level).ground);
    painter.setPen(QPen(accent(m_level), kBorder));
    // The half-pixel inset puts the one-pixel pen on whole pixels along the edge; the stripe
    // painted next covers the frame's left side.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.fillRect(QRect(0, 0, kStripe, height()), accent(m_level));
}

void NoticeBar::showNotice(Level level, const QString& text)
{
    m_level = level;
    m_text = text;
    applyColours();
    m_label->setText(breakable(text));
    setAccessibleName(levelName(level) + QStringLiteral(": ") + text);
    setAccessibleDescription(QStringLiteral("Notice; close it with the button at its right"));
    // As tall as the text needs at the narrowest the window may be, so that
    // it fits whatever the window's width.
    const int gap = Zoom::scaled(kGap, m_zoom);
    const int width = noticeGeometry(defaultWindowSize(m_zoom), {}, gap, m_zoom).width();
    const int height = layout()->totalHeightForWidth(width);
    // A notice that replaces one already shown keeps the earlier choice of whether the window
    // grew, so the height given back on dismiss matches the height taken. A new notice grows the
    // window only when it is neither maximised nor full screen. The room includes the gap above
    // the bar.
    setRoom({height + gap, isShown() ? m_room.windowGrew
                                      : !(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))});
    show();
    raise();
    // The alert is sent after show, so screen readers announce the new text even when the bar was
    // already visible.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void NoticeBar::dismiss()
{
    if (!isShown())
        return;
    // The focus on its button goes back to the window, not out of it.
    const bool hadFocus = m_close->hasFocus();
    hide();
    // Giving back the room is what makes isShown false.
    setRoom({});
    if (hadFocus)
        m_window.setFocus(Qt::OtherFocusReason);
}

void NoticeBar::setRoom(NoticeRoom room)
{
    const NoticeRoom before = m_room;
    // An equal room changes nothing and sends no signal.
    if (before.height == room.height && before.windowGrew == room.windowGrew)
        return;
    m_room = room;
    // The window gives or takes back the height it grew by.
    const int grewBefore = before.windowGrew ? before.height : 0;
    const int growsNow = room.windowGrew ? room.height : 0;
    // The minimum is saved only when the window starts to grow, so a replacement notice of another
    // height still returns to the original minimum.
    if (grewBefore == 0 && growsNow > 0)
        m_minimumBefore = m_window.minimumHeight();
    // Example: minimum 400, height 600, a notice of 50 that grows the window: the minimum becomes
    // 450 and the height 650; dismissing restores 400 and 600. A room whose window did not grow
    // leaves the window as it is and only emits roomChanged.
    if (growsNow != grewBefore) {
        const int height = m_window.height() - grewBefore + growsNow;
        m_window.setMinimumHeight(m_minimumBefore + growsNow);
        m_window.resize(m_window.width(), std::max(height, m_minimumBefore + growsNow));
    }
    emit roomChanged();
}

void NoticeBar::place()
{
    // A hidden bar is left where it is; the window calls this after it lays out its controls.
    if (isShown())
        setGeometry(noticeGeometry(m_window.size(), m_room, Zoom::scaled(kGap, m_zoom), m_zoom));
}

}  // namespace nubric
