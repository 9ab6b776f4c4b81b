#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <vector>

#include "actions/actiontable.h"

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace nubric {

// The actions of one window, made from the action table, as an editor's
// action manager makes its commands: one QAction an action, which its keys,
// its buttons and its menu entries share, so that what it does, whether it
// can be done now and what it is called live in one place. The window
// connects each action's triggered (or toggled) signal to what it does.
class ActionRegistry final : public QObject {
    Q_OBJECT

public:
    // The actions of that window's rows. Those whose keys act in the whole
    // window are made at once and take their keys there from now on; the
    // others are made when first asked for. A child of window.
    ActionRegistry(QWidget& window, ActionWindow which);
    ~ActionRegistry() override;

    // The action of the row, which must be one of this window's.
    QAction& action(ActionId id);

    // The keys of an action of KeyReach::Widget act while widget has the focus.
    void giveKeysTo(ActionId id, QWidget& widget);

    // From now on the button shows the action (its text, tooltip,
    // description, whether it can be used and whether it is on) and a click
    // on it triggers the action.
    void bind(QAbstractButton& button, ActionId id);

    // Adds the entries of the rows that name the menu, in table order, before
    // the entry before (at the end when null), with a line before each row
    // that starts a group.
    void addEntries(QMenu& menu, ActionMenu which, QAction* before = nullptr);

    // A disabled action does nothing, its buttons and entries are greyed,
    // and its buttons' tooltip and description begin with why (a sentence
    // without its full stop), which a screen reader hears with the state
    // change. Enabled again, they read as before.
    void disable(ActionId id, const QString& why);
    void enable(ActionId id);
    // Why the action is disabled now; empty while it is enabled.
    QString whyDisabled(ActionId id) const;

private:
    void showOn(QAbstractButton& button, ActionId id);
    void showOnButtons(ActionId id);

    QWidget& m_window;
    ActionWindow m_which;
    std::map<ActionId, QAction*> m_actions;  // children
    std::map<ActionId, QString> m_whyDisabled;
    std::multimap<ActionId, QPointer<QAbstractButton>> m_buttons;
};

}  // namespace nubric
