// What a learner finds by looking and pointing: tooltips that say what each
// button does on the board and what each box holds, a program line read
// whole with its code word, the program list's menu, the file list that
// opens on a double-click or Enter, and the help on F1.
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QHelpEvent>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include "actions/actiontable.h"
#include "common/numberreading.h"
#include "editor/commandtable.h"
#include "files/programfile.h"
#include "window/controltable.h"
#include "window/helpwindow.h"
#include "window/mainwindow.h"
#include "windowfixture.h"

using namespace nubric;

namespace {

// A tooltip as the user reads it: markup gone, its lines run together.
QString plainTip(QString tip)
{
    if (Qt::mightBeRichText(tip)) {
        QTextDocument document;
        document.setHtml(tip);
        tip = document.toPlainText();
    }
    return tip.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

class HelpAndHintsTest : public test::WindowFixture {
protected:
    MainWindow& open()
    {
        openOnFakeBoard();
        QApplication::setActiveWindow(m_form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return *m_form;
    }

    QListView* list() { return child<QListView>("List1"); }

    // Rests the mouse on a row of the program list; the tooltip shown then, as read.
    std::string hover(int row)
    {
        QWidget* viewport = list()->viewport();
        const QPoint at = list()->visualRect(list()->model()->index(row, 0)).center();
        QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return QToolTip::isVisible() ? plainTip(QToolTip::text()).toStdString() : std::string();
    }

    // The right-click menu of the program list, opened on a row.
    QMenu* rightClick(int row)
    {
        QWidget* viewport = list()->viewport();
        const QPoint at = list()->visualRect(list()->model()->index(row, 0)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return m_form->findChild<QMenu*>(QStringLiteral("ProgramMenu"));
    }

    // Closed, a menu goes at once: the next right-click finds its own.
    static void closeMenu(QMenu* menu)
    {
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QStringList entries(const QMenu& menu)
    {
        QStringList shown;
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator()) {
                shown << QStringLiteral("--");
                continue;
            }
            QString text = action->text() + QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
            if (!action->isEnabled())
                text += QStringLiteral(" (grey)");
            shown << text;
        }
        return shown;
    }

    // The program list's rows, "|" between them.
    std::string program() { return rows().join(QStringLiteral(" | ")).toStdString(); }

    QListWidget* files() { return child<QListWidget>("File1"); }
    QString highlighted()
    {
        const QList<QListWidgetItem*> chosen = files()->selectedItems();
        return chosen.isEmpty() ? QString() : chosen.front()->text();
    }
};

}  // namespace

TEST_F(HelpAndHintsTest, EachButtonSaysWhatItDoesOnTheBoardAndEachBoxWhatItHolds)
{
    open();
    const QString rule = latin1(numberRuleLine());
    // Every instruction button in the table's one sentence of what it does.
    for (const Control& control : controlTable()) {
        if (control.kind != ControlKind::CommandButton || !command(control.op).isInstruction())
            continue;
        const QString name = latin1(control.name);
        const QString tip = plainTip(child<QWidget>(control.name.data())->toolTip());
        SCOPED_TRACE(name.toStdString() + ": " + tip.toStdString());
        EXPECT_TRUE(tip.startsWith(latin1(effectText(command(control.op).effect).does)));
        EXPECT_EQ(tip.contains(rule), command(control.op).kind == CommandKind::Constant);
    }

    struct Case {
        const char* control;
        const char* says;
    };
    const Case cases[] = {
        {"Command58", "The program waits for a number typed in the terminal; A takes it."},  // Input A
        {"Command1", "The number comes from the box at the end of the row."},
        {"Command17", "The label number comes from the box at the end of the row."},
        {"Command18", "Stores a label line for the jumps to go to"},
        {"Text1", "The number for A =, B =, C =, D =. 0 to 255: a letter makes it hexadecimal"},
        {"Text3", "The number for PWM1 =, PWM2 =, A = A And, A = A OR."},
        {"Text5", "The label number for Goto, Gosub, If A=B Goto, 0 to 90."},
        {"Text6", "The label number for If A>B Goto, If A<B Goto, C*Goto, D*Goto, 0 to 90."},
        {"Text7", "The remark text for Rem"},
        {"Command61", "Ctrl+Z brings the old one back (Ctrl+N)"},
        {"List1", "right-click for Undo (Ctrl+Z), Redo, Insert and Delete"},
        {"File1", "a double-click or Enter opens it"},
    };
    for (const Case& c : cases) {
        const QString tip = plainTip(child<QWidget>(c.control)->toolTip());
        EXPECT_TRUE(tip.contains(QString::fromUtf8(c.says))) << c.control << ": " << tip.toStdString();
    }
    // New's and the list's tooltips name Undo's key as the key table has it.
    EXPECT_TRUE(child<QWidget>("Command61")->toolTip().contains(keyName(ActionId::Undo)));

    // A screen reader hears the button's box by the name it hears the box by.
    const QString description = child<QWidget>("Command1")->accessibleDescription();
    EXPECT_TRUE(description.startsWith("A takes the number.")) << description.toStdString();
    EXPECT_TRUE(description.contains("\"Value for A =, B =, C =, D =\"")) << description.toStdString();
    EXPECT_TRUE(child<QWidget>("Text1")->accessibleDescription().contains(rule));
}

TEST_F(HelpAndHintsTest, ALineRestedOnShowsWholeWithItsCodeWordAndTheListScrollsSideways)
{
    open();
    type("Text4", "250");
    click("Command18");  // L1:
    click("Command12");  // Delay ms = 250
    click("Command17");  // Goto L1
    const QString remark = QStringLiteral("wait a quarter of a second, then go round again for ever");
    type("Text7", remark);
    click("Command55");
    click("Command54");  // End, after the remark
    ASSERT_EQ(rows().size(), 5);

    EXPECT_EQ(hover(1), "0x19FA  Delay ms = 250 Code word 0x19FA = 6650 in decimal, kept at address 0 on the board.");
    EXPECT_EQ(hover(2), "0x2000  Goto L1: Code word 0x2000 = 8192 in decimal, kept at address 1 on the board. "
                        "Goes to L1:, the instruction at address 0 (line 2).");
    const std::string remarkTip = hover(3);
    EXPECT_NE(remarkTip.find(remark.toStdString()), std::string::npos) << remarkTip;
    EXPECT_TRUE(remarkTip.ends_with("A remark: the board never gets it.")) << remarkTip;

    // The remark is wider than the list: a scroll sideways shows its end.
    QCoreApplication::processEvents();
    const int wide = list()->fontMetrics().horizontalAdvance(rows().at(3));
    ASSERT_GT(wide, list()->viewport()->width());
    const QScrollBar* sideways = list()->horizontalScrollBar();
    EXPECT_TRUE(sideways->isVisible());
    EXPECT_GE(sideways->maximum() + list()->viewport()->width(), wide);
}

TEST_F(HelpAndHintsTest, TheProgramListsMenuUndoesRedoesInsertsAndDeletesWithTheirKeys)
{
    open();
    click("Command1");
    click("Command54");
    const std::string built = program();
    ASSERT_EQ(built, "0x0101  A = 1 | 0x4900  End ");

    QMenu* menu = rightClick(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(*menu).mid(0, 5),
              (QStringList{"Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z (grey)", "--", "Insert\tIns", "Delete\tDel"}));
    test::WindowFixture::entry(menu, "DeleteAction")->trigger();
    closeMenu(menu);
    EXPECT_EQ(program(), "0x4900  End ");

    menu = rightClick(0);
    ASSERT_NE(menu, nullptr);
    test::WindowFixture::entry(menu, "UndoAction")->trigger();
    closeMenu(menu);
    EXPECT_EQ(program(), built);
    menu = rightClick(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(*menu).at(1), "Redo\tCtrl+Shift+Z");
    closeMenu(menu);
}

TEST_F(HelpAndHintsTest, ADoubleClickOrEnterInTheFileListOpensAskingFirstAndTheHighlightFollowsTheOwnFile)
{
    m_folder.write("first.nubr", programFileText({"0x0101  A = 1", "0x4900  End "}));
    m_folder.write("second.nubr", programFileText({"0x0202  B = 2"}));
    open();
    ASSERT_EQ(files()->count(), 2);

    // A double-click opens the name.
    // A double-click as the mouse makes it: a click, then the second press.
    const QPoint firstRow = files()->visualItemRect(files()->item(0)).center();
    QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, firstRow);
    QTest::mouseDClick(files()->viewport(), Qt::LeftButton, {}, firstRow);
    QTest::mouseRelease(files()->viewport(), Qt::LeftButton, {}, firstRow);
    EXPECT_EQ(program(), "0x0101  A = 1 | 0x4900  End ");
    EXPECT_EQ(highlighted().toStdString(), "first.nubr");

    // Enter opens the name chosen with the keys, asking first about unsaved work.
    click("Command54");
    files()->setFocus();
    QTest::keyClick(files(), Qt::Key_Down);
    ASSERT_EQ(child<QLineEdit>("Text9")->text(), "second.nubr");
    EXPECT_EQ(answering([&] { QTest::keyClick(files(), Qt::Key_Return); },
                        {{"OpenQuestion", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); }}}),
              QStringList{"OpenQuestion"});
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(answering([&] { QTest::keyClick(files(), Qt::Key_Enter); },
                        {{"OpenQuestion", [](QMessageBox& box) { box.button(QMessageBox::Discard)->click(); }}}),
              QStringList{"OpenQuestion"});
    EXPECT_EQ(program(), "0x0202  B = 2");
    EXPECT_EQ(highlighted().toStdString(), "second.nubr");

    // Opened by the box and saved under a new name, the highlight follows.
    type("Text9", "first");
    click("Command63");
    EXPECT_EQ(highlighted().toStdString(), "first.nubr");
    EXPECT_EQ(child<QLineEdit>("Text9")->text(), "first");
    type("Text9", "third");
    click("Command62");
    EXPECT_EQ(highlighted().toStdString(), "third.nubr");
    EXPECT_EQ(readProgram("third.nubr").value(), (std::vector<std::string>{"0x0101  A = 1", "0x4900  End "}));
}

