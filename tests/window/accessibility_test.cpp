/*
 * Drives the main window, opened on a fake board by the fixture, through its keyboard and
 * screen-reader behaviour: the accessible name, role and description of each visible top-level
 * control, the Tab order both ways, F6 connecting the terminal, and the FocusRing frame drawn
 * around the control reached by key. open() activates the window first, because
 * QApplication::focusWidget(), on which chain() and the key clicks rely, stays empty until then.
 * controls() supplies the widgets the checks walk over, and chain() records the focus order by
 * pressing Tab until the focus returns to where it began.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contrast.h"
#include "window/focusring.h"
#include "window/mainwindow.h"
#include "windowfixture.h"

using namespace nubric;

namespace {

class AccessibilityTest : public test::WindowFixture {
protected:
    // The wait for activation is only an expectation, so a window that never becomes active lets
    // the test go on and fail at its own checks.
    MainWindow& open()
    {
        openOnFakeBoard();
        m_form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return *m_form;
    }

    // Only direct children of the form that are shown and are not windows of their own, so nested
    // widgets and hidden controls are left out of every check that walks this list.
    std::vector<QWidget*> controls() const
    {
        std::vector<QWidget*> found;
        for (QWidget* widget : m_form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!widget->isWindow() && widget->isVisible())
                found.push_back(widget);
        }
        return found;
    }

    // Returns the object name of the focused widget, or "(none)" so that a lost focus shows up in
    // a failure message instead of as a null dereference.
    static QString focused()
    {
        const QWidget* widget = QApplication::focusWidget();
        return widget != nullptr ? widget->objectName() : QStringLiteral("(none)");
    }

    // Where the focus goes, one press of the key after another, until it is back where it began.
    static QStringList chain(Qt::KeyboardModifiers modifiers)
    {
        const QString start = focused();
        QStringList visited{start};
        // The limit of 200 presses ends a chain that never comes back to its start; it is well
        // above the length of the expected chain.
        for (int i = 0; i < 200; ++i) {
            // Each press goes to whichever widget holds the focus now, so the walk follows the
            // window's own tab order and not a fixed widget.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            // The start is not added a second time, so the list holds each stop once and can be
            // compared directly with the expected order.
            if (focused() == start)
                break;
            visited << focused();
        }
        return visited;
    }
};

// The names a script knows the controls by: a description that uses them
// speaks of something the user never sees.
const QRegularExpression kInternalName(QStringLiteral("\\b(Text|Command|List|File|Picture|Timer)\\d+\\b"));

}  // namespace

// Each control needs a non-empty name and description free of script names such as Text1, a name
// no other control has, and the role that matches its widget class.
TEST_F(AccessibilityTest, EveryControlHasAUniqueNameARightRoleAndADescriptionInTheUsersWords)
{
    open();
    // Keyed by accessible name, so a duplicate name is caught by emplace and the message can say
    // which control already had it.
    std::map<QString, QString> names;  // accessible name -> object name
    for (QWidget* widget : controls()) {
        const QString objectName = widget->objectName();
        SCOPED_TRACE(objectName.toStdString());
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(control, nullptr);
        // simplified() collapses runs of whitespace, so two names that differ only in spacing or
        // line breaks count as the same name.
        const QString name = control->text(QAccessible::Name).simplified();
        const QString description = control->text(QAccessible::Description);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(name.contains(kInternalName)) << name.toStdString();
        EXPECT_FALSE(description.isEmpty());
        EXPECT_FALSE(description.contains(kInternalName)) << description.toStdString();
        // On a duplicate, emplace keeps the first entry and other points at it, which is how the
        // message names both controls.
        const auto [other, unique] = names.emplace(name, objectName);
        EXPECT_TRUE(unique) << "\"" << name.toStdString() << "\" also names " << other->second.toStdString();

        QAccessible::Role role = QAccessible::NoRole;
        // The role expected is chosen from the widget's class: a push button must report Button,
        // either edit class EditableText, a list view List, and a QLabel Graphic.
        if (qobject_cast<QPushButton*>(widget))
            role = QAccessible::Button;
        else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
            role = QAccessible::EditableText;
        else if (qobject_cast<QListView*>(widget))
            role = QAccessible::List;
        else if (qobject_cast<QLabel*>(widget))
            role = QAccessible::Graphic;
        // A class outside those four leaves NoRole, which fails here with a clear message before
        // the role comparison below fails as well.
        EXPECT_NE(role, QAccessible::NoRole) << "a control of a kind this test does not know";
        EXPECT_EQ(control->role(), role);
    }

    // Exact names for a sample of controls: a value box is named after the buttons whose value it
    // holds, so Text1 is "Value for A =, B =, C =, D =".
    const std::pair<const char*, const char*> expected[] = {
        {"Text1", "Value for A =, B =, C =, D ="},
        {"Text2", "Value for Pout =, Pdir =, Pullup =, Pulldown ="},
        {"Text3", "Value for PWM1 =, PWM2 =, A = A And, A = A OR"},
        {"Text4", "Value for Delay \u00b5s =, Delay ms =, Delay s =, Delay min ="},
        {"Text5", "Label number for Goto L, Gosub L, If A=B Goto L, Label L"},
        {"Text6", "Label number for If A>B Goto L, If A<B Goto L, C*Goto L, D*Goto L"},
        {"Text7", "Text for Rem"},
        {"Text8", "Board terminal"},
        {"Text9", "File name"},
        {"List1", "Program"},
        {"File1", "Program files"},
        {"Command1", "A ="},
        {"Command60", "Run"},
    };
    for (const auto& [objectName, name] : expected) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(child<QWidget>(objectName));
        EXPECT_EQ(control->text(QAccessible::Name).simplified(), QString::fromUtf8(name)) << objectName;
    }
    // The button names the box it reads as the box is named.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(child<QWidget>("Command1"))
                    ->text(QAccessible::Description)
                    .contains("\"Value for A =, B =, C =, D =\""));
    // The tooltips name no object name either.
    for (QWidget* widget : controls())
        EXPECT_FALSE(widget->toolTip().contains(kInternalName))
            << widget->objectName().toStdString() << ": " << widget->toolTip().toStdString();
}

TEST_F(AccessibilityTest, TabGoesRowByRowAButtonRowThenItsBoxAndLeavesTheTerminal)
{
    open();
    // Starting on File1 gives both chains the same first entry, which the backward list relies on.
    child<QWidget>("File1")->setFocus(Qt::OtherFocusReason);
    // Each grid row lists its buttons before the box they fill, in the order they stand on screen;
    // the numbers in the object names do not follow that order.
    const QStringList forward = {
        "File1",     "List1",     "Command61", "Command9",  "Command10",                          // the lists
        "Command1",  "Command2",  "Command3",  "Command4",  "Text1",                              // the grid
        "Command5",  "Command6",  "Command7",  "Command8",  "Text2",     "Command31", "Command30",
        "Command29", "Command28", "Text3",     "Command11", "Command12", "Command13", "Command14",
        "Text4",     "Command18", "Command17", "Command16", "Command15", "Text5",     "Command23",
        "Command22", "Command21", "Command20", "Text6",     "Command27", "Command26", "Command25",
        "Command24", "Command32", "Command33", "Command34", "Command35", "Command36", "Command19",
        "Command38", "Command39", "Command40", "Command41", "Command37", "Command43", "Command44",
        "Command45", "Command46", "Command42", "Command48", "Command49", "Command50", "Command51",
        "Command47", "Command58", "Command57", "Command56", "Command52", "Command59", "Command53",
        "Command54", "Command64", "Command55", "Text7",
        "Text9",     "Command63", "Command60", "Command62", "Command65",                          // the file row
        "Text8",                                                                                  // the terminal
    };
    EXPECT_EQ(chain(Qt::NoModifier), forward);

    QStringList backward = forward;
    // Shift+Tab visits the same stops in reverse from the same start: keeping the first entry and
    // reversing the rest turns File1, List1, ..., Text8 into File1, Text8, ..., List1.
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(chain(Qt::ShiftModifier), backward);

    // Tab and Shift+Tab leave the terminal box and type nothing into it.
    auto* terminal = child<QPlainTextEdit>("Text8");
    const QString before = terminal->toPlainText();
    // From the terminal, Tab wraps to File1, the first stop, and Shift+Tab goes back to Command65,
    // the stop just before the terminal.
    for (const auto& [modifiers, next] : {std::pair{Qt::NoModifier, "File1"}, {Qt::ShiftModifier, "Command65"}}) {
        terminal->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(terminal, Qt::Key_Tab, modifiers);
        EXPECT_EQ(focused(), next);
        // The unchanged text shows the key moved the focus and was not taken in as a tab
        // character.
        EXPECT_EQ(terminal->toPlainText(), before);
    }
}

TEST_F(AccessibilityTest, F6ConnectsTheTerminalAsAClickIntoItDoes)
{
    // Written before open() so the file is already in the folder when the window starts.
    m_folder.write("Nubric.ini", "3\r\n");
    open();
    // The focus starts on a button, so F6 must both connect and move the focus into the terminal.
    child<QWidget>("Command1")->setFocus(Qt::OtherFocusReason);
    auto* terminal = child<QPlainTextEdit>("Text8");
    EXPECT_TRUE(terminal->toolTip().contains("press F6 to connect")) << terminal->toolTip().toStdString();
    EXPECT_TRUE(terminal->accessibleDescription().contains("press F6 to connect"));

    // Sent to whatever holds the focus, so F6 has to work from a control other than the terminal.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    waitForConnect();
    EXPECT_TRUE(m_port->isOpen());
    EXPECT_TRUE(child<QTimer>("Timer1")->isActive());
    EXPECT_EQ(terminal->toPlainText(), "");
    // Typed answers go to the board at once.
    EXPECT_EQ(focused(), "Text8");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The board receives the typed answer as " 5\r"; the check polls for up to 10000 ms for it to
    // arrive.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_port->sent() == " 5\r"; }, 10000)) << m_port->sent();
}

TEST_F(AccessibilityTest, TheControlReachedByKeyIsFramedClearlyAndCoversNoOther)
{
    MainWindow& form = open();
    auto* ring = form.findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    // Opening the window gives the focus without any key press, so no control is framed yet.
    EXPECT_EQ(ring->target(), nullptr);
    // A frame around a control needs 3:1 against what it stands on.
    EXPECT_GE(test::contrastRatio(FocusRing::colour(), form.palette().color(QPalette::Window)), 3.0);

    child<QWidget>("File1")->setFocus(Qt::OtherFocusReason);
    QWidget* start = QApplication::focusWidget();
    // Tabs once round the whole chain, back to File1, checking the frame at every stop.
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* control = QApplication::focusWidget();
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_EQ(ring->target(), control);
        // The frame must cover the control grown by kWidth on each side, so it is drawn around the
        // control and not over its edge.
        EXPECT_TRUE(ring->geometry().contains(control->geometry().adjusted(-FocusRing::kWidth, -FocusRing::kWidth,
                                                                           FocusRing::kWidth, FocusRing::kWidth)));
        EXPECT_TRUE(form.rect().contains(ring->geometry()));
        // The ring is skipped in case it is itself a visible direct child of the form and so
        // appears in controls().
        for (QWidget* other : controls()) {
            if (other != control && other != ring) {
                EXPECT_FALSE(ring->geometry().intersects(other->geometry())) << other->objectName().toStdString();
            }
        }
    } while (QApplication::focusWidget() != start);

    // Drawn as it is placed, in its colour.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(ring->target(), child<QWidget>("Text8"));
    const QImage shown = form.grab().toImage();
    // Samples the middle of the frame's left edge and of its bottom edge in a grab of the form, so
    // the colour checked is what is actually painted.
    EXPECT_EQ(shown.pixelColor(ring->geometry().left(), ring->geometry().center().y()), FocusRing::colour());
    EXPECT_EQ(shown.pixelColor(ring->geometry().center().x(), ring->geometry().bottom()), FocusRing::colour());

    // A click moves the focus without a frame; a key brings it back, and it follows the control as the window grows.
    QTest::mouseClick(child<QWidget>("Text2"), Qt::LeftButton);
    EXPECT_EQ(ring->target(), nullptr);
    // A button pressed with the mouse takes no focus that Enter would press unseen.
    QTest::mouseClick(child<QWidget>("Command5"), Qt::LeftButton);
    // Clicking Command5 leaves the focus on Text2: the button takes no focus from the mouse.
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("Text2"));
    EXPECT_EQ(ring->target(), nullptr);
    const int stored = static_cast<int>(rows().size());
    // Return with the focus still on Text2 adds no row, showing the clicked button was not pressed
    // by it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(rows().size(), stored);
    // F6 is a key, so the connect that follows puts the frame back, on the terminal.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    waitForConnect();
    EXPECT_EQ(ring->target(), child<QWidget>("Text8"));
    // After the window grows, the layout moves the terminal, and the frame must still cover its
    // new geometry.
    form.resize(1000, 800);
    EXPECT_TRUE(ring->geometry().contains(child<QWidget>("Text8")->geometry()));
}
