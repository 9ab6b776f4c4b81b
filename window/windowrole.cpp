#include "window/windowrole.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <array>

namespace nubric {

namespace {

// The tool's windows that are plain widgets; dialogs and menus have their roles already.
constexpr std::array<const char*, 3> kWindowClasses{"nubric::MainWindow", "nubric::PlotWindow",
                                                   "nubric::BoardLogWindow"};

QAccessibleInterface* windowInterface(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    for (const char* name : kWindowClasses)
        if (className == QLatin1String(name)) {
            auto* widget = static_cast<QWidget*>(object);
            // As a window only while it is one: a window put inside another is a part of it.
            return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
        }
    return nullptr;
}

}  // namespace

void announceWindowsAsWindows()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace nubric
