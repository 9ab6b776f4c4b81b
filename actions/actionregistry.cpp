/*
 * Builds the QActions of one window from the action table and keeps the buttons bound to them in
 * step. action() makes each action once and caches it, so its keys, buttons and menu entries share
 * one object. The reason an action is disabled lives in m_whyDisabled. Each change an action
 * reports reaches showOnButtons, which rewrites every live bound button through showOn.
 */
#include "actions/actionregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QWidget>
#include <stdexcept>

namespace nubric {

ActionRegistry::ActionRegistry(QWidget& window, ActionWindow which) : QObject(&window), m_window(window), m_which(which)
{
    // Widget-reach rows and rows without keys are left for giveKeysTo, bind or addEntries; in the
    // main window, DeleteLine, InsertLine and OtherPort wait.
    for (const ActionRow& row : actionTable()) {
        if (row.window == which && row.reach == KeyReach::Window && !row.keys.empty())
            m_window.addAction(&action(row.id));
    }
}

ActionRegistry::~ActionRegistry() = default;

QAction& ActionRegistry::action(ActionId id)
{
    if (const auto made = m_actions.find(id); made != m_actions.end())
        return *made->second;
    const ActionRow& row = actionRow(id);
    if (row.window != m_which)
        throw std::logic_error("an action asked of another window");
    auto* action = new QAction(textOf(row), this);
    action->setObjectName(tableText(row.objectName));
    action->setToolTip(toolTipOf(row));
    action->setCheckable(row.checkable);
    action->setShortcuts(keysOf(row));
    // A WidgetShortcut key acts only in a widget the action was added to, which is what giveKeysTo
    // does.
    action->setShortcutContext(row.reach == KeyReach::Window ? Qt::WindowShortcut : Qt::WidgetShortcut);
    action->setAutoRepeat(row.repeats);
    connect(action, &QAction::changed, this, [this, id] { showOnButtons(id); });
    m_actions.emplace(id, action);
    return *action;
}

void ActionRegistry::giveKeysTo(ActionId id, QWidget& widget)
{
    widget.addAction(&action(id));
}

void ActionRegistry::bind(QAbstractButton& button, ActionId id)
{
    QAction& act = action(id);
    const ActionRow& row = actionRow(id);
    if (!row.accessibleName.empty())
        button.setAccessibleName(accessibleNameOf(row));
    showOn(button, id);
    m_buttons.emplace(id, &button);
    // A checkable button has turned itself already; the action turns alike
    // and tells the rest.
    connect(&button, &QAbstractButton::clicked, &act, [&act] { act.trigger(); });
}

void ActionRegistry::addEntries(QMenu& menu, ActionMenu which, QAction* before)
{
    bool first = true;
    for (const ActionRow& row : actionTable()) {
        if (row.window != m_which || !row.menus.testFlag(which))
            continue;
        // first keeps a line from heading the entries added. In the Terminal menu, this puts one
        // line between OpenBoardLog and ZoomIn.
        if (row.startsGroup && !first)
            menu.insertSeparator(before);
        menu.insertAction(before, &action(row.id));
        first = false;
    }
}

void ActionRegistry::disable(ActionId id, const QString& why)
{
    // The reason is stored before the state changes, because the changed signal makes showOn read
    // it at once.
    m_whyDisabled[id] = why;
    QAction& act = action(id);
    // An action that is already disabled reports no change, so a new reason is shown here instead.
    if (act.isEnabled())
        act.setEnabled(false);  // tells the buttons
    else
        showOnButtons(id);
}

void ActionRegistry::enable(ActionId id)
{
    m_whyDisabled.erase(id);
    QAction& act = action(id);
    if (!act.isEnabled())
        act.setEnabled(true);
    else
        showOnButtons(id);
}

QString ActionRegistry::whyDisabled(ActionId id) const
{
    const auto why = m_whyDisabled.find(id);
    return why != m_whyDisabled.end() ? why->second : QString();
}

void ActionRegistry::showOn(QAbstractButton& button, ActionId id)
{
    // at() holds here because every caller has made the action through action() first.
    const QAction& act = *m_actions.at(id);
    const ActionRow& row = actionRow(id);
    const QString why = whyDisabled(id);
    // With why "No board" and the tooltip "Run it (F5)", the button's tooltip reads "No board. Run
    // it (F5)".
    const auto withWhy = [&why](const QString& text) {
        return why.isEmpty() ? text : why + QStringLiteral(". ") + text;
    };
    // The description first: a screen reader that hears the state change
    // reads the reason with it.
    button.setAccessibleDescription(
        withWhy(row.accessibleDescription.empty() ? act.toolTip() : accessibleDescriptionOf(row)));
    button.setToolTip(withWhy(act.toolTip()));
    button.setText(act.text());
    button.setCheckable(act.isCheckable());
    button.setChecked(act.isChecked());
    button.setEnabled(act.isEnabled());
}

void ActionRegistry::showOnButtons(ActionId id)
{
    // A destroyed button's QPointer reads null, and such entries are erased as they are met.
    const auto [first, last] = m_buttons.equal_range(id);
    for (auto bound = first; bound != last;) {
        if (bound->second.isNull()) {
            bound = m_buttons.erase(bound);
            continue;
        }
        showOn(*bound->second, id);
        ++bound;
    }
}

}  // namespace nubric
