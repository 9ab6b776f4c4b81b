#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "actions/actionregistry.h"

using namespace nubric;

namespace {

// A window with a box, a list and a button, its actions from the table as the main window's.
class ActionRegistryTest : public ::testing::Test {
protected:
    ActionRegistryTest()
    {
        auto* layout = new QVBoxLayout(&m_window);
        for (QWidget* widget : std::initializer_list<QWidget*>{m_box, m_list, m_button})
            layout->addWidget(widget);
        m_actions = new ActionRegistry(m_window, ActionWindow::Main);
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }
    // What a screen reader reads of the button: whether it is unavailable, and its description.
    bool readAsUnavailable() const
    {
        return QAccessible::queryAccessibleInterface(m_button)->state().disabled;
    }
    QString readDescription() const
    {
        return QAccessible::queryAccessibleInterface(m_button)->text(QAccessible::Description);
    }

    QWidget m_window;
    QLineEdit* m_box = new QLineEdit;
    QListWidget* m_list = new QListWidget;
    QPushButton* m_button = new QPushButton;
    ActionRegistry* m_actions = nullptr;
};

}  // namespace

// The button, the key and the action are one: each does it once, a disabled
// action is done by neither, and the button says why to the eye and to a
// screen reader (Qt tells it of the button's change of state); enabled, it
// reads as before.
TEST_F(ActionRegistryTest, AButtonAndAKeyDoTheActionAndADisabledOneSaysWhy)
{
    m_actions->bind(*m_button, ActionId::Run);
    QSignalSpy done(&m_actions->action(ActionId::Run), &QAction::triggered);
    EXPECT_EQ(m_button->text(), "Run");
    const QString tip = QStringLiteral("Send the program to the board and run it (F5)");
    EXPECT_EQ(m_button->toolTip(), tip);
    EXPECT_EQ(readDescription(), tip);

    QTest::mouseClick(m_button, Qt::LeftButton);
    m_box->setFocus();
    QTest::keyClick(m_box, Qt::Key_F5);
    EXPECT_EQ(done.count(), 2);

    m_actions->disable(ActionId::Run, QStringLiteral("A program is going out"));
    EXPECT_FALSE(m_button->isEnabled());
    EXPECT_TRUE(readAsUnavailable());
    EXPECT_EQ(m_button->toolTip(), QStringLiteral("A program is going out. ") + tip);
    EXPECT_EQ(readDescription(), QStringLiteral("A program is going out. ") + tip);
    QTest::mouseClick(m_button, Qt::LeftButton);
    QTest::keyClick(m_box, Qt::Key_F5);
    m_actions->action(ActionId::Run).trigger();
    EXPECT_EQ(done.count(), 2);

    m_actions->enable(ActionId::Run);
    EXPECT_FALSE(readAsUnavailable());
    EXPECT_EQ(m_button->toolTip(), tip);
    EXPECT_EQ(readDescription(), tip);
    QTest::keyClick(m_box, Qt::Key_F5);
    EXPECT_EQ(done.count(), 3);
}

// A key of the whole window leaves to a box what it uses itself; a key of a
// control acts only there; an action checked by its button or by the window
// shows so on every button.
TEST_F(ActionRegistryTest, KeysActWhereTheRowSaysAndButtonsFollowTheirAction)
{
    QSignalSpy undone(&m_actions->action(ActionId::Undo), &QAction::triggered);
    QSignalSpy deleted(&m_actions->action(ActionId::DeleteLine), &QAction::triggered);
    m_actions->giveKeysTo(ActionId::DeleteLine, *m_list);

    m_box->setFocus();
    QTest::keyClicks(m_box, QStringLiteral("42"));
    QTest::keyClick(m_box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_box, Qt::Key_Delete);
    EXPECT_EQ(undone.count(), 0);
    EXPECT_EQ(deleted.count(), 0);
    m_list->setFocus();
    QTest::keyClick(m_list, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_list, Qt::Key_Delete);
    EXPECT_EQ(undone.count(), 1);
    EXPECT_EQ(deleted.count(), 1);

    QWidget plot;
    ActionRegistry plotActions(plot, ActionWindow::Plot);
    QPushButton first;
    QPushButton second;
    plotActions.bind(first, ActionId::PlotPause);
    plotActions.bind(second, ActionId::PlotPause);
    QTest::mouseClick(&first, Qt::LeftButton);
    EXPECT_TRUE(plotActions.action(ActionId::PlotPause).isChecked());
    EXPECT_TRUE(second.isChecked());
    plotActions.action(ActionId::PlotPause).setChecked(false);
    EXPECT_FALSE(first.isChecked());
    EXPECT_FALSE(second.isChecked());
    plotActions.action(ActionId::PlotPause).setText(QStringLiteral("Resume"));
    EXPECT_EQ(second.text(), "Resume");
}

// A menu takes its entries in table order, each the window's one action.
TEST_F(ActionRegistryTest, AMenuTakesTheEntriesOfItsRowsInTableOrder)
{
    QMenu menu;
    QAction* own = menu.addAction(QStringLiteral("Copy"));
    m_actions->addEntries(menu, ActionMenu::Terminal, own);
    QStringList entries;
    for (const QAction* entry : menu.actions())
        entries << entry->objectName();
    // The zoom's entries are a group of their own, set apart by a line.
    EXPECT_EQ(entries, (QStringList{"PlotAction", "BoardLogAction", QString(), "ZoomInAction", "ZoomOutAction",
                                    "NormalSizeAction", QString()}));
    EXPECT_TRUE(menu.actions()[2]->isSeparator());
    EXPECT_EQ(menu.actions().front(), &m_actions->action(ActionId::OpenPlot));
    EXPECT_EQ(menu.actions().front()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
}
