/*
 * Connects the three zoom actions to Zoom's slots and keeps their enabled state in step. follow
 * sets each action from the zoom's current state, once at connection and again on every changed or
 * largestChanged signal.
 */
#include "window/zoomactions.h"

#include <QAction>

#include "actions/actionregistry.h"
#include "window/zoom.h"

namespace nubric {

namespace {

void follow(ActionRegistry& actions, const Zoom& zoom)
{
    const auto allow = [&actions](ActionId id, bool can, const QString& why) {
        if (can)
            actions.enable(id);
        else
            actions.disable(id, why);
    };
    // At 300 % the last step itself is the limit, and below that only the screen's cap can stop
    // zooming in.
    allow(ActionId::ZoomIn, zoom.canZoomIn(),
          zoom.percent() == Zoom::kSteps.back() ? QStringLiteral("The window is at its largest, %1 %").arg(zoom.percent())
                                                : QStringLiteral("A larger window would not fit the screen"));
    allow(ActionId::ZoomOut, zoom.canZoomOut(), QStringLiteral("The window is at its normal size"));
    allow(ActionId::NormalSize, zoom.percent() != Zoom::kNormal, QStringLiteral("The window is at its normal size"));
}

}  // namespace

void connectZoomActions(ActionRegistry& actions, Zoom& zoom)
{
    QObject::connect(&actions.action(ActionId::ZoomIn), &QAction::triggered, &zoom, &Zoom::zoomIn);
    QObject::connect(&actions.action(ActionId::ZoomOut), &QAction::triggered, &zoom, &Zoom::zoomOut);
    QObject::connect(&actions.action(ActionId::NormalSize), &QAction::triggered, &zoom, &Zoom::normal);
    follow(actions, zoom);
    // The registry is the context object, so these connections end with it, and they capture zoom
    // by reference.
    QObject::connect(&zoom, &Zoom::changed, &actions, [&actions, &zoom] { follow(actions, zoom); });
    QObject::connect(&zoom, &Zoom::largestChanged, &actions, [&actions, &zoom] { follow(actions, zoom); });
}

}  // namespace nubric