TEST_F(HelpAndHintsTest, F1OpensAShortHelpOfItsOwnThatClosesAsTheOtherWindowsDo)
{
    MainWindow& form = open();
    EXPECT_EQ(form.helpWindow(), nullptr);
    QTest::keyClick(child<QWidget>("Text1"), Qt::Key_F1);
    HelpWindow* help = form.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_FALSE(help->accessibleName().isEmpty() && help->focusProxy()->accessibleName().isEmpty());

    const QString text = help->plainText().simplified();
    for (const char* says : {"Label L", "Run (F5)", "EEPROM", "Input A", "1000 is read as binary and gives 8",
                             "Ctrl+Z", "right-click", "double-click"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(says))) << says;
    EXPECT_TRUE(text.contains(latin1(numberRuleLine())));
    // Every key of the window, as its tooltip names it.
    for (const ActionRow& row : actionTable()) {
        if (row.window == ActionWindow::Main && !row.keys.empty()) {
            EXPECT_TRUE(text.contains(keyName(row.id))) << row.objectName;
        }
    }

    // It closes as the tool's other windows do, and follows the zoom.
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        // Made active as the desktop makes a window clicked.
        QApplication::setActiveWindow(help);
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help->focusProxy(), keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(help->isVisible());
        QTest::keyClick(child<QWidget>("Text1"), Qt::Key_F1);
        EXPECT_EQ(form.helpWindow(), help);
        EXPECT_TRUE(help->isVisible());
    }
    form.zoom().setPercent(150);
    EXPECT_NEAR(QFontInfo(help->focusProxy()->font()).pixelSize(), 1.5 * QFontInfo(QApplication::font()).pixelSize(), 1);
    form.zoom().normal();
}
