/*
 * Shows a note above an anchor control. say inserts break points after slashes and underscores,
 * sizes the note to the anchor's width, raises and shows it, then filters every event in the
 * application until a mouse press dismisses it. A filter on the anchor, installed at construction,
 * keeps the note in place when the anchor moves or resizes. An accessibility factory, installed
 * once per process by the first balloon, makes each balloon report as an alert, and each say sends
 * an alert event.
 */
#include "window/diagnosisballoon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace nubric {

namespace {

// Pixels between the balloon's bottom edge and the anchor's top edge.
constexpr int kGap = 2;
constexpr int kMargin = 4;

// Lines of a long path may break after a slash or an underscore, never
// inside a name: a device path of the serial folder is wider than the box.
QString breakable(const QString& text)
{
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        result += c;
        // A zero-width space follows each slash or underscore, so "a/b_c" becomes seven characters
        // and may wrap after the slash or the underscore.
        if (c == QLatin1Char('/') || c == QLatin1Char('_'))
            result += QChar(0x200B);
    }
    return result;
}

// To screen readers the balloon is an alert, not a piece of static text.
QAccessibleInterface* alertInterface(const QString& className, QObject* object)
{
    // Qt asks the factory about every accessible object; returning null for anything but a balloon
    // leaves the usual interface in place.
    if (className == QLatin1String("nubric::DiagnosisBalloon") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

DiagnosisBalloon::DiagnosisBalloon(QWidget& anchor) : QLabel(anchor.parentWidget()), m_anchor(anchor)
{
    // A function-local static runs the installation once, however many balloons are built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(alertInterface);
        return true;
    }();
    (void)factoryInstalled;

    // Named after its anchor: an anchor named "Text9" gives "Text9Diagnosis".
    setObjectName(anchor.objectName() + QStringLiteral("Diagnosis"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(kMargin);
    setAutoFillBackground(true);
    QPalette colours = palette();
    // All three groups get the same colours, so an inactive or disabled window draws it alike.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Window, ground());
        colours.setColor(group, QPalette::WindowText, ink());
    }
    setPalette(colours);
    // The click that dismisses it reaches the control under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Only the anchor is watched from the start; the whole application is watched only while the
    // balloon shows.
    m_anchor.installEventFilter(this);
}

QColor DiagnosisBalloon::ground()
{
    return {255, 255, 225};
}

QColor DiagnosisBalloon::ink()
{
    return {0, 0, 0};
}

void DiagnosisBalloon::say(const QString& text)
{
    if (text.isEmpty()) {
        dismiss();
        return;
    }
    setText(breakable(text));
    setAccessibleName(text);
    // Placed before it is shown, so it appears in position.
    follow();
    raise();
    show();
    // On the application object, the filter sees presses on every widget; dismiss removes it
    // again.
    QCoreApplication::instance()->installEventFilter(this);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void DiagnosisBalloon::dismiss()
{
    QCoreApplication::instance()->removeEventFilter(this);
    hide();
}

void DiagnosisBalloon::follow()
{
    const QRect anchor = m_anchor.geometry();
    const int height = heightForWidth(anchor.width());
    // Anchor and balloon share a parent, so their coordinates agree. The top is clamped at 0: an
    // anchor at top 10 and a balloon 30 high would give -22, so the balloon sits at 0 and covers
    // part of the anchor.
    setGeometry(anchor.left(), std::max(0, anchor.top() - kGap - height), anchor.width(), height);
}

bool DiagnosisBalloon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_anchor && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        if (isVisible())
            follow();
    } else if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        dismiss();
    }
    return QLabel::eventFilter(watched, event);
}

}  // namespace nubric
