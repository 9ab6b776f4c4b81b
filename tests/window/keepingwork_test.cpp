// Work is never lost: undo and redo from the keys, the modified mark, the
// question before closing, the recovery copy, and the keys and small things
// around them.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doubles/recordingserialport.h"
#include "document/programdocument.h"
#include "editor/editor.h"
#include "files/programfile.h"
#include "files/recoverykeeper.h"
#include "files/wholefile.h"
#include "killedwindow.h"
#include "recoveryfiles.h"
#include "session/boardsession.h"
#include "support/tempdir.h"
#include "window/deferredstartup.h"
#include "window/mainwindow.h"
#include "windowfixture.h"

using namespace nubric;
using nubric::test::TempDir;
namespace fs = std::filesystem;

namespace {

const QString kCaption = QStringLiteral("Nubric 1.1  COM3");
const QString kIndent(14, QChar(' '));
constexpr int kWaitMilliseconds = 10000;

// Each test works in a folder of its own, with a settings file for COM3.
class KeepingWorkTest : public test::WindowFixture {
protected:
    KeepingWorkTest() { m_folder.write("Nubric.ini", "3\r\n"); }
    ~KeepingWorkTest() override
    {
        m_form.reset();
        test::removeCopies();
    }

    // Opens the window, active, with its start-up done.
    MainWindow& open()
    {
        openOnFakeBoard();
        activate();
        return *m_form;
    }

    // The window active again, as the desktop makes it when a message goes.
    void activate()
    {
        QApplication::setActiveWindow(m_form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        QCoreApplication::processEvents();
    }

    QString text(const char* box) { return child<QLineEdit>(box)->text(); }

    // A key pressed where the focus is: on the widget, which gets the focus first.
    void key(QWidget* widget, Qt::Key pressed, Qt::KeyboardModifiers modifiers = {})
    {
        widget->setFocus();
        QTest::keyClick(widget, pressed, modifiers);
    }
    void key(const char* widget, Qt::Key pressed, Qt::KeyboardModifiers modifiers = {})
    {
        key(child<QWidget>(widget), pressed, modifiers);
    }

    // The caption as the user sees it.
    QString shownTitle() { return m_form->windowHandle()->title(); }

    // The programs the recovery folder keeps for this test's folder.
    std::vector<std::string> kept() const { return test::keptPrograms(m_folder.path()); }
    bool waitUntilKept(std::size_t copies = 1)
    {
        return QTest::qWaitFor([&] { return kept().size() == copies; }, kWaitMilliseconds);
    }

    // The start-up offer of a recovery copy, if one is shown.
    QMessageBox* offer()
    {
        auto* box = m_form->findChild<QMessageBox*>(QStringLiteral("RecoveryOffer"));
        return box != nullptr && box->isVisible() ? box : nullptr;
    }
    // Answers the offer shown with Enter, which restores; false when none is shown.
    bool restoreOffered()
    {
        QMessageBox* shown = offer();
        if (shown == nullptr)
            return false;
        QTest::keyClick(shown, Qt::Key_Return);
        QCoreApplication::processEvents();
        return true;
    }

    // Closes the window, answering its question (if it asks one) with answer.
    bool closeAnswering(const std::function<void(QMessageBox&)>& answer)
    {
        bool closed = false;
        const QStringList asked = answering([&] { closed = m_form->close(); }, {{"CloseQuestion", answer}});
        m_asked = !asked.isEmpty();
        return closed;
    }

    bool m_asked = false;
};

void press(QMessageBox& box, QMessageBox::StandardButton button)
{
    QTest::mouseClick(box.button(button), Qt::LeftButton);
}

// The question before Save replaces another file, answered Replace.
void pressReplace(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == "Replace")
            return QTest::mouseClick(button, Qt::LeftButton);
    ADD_FAILURE() << "no Replace";
}

}  // namespace

TEST_F(KeepingWorkTest, UndoGivesBackARowOverwrittenThroughASelection)
{
    open();
    click("Command1");   // A = 1
    click("Command54");  // End
    click("Command64");  // Nop
    const QStringList program = rows();
    clickRow("List1", 1);
    type("Text1", "9");
    click("Command1");  // overwrites End
    const QStringList overwritten = rows();
    EXPECT_EQ(overwritten.at(1), "0x0109  A = 9");

    QAbstractItemView* list = child<QAbstractItemView>("List1");
    key(list, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rows(), program);
    // As it was then: the row is selected, so the next click goes there again.
    EXPECT_EQ(list->selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(m_form->editor().selection(), 1u);

    key(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rows(), overwritten);
    EXPECT_FALSE(list->selectionModel()->hasSelection());
    key(list, Qt::Key_Z, Qt::ControlModifier);
    key(list, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(rows(), overwritten);
}

TEST_F(KeepingWorkTest, UndoAfterNewGivesTheProgramAndTheLabelBoxesBack)
{
    open();
    click("Command1");
    click("Command18");  // L1, both label boxes show 1
    click("Command17");  // Goto L1
    const QStringList program = rows();
    answering([&] { click("Command61"); },  // New, the program given up
              {{"NewQuestion", [](QMessageBox& box) { press(box, QMessageBox::Discard); }}});
    activate();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(text("Text5"), " 0");

    key("List1", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rows(), program);
    EXPECT_EQ(text("Text5"), "1");
    EXPECT_EQ(text("Text6"), "1");
    // The program goes on as before New: the next label is L2.
    click("Command18");
    EXPECT_EQ(rows().last(), kIndent + "L2:");
}

TEST_F(KeepingWorkTest, TheModifiedMarkFollowsSaveOpenAndUndo)
{
    open();
    EXPECT_EQ(shownTitle(), kCaption);
    click("Command54");
    EXPECT_EQ(shownTitle(), kCaption + "*");
    key("List1", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), kCaption);  // back at the start-up program
    key("List1", Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), kCaption + "*");

    type("Text9", "prog");
    click("Command62");  // Save
    EXPECT_EQ(shownTitle(), kCaption);
    key("List1", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), kCaption + "*");
    key("List1", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shownTitle(), kCaption);

    click("Command61");  // New
    EXPECT_EQ(shownTitle(), kCaption + "*");
    click("Command63");  // Open
    EXPECT_EQ(shownTitle(), kCaption);
    EXPECT_EQ(rows(), QStringList{"0x4900  End "});
    // Selecting a row changes nothing.
    clickRow("List1", 0);
    EXPECT_EQ(shownTitle(), kCaption);
}

TEST_F(KeepingWorkTest, ClosingWithUnsavedChangesAsksFirst)
{
    struct Case {
        const char* name;
        const char* fileName;
        std::function<void(QMessageBox&)> answer;
        bool closed;
        bool saved;           // prog.nubr written
        const char* message;  // the message left open, if any
    };
    const auto pressing = [](QMessageBox::StandardButton button) {
        return [button](QMessageBox& box) { press(box, button); };
    };
    const auto keying = [](Qt::Key pressed) {
        return [pressed](QMessageBox& box) { QTest::keyClick(&box, pressed); };
    };
    const Case cases[] = {
        {"Cancel", "prog", pressing(QMessageBox::Cancel), false, false, nullptr},
        {"Escape", "prog", keying(Qt::Key_Escape), false, false, nullptr},
        {"Discard", "prog", pressing(QMessageBox::Discard), true, false, nullptr},
        {"Save", "prog", pressing(QMessageBox::Save), true, true, nullptr},
        {"Enter saves", "prog", keying(Qt::Key_Return), true, true, nullptr},
        {"Save into no folder", "no/such/folder/prog", pressing(QMessageBox::Save), false, false,
         "FileProblem"},
        {"Save without a name", "", pressing(QMessageBox::Save), false, false, "NoFileName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("prog.nubr");
        open();
        click("Command54");
        type("Text9", c.fileName);
        EXPECT_EQ(closeAnswering(c.answer), c.closed);
        EXPECT_TRUE(m_asked);
        EXPECT_EQ(m_form->isVisible(), !c.closed);
        EXPECT_EQ(fs::exists("prog.nubr"), c.saved);
        if (c.message != nullptr) {
            auto* box = m_form->findChild<QMessageBox*>(QString::fromLatin1(c.message));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
        }
        EXPECT_FALSE(fs::exists(".nubr"));
    }

    // Unmodified, or saved, the window closes without a question.
    open();
    click("Command54");
    type("Text9", "prog");
    click("Command62");
    EXPECT_TRUE(closeAnswering([](QMessageBox& box) { press(box, QMessageBox::Cancel); }));
    EXPECT_FALSE(m_asked);
}

TEST_F(KeepingWorkTest, KeysLeaveToABoxWhatItUsesItself)
{
    open();
    click("Command54");
    const QStringList program = rows();

    // Ctrl+Z in a number box undoes the typing there, not the program.
    QLineEdit* box = child<QLineEdit>("Text1");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("42"));
    key(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "1");
    EXPECT_EQ(rows(), program);
    key(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->text(), "42");
    EXPECT_EQ(rows(), program);

    // Delete in a box deletes a character, even with a line selected.
    clickRow("List1", 0);
    box->setFocus();
    box->setCursorPosition(0);
    key(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "2");
    EXPECT_EQ(rows(), program);

    // Ctrl+Z in the terminal box is the box's own as well.
    auto* terminal = child<QPlainTextEdit>("Text8");
    key(terminal, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rows(), program);
    // Elsewhere it undoes the program.
    key("Command54", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rows(), QStringList{QString()});
}

TEST_F(KeepingWorkTest, EveryKeyDoesItsJob)
{
    open();
    type("Text1", "1");
    click("Command1");
    click("Command54");  // A = 1, End

    // A send runs aside: what went out is read once it has ended.
    const auto sendEnded = [this] { return QTest::qWaitFor([this] { return !m_form->session().sending(); }, 10000); };
    key("Text1", Qt::Key_F5);
    ASSERT_TRUE(sendEnded());
    EXPECT_EQ(m_port->sent(), "p 2 257 18688");
    // Held down, F5 sends once.
    QTest::simulateEvent(child<QWidget>("Text1"), true, Qt::Key_F5, {}, QString(), true);
    ASSERT_TRUE(sendEnded());
    EXPECT_EQ(m_port->sent(), "p 2 257 18688");
    key("List1", Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(sendEnded());
    EXPECT_EQ(m_port->sent(), "p 2 257 18688e 2 257 18688");

    type("Text9", "keys");
    key("List1", Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readWholeFile("keys.nubr").value(), "0x0101  A = 1\n\r\r\n0x4900  End \r\n");
    key("List1", Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(rows().isEmpty());
    key("List1", Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(rows(), (QStringList{"0x0101  A = 1", "0x4900  End "}));

    // Del and Ins in the program list act on the selected line.
    clickRow("List1", 0);
    key("List1", Qt::Key_Insert);
    EXPECT_EQ(rows(), (QStringList{QString(9, QChar(' ')), "0x0101  A = 1", "0x4900  End "}));
    clickRow("List1", 1);
    key("List1", Qt::Key_Delete);
    EXPECT_EQ(rows(), (QStringList{QString(9, QChar(' ')), "0x4900  End "}));

    // Return and Enter press the focused button.
    key("Command64", Qt::Key_Return);  // Nop fills the gap
    EXPECT_EQ(rows(), (QStringList{"0x4A00  Nop ", "0x4900  End "}));
    key("Command64", Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(rows().size(), 3);

    // Enter in the file name box opens that program, once the changes are given up.
    EXPECT_EQ(answering([&] { key("Text9", Qt::Key_Return); },
                        {{"OpenQuestion", [](QMessageBox& box) { press(box, QMessageBox::Discard); }}}),
              QStringList{"OpenQuestion"});
    activate();
    EXPECT_EQ(rows(), (QStringList{"0x0101  A = 1", "0x4900  End "}));

    // Held down, Ctrl+Z goes on undoing.
    click("Command64");
    click("Command64");
    key("List1", Qt::Key_Z, Qt::ControlModifier);
    QTest::simulateEvent(child<QWidget>("List1"), true, Qt::Key_Z, Qt::ControlModifier, QString(), true);
    EXPECT_EQ(rows(), (QStringList{"0x0101  A = 1", "0x4900  End "}));
}

TEST_F(KeepingWorkTest, EachButtonWithAKeyNamesItInItsTooltip)
{
    open();
    const std::pair<const char*, const char*> keys[] = {
        {"Command61", "Ctrl+N"}, {"Command9", "Del in the program list"},
        {"Command10", "Ins in the program list"}, {"Command63", "Ctrl+O"}, {"Command60", "F5"},
        {"Command62", "Ctrl+S"}, {"Command65", "Ctrl+Shift+E"},
    };
    for (const auto& [button, named] : keys) {
        const QString tip = child<QPushButton>(button)->toolTip();
        EXPECT_TRUE(tip.endsWith(QStringLiteral("(%1)").arg(named))) << button << ": " << tip.toStdString();
    }
}

TEST_F(KeepingWorkTest, SaveOrOpenWithoutANameAsksForOne)
{
    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(std::string("\"") + blank + "\"");
        open();
        click("Command54");
        const QStringList program = rows();
        type("Text9", blank);
        for (const char* button : {"Command62", "Command63"}) {
            click(button);
            auto* box = m_form->findChild<QMessageBox*>(QStringLiteral("NoFileName"));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
            EXPECT_FALSE(box->isModal());
            box->close();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(rows(), program);
        EXPECT_EQ(shownTitle(), kCaption + "*");
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);  // Nubric.ini
    }
}

TEST_F(KeepingWorkTest, TheFileListFollowsTheFolderAndKeepsTheChosenName)
{
    m_folder.write("a.nubr", "0x4900  End \r\n");
    m_folder.write("b.nubr", "0x4A00  Nop \r\n");
    open();
    EXPECT_EQ(rows("File1"), (QStringList{"a.nubr", "b.nubr"}));
    clickRow("File1", 1);
    type("Text9", "typed");

    m_folder.write("0first.nubr", "0x4A00  Nop \r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows("File1").size() == 3; }, kWaitMilliseconds));
    EXPECT_EQ(rows("File1"), (QStringList{"0first.nubr", "a.nubr", "b.nubr"}));
    EXPECT_EQ(child<QListWidget>("File1")->currentItem()->text(), "b.nubr");
    EXPECT_EQ(text("Text9"), "typed");

    fs::remove("a.nubr");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows("File1").size() == 2; }, kWaitMilliseconds));
    EXPECT_EQ(child<QListWidget>("File1")->currentItem()->text(), "b.nubr");
}

TEST_F(KeepingWorkTest, EveryFileListedOpens)
{
    // Names merely holding "nubr" were listed, and Open, adding ".nubr", failed on them.
    m_folder.write("a.nubr", "0x4900  End \r\n");
    m_folder.write("a.nubr.bak", "0x4A00  Nop \r\n");
    m_folder.write("nubric.ini", "3\r\n");
    m_folder.write("b.nubr", "0x4800  Return \r\n");
    open();
    ASSERT_EQ(rows("File1"), (QStringList{"a.nubr", "b.nubr"}));
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        clickRow("File1", row);
        click("Command63");
        EXPECT_EQ(m_form->findChild<QMessageBox*>(QStringLiteral("FileProblem")), nullptr);
        EXPECT_EQ(rows().size(), 1);
    }
    EXPECT_EQ(rows(), QStringList{"0x4800  Return "});
}

TEST_F(KeepingWorkTest, AFileProblemDoesNotBlockTheWindow)
{
    open();
    type("Text9", "missing");
    click("Command63");
    auto* box = m_form->findChild<QMessageBox*>(QStringLiteral("FileProblem"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    // The window goes on taking clicks while the message is shown.
    click("Command54");
    EXPECT_EQ(rows(), QStringList{"0x4900  End "});
}

TEST_F(KeepingWorkTest, ARecoveryCopyIsKeptWhileTheProgramIsUnsaved)
{
    open();
    click("Command54");
    EXPECT_TRUE(kept().empty());  // not at once: a moment after the change
    ASSERT_TRUE(waitUntilKept());
    EXPECT_EQ(kept(), std::vector<std::string>{"0x4900  End \r\n"});
    EXPECT_EQ(test::keptCopies(m_folder.path()).front().fileName, "Test1");

    // Gone a moment later: the copy is deleted after the writes under way,
    // the window not waiting for the disk.
    key("List1", Qt::Key_Z, Qt::ControlModifier);  // back at the start-up program
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept().empty(); }, kWaitMilliseconds));
    key("List1", Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitUntilKept());
    click("Command62");  // Save
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept().empty(); }, kWaitMilliseconds));
    EXPECT_FALSE(child<QTimer>("RecoveryTimer")->isActive());

    // Discarded at the close: gone as well.
    click("Command64");
    ASSERT_TRUE(waitUntilKept());
    EXPECT_TRUE(closeAnswering([](QMessageBox& box) { press(box, QMessageBox::Discard); }));
    EXPECT_TRUE(kept().empty());
}

TEST_F(KeepingWorkTest, ACopyThatCannotBeKeptIsSaidOnceAndTheEditingGoesOn)
{
    // A file where the recovery folder should be.
    test::removeCopies();
    fs::create_directories(test::recoveryFolder().parent_path());
    { std::ofstream(test::recoveryFolder()) << "not a folder"; }
    open();
    click("Command54");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->findChild<QMessageBox*>(QStringLiteral("RecoveryProblem")); },
                                kWaitMilliseconds));
    const auto* problem = m_form->findChild<QMessageBox*>(QStringLiteral("RecoveryProblem"));
    EXPECT_TRUE(problem->isVisible());
    EXPECT_FALSE(problem->isModal());
    EXPECT_TRUE(problem->text().contains(QString::fromStdString(test::recoveryFolder().string())))
        << problem->text().toStdString();
    click("Command64");
    QTest::qWait(2 * RecoveryKeeper::kDelayMilliseconds);
    EXPECT_EQ(m_form->findChildren<QMessageBox*>(QStringLiteral("RecoveryProblem")).size(), 1);
    EXPECT_EQ(rows(), (QStringList{"0x4900  End ", "0x4A00  Nop "}));
}

TEST_F(KeepingWorkTest, SteadyEditingIsKeptAtMostAMomentBehind)
{
    // A click every 300 ms: the pause of a second that a copy once waited
    // for never comes, and a crash would have cost every click.
    open();
    constexpr int kClicks = 12;
    for (int i = 1; i <= kClicks; ++i) {
        click("Command64");
        QTest::qWait(300);
    }
    const std::vector<std::string> copies = kept();
    ASSERT_EQ(copies.size(), 1u) << "no copy after " << kClicks << " clicks";
    // A copy a second old is four clicks behind; one more for a slow machine.
    const auto lines = std::count(copies.front().begin(), copies.front().end(), '\n');
    EXPECT_GE(lines, kClicks - 5);
    // Once the clicks stop, the last of them follows within the moment.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const std::vector<std::string> now = kept();
        return now.size() == 1 && std::count(now.front().begin(), now.front().end(), '\n') == kClicks;
    }, kWaitMilliseconds));
}

TEST_F(KeepingWorkTest, AtStartUpACopyIsOfferedAndRestoredOrDiscarded)
{
    const std::vector<std::string> lines{"0x0102  A = 2\n\r", "0x4900  End "};
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool restored;
    };
    const Case cases[] = {
        {"Enter restores", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"Escape restores too", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, true},
        {"Discard", [](QMessageBox& box) { press(box, QMessageBox::Discard); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::removeCopies();
        test::leaveCopy(m_folder.path(), {lines, "saved.nubr"});
        open();
        QMessageBox* shown = offer();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->text().startsWith("Restore the unsaved program from ")) << shown->text().toStdString();
        EXPECT_EQ(shown->informativeText(),
                  "It was not saved when the tool last stopped in this folder. Discard deletes it.");
        c.answer(*shown);
        activate();
        if (c.restored) {
            EXPECT_EQ(rows(), (QStringList{"0x0102  A = 2", "0x4900  End "}));
            EXPECT_EQ(text("Text9"), "saved.nubr");
            EXPECT_EQ(shownTitle(), kCaption + "*");  // not saved yet
            EXPECT_EQ(kept().size(), 1u);
            key("List1", Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(rows(), QStringList{QString()});
        } else {
            EXPECT_EQ(rows(), QStringList{QString()});
            EXPECT_EQ(shownTitle(), kCaption);
            EXPECT_TRUE(kept().empty());
        }
        m_form.reset();
    }

    // Nothing to offer: no question.
    test::removeCopies();
    open();
    EXPECT_EQ(m_form->findChild<QMessageBox*>(QStringLiteral("RecoveryOffer")), nullptr);
    m_form.reset();

    // A copy of another folder is not offered here, and stays for its folder.
    TempDir other;
    test::leaveCopy(other.path(), {lines, "x"});
    open();
    EXPECT_EQ(m_form->findChild<QMessageBox*>(QStringLiteral("RecoveryOffer")), nullptr);
    EXPECT_TRUE(closeAnswering([](QMessageBox&) {}));
    EXPECT_EQ(test::keptCopies(other.path()).size(), 1u);
}

TEST_F(KeepingWorkTest, AKilledWindowLeavesACopyTheNextStartRestores)
{
    test::KilledWindow killed(m_folder.path());
    ASSERT_TRUE(killed.waitUntilKept());
    ASSERT_TRUE(killed.kill());

    open();
    ASSERT_TRUE(restoreOffered());
    EXPECT_EQ(rows(), test::killedProgram());
    EXPECT_EQ(shownTitle(), kCaption + "*");
    click("Command62");  // Save writes it, as it writes a program opened
    EXPECT_EQ(readWholeFile("Test1.nubr").value(), "0x0105  A = 5\r\n0x4900  End \r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept().empty(); }, kWaitMilliseconds));
}

TEST_F(KeepingWorkTest, TwoWindowsInOneFolderNeverTouchEachOthersCopy)
{
    // Window A, another process, has unsaved changes and their copy.
    test::KilledWindow a(m_folder.path());
    ASSERT_TRUE(a.waitUntilKept());
    const std::vector<std::string> copyOfA = kept();
    ASSERT_EQ(copyOfA.size(), 1u);

    // Window B, started in the same folder, does not offer A's live copy as
    // one of a crash, keeps its own beside it, and its clean close leaves A's.
    open();
    EXPECT_EQ(offer(), nullptr);
    click("Command64");
    ASSERT_TRUE(waitUntilKept(2));
    key("List1", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept() == copyOfA; }, kWaitMilliseconds));
    EXPECT_TRUE(closeAnswering([](QMessageBox&) {}));
    EXPECT_FALSE(m_asked);
    EXPECT_EQ(kept(), copyOfA);

    // A crashes: the next window offers what A had.
    ASSERT_TRUE(a.kill());
    open();
    ASSERT_TRUE(restoreOffered());
    EXPECT_EQ(rows(), test::killedProgram());
}

TEST_F(KeepingWorkTest, EveryCopyLeftInTheFolderIsOfferedInTurn)
{
    const std::vector<std::string> first{"0x0101  A = 1"};
    const std::vector<std::string> second{"0x0102  A = 2"};
    test::leaveCopy(m_folder.path(), {first, "first"});
    test::leaveCopy(m_folder.path(), {second, "second", "0123456789abcdef-7"});

    // Discard one; the other follows.
    open();
    QMessageBox* shown = offer();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->informativeText().contains("One more unsaved program follows"))
        << shown->informativeText().toStdString();
    press(*shown, QMessageBox::Discard);
    QCoreApplication::processEvents();
    const std::vector<std::string> left = kept();
    ASSERT_EQ(left.size(), 1u);
    ASSERT_NE(offer(), nullptr);
    EXPECT_FALSE(offer()->informativeText().contains("follow")) << offer()->informativeText().toStdString();
    ASSERT_TRUE(restoreOffered());
    EXPECT_EQ(rows(), QStringList{QString::fromStdString(left.front()).trimmed()});
    EXPECT_EQ(offer(), nullptr);
    m_form.reset();

    // Restore one; the other waits for the next window in the folder.
    test::removeCopies();
    test::leaveCopy(m_folder.path(), {first, "first"});
    test::leaveCopy(m_folder.path(), {second, "second", "0123456789abcdef-7"});
    open();
    ASSERT_TRUE(restoreOffered());
    EXPECT_EQ(offer(), nullptr);
    const QStringList inFirstWindow = rows();
    EXPECT_EQ(kept().size(), 2u);
    auto firstWindow = std::move(m_form);
    open();
    ASSERT_TRUE(restoreOffered());
    QStringList both = rows() + inFirstWindow;
    both.sort();
    EXPECT_EQ(both, (QStringList{"0x0101  A = 1", "0x0102  A = 2"}));
    m_form.reset();
    firstWindow.reset();
}

TEST_F(KeepingWorkTest, OpenAndNewAskAboutUnsavedWorkFirst)
{
    const QString unsaved = QStringLiteral("0x0105  A = 5");
    const std::string unsavedFile = "0x0105  A = 5\n\r\r\n0x4900  End \r\n";  // "A = " lines end in LF CR
    const std::string mine = "0x4A00  Nop \r\n";
    const std::string other = "0x4800  Return \r\n";
    struct Case {
        const char* name;
        const char* button;
        const char* savedAs;  // the program's own file before the changes; none when never saved
        QMessageBox::StandardButton answer;  // NoButton: Escape
        bool replaced;        // the program went
        const char* written;  // what the own file holds afterwards
        const char* message;  // a message left open, if any
    };
    const Case cases[] = {
        {"Open, Save", "Command63", "mine", QMessageBox::Save, true, "saved", nullptr},
        {"Open, Discard", "Command63", "mine", QMessageBox::Discard, true, "as before", nullptr},
        {"Open, Cancel", "Command63", "mine", QMessageBox::Cancel, false, "as before", nullptr},
        {"Open, Escape", "Command63", "mine", QMessageBox::NoButton, false, "as before", nullptr},
        {"Open, never saved, Discard", "Command63", nullptr, QMessageBox::Discard, true, nullptr, nullptr},
        {"Open, never saved, Cancel", "Command63", nullptr, QMessageBox::Cancel, false, nullptr, nullptr},
        {"Open, Save that fails", "Command63", "sub/mine", QMessageBox::Save, false, nullptr, "FileProblem"},
        {"New, Save", "Command61", "mine", QMessageBox::Save, true, "saved", nullptr},
        {"New, Discard", "Command61", "mine", QMessageBox::Discard, true, "as before", nullptr},
        {"New, Cancel", "Command61", "mine", QMessageBox::Cancel, false, "as before", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::removeCopies();
        fs::remove_all("sub");
        fs::create_directory("sub");
        m_folder.write("mine.nubr", mine);
        m_folder.write("sub/mine.nubr", mine);
        m_folder.write("other.nubr", other);
        open();
        if (c.savedAs != nullptr) {
            type("Text9", c.savedAs);
            click("Command63");  // its own file, opened
        }
        type("Text1", "5");
        clickRow("List1", 0);
        click("Command1");
        click("Command54");
        ASSERT_TRUE(waitUntilKept());
        if (std::string(c.name) == "Open, Save that fails")
            fs::remove_all("sub");
        const bool open = std::string(c.button) == "Command63";
        if (open)
            type("Text9", "other");

        const QStringList asked = answering([&] { click(c.button); }, {{open ? "OpenQuestion" : "NewQuestion", [&](QMessageBox& box) {
                                                if (c.answer == QMessageBox::NoButton)
                                                    QTest::keyClick(&box, Qt::Key_Escape);
                                                else
                                                    press(box, c.answer);
                                            }}});
        EXPECT_EQ(asked, QStringList{open ? "OpenQuestion" : "NewQuestion"});
        if (c.replaced) {
            EXPECT_EQ(rows(), open ? QStringList{"0x4800  Return "} : QStringList{});
            // Saved or discarded, its copy is gone a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return kept().empty(); }, kWaitMilliseconds));
        } else {
            EXPECT_EQ(rows(), (QStringList{unsaved, "0x4900  End "}));
            EXPECT_EQ(shownTitle(), kCaption + "*");
            EXPECT_EQ(kept(), std::vector<std::string>{unsavedFile});
            EXPECT_EQ(text("Text9"), open ? "other" : c.savedAs);
        }
        if (c.written != nullptr) {
            EXPECT_EQ(readWholeFile("mine.nubr").value(), std::string(c.written) == "saved" ? unsavedFile : mine);
        }
        EXPECT_EQ(readWholeFile("other.nubr").value(), other);
        if (c.message != nullptr) {
            auto* box = m_form->findChild<QMessageBox*>(QString::fromLatin1(c.message));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
        }
        m_form.reset();
    }
}

TEST_F(KeepingWorkTest, TheOpenQuestionSaysWhereSaveGoes)
{
    m_folder.write("mine.nubr", "0x4A00  Nop \r\n");
    m_folder.write("other.nubr", "0x4800  Return \r\n");
    open();
    click("Command54");
    type("Text9", "other");
    bool saveOffered = false;
    QString said;
    const auto look = [&](QMessageBox& box) {
        saveOffered = box.button(QMessageBox::Save) != nullptr;
        said = box.informativeText();
        press(box, QMessageBox::Cancel);
    };
    // Never saved: the name box names the file to open, so no Save is offered.
    answering([&] { click("Command63"); }, {{"OpenQuestion", look}});
    EXPECT_FALSE(saveOffered);
    EXPECT_EQ(said, "The program was never saved. To keep it, choose Cancel, type a new name into the file name "
                    "box and click Save; Discard opens \"other.nubr\" without it.");
    // Saved once, it goes back into its own file.
    type("Text9", "mine");
    answering([&] { click("Command62"); }, {{"ReplaceQuestion", pressReplace}});
    click("Command64");
    type("Text9", "other");
    answering([&] { click("Command63"); }, {{"OpenQuestion", look}});
    EXPECT_TRUE(saveOffered);
    EXPECT_EQ(said, "Save them in \"mine.nubr\" before opening \"other.nubr\"?");
}

TEST_F(KeepingWorkTest, TheCopyHoldsTheProgramInTheWindowAndNoOther)
{
    // Restored after a crash, then Open, edits, an undo back across the Open, and Save.
    const std::vector<std::string> restored{"0x0102  A = 2\n\r", "0x4900  End "};
    const std::string restoredFile = "0x0102  A = 2\n\r\r\n0x4900  End \r\n";
    m_folder.write("other.nubr", "0x4800  Return \r\n");
    test::leaveCopy(m_folder.path(), {restored, "saved.nubr"});
    open();
    ASSERT_TRUE(restoreOffered());
    EXPECT_EQ(kept(), std::vector<std::string>{restoredFile});

    // Open asks first; Cancel keeps it as it is, in the window and in the copy.
    type("Text9", "other");
    const auto answeringOpen = [&](QMessageBox::StandardButton button) {
        return answering([&] { click("Command63"); },
                         {{"OpenQuestion", [button](QMessageBox& box) { press(box, button); }}});
    };
    EXPECT_EQ(answeringOpen(QMessageBox::Cancel), QStringList{"OpenQuestion"});
    EXPECT_EQ(rows(), (QStringList{"0x0102  A = 2", "0x4900  End "}));
    EXPECT_EQ(kept(), std::vector<std::string>{restoredFile});
    // Discard: it is no longer wanted, and neither is its copy.
    EXPECT_EQ(answeringOpen(QMessageBox::Discard), QStringList{"OpenQuestion"});
    EXPECT_EQ(rows(), QStringList{"0x4800  Return "});
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept().empty(); }, kWaitMilliseconds));
    activate();

    // An edit of the program opened starts a copy of that program.
    click("Command64");
    ASSERT_TRUE(waitUntilKept());
    EXPECT_EQ(kept(), std::vector<std::string>{"0x4800  Return \r\n0x4A00  Nop \r\n"});
    // Undone back across the Open: the copy follows the program in the window.
    key("List1", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), kCaption);
    QTest::qWait(2 * RecoveryKeeper::kDelayMilliseconds);
    EXPECT_TRUE(kept().empty());
    key("List1", Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rows(), (QStringList{"0x0102  A = 2", "0x4900  End "}));
    // (The "A = " line, read back, no longer ends in LF CR.)
    const std::string rekept = "0x0102  A = 2\r\n0x4900  End \r\n";
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept() == std::vector<std::string>{rekept}; }, kWaitMilliseconds));
    // Saved, it is kept in its file, and the copy goes.
    type("Text9", "restored");
    click("Command62");
    EXPECT_EQ(readWholeFile("restored.nubr").value(), rekept);
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept().empty(); }, kWaitMilliseconds));
    EXPECT_EQ(readWholeFile("other.nubr").value(), "0x4800  Return \r\n");
}

TEST_F(KeepingWorkTest, SaveAsksBeforeReplacingAFileThatIsNotTheProgramsOwn)
{
    const std::string before = "0x4800  Return \r\n";
    struct Case {
        const char* name;
        std::function<void()> setUp;  // leaves the name of the file Save would write in the box
        bool asked;
    };
    const Case cases[] = {
        {"a name chosen in the file list", [&] { clickRow("File1", 0); }, true},
        {"a name typed", [&] { type("Text9", "other"); }, true},
        {"the file opened", [&] {
             type("Text9", "other");
             click("Command63");
         }, false},
        {"the file saved to before", [&] {
             type("Text9", "new");
             click("Command62");  // no file of that name yet: nothing to ask
             click("Command64");
         }, false},
        {"the file opened, named otherwise", [&] {
             type("Text9", "other");
             click("Command63");
             type("Text9", "./other.nubr");
         }, false},
        {"the file opened before New", [&] {
             type("Text9", "other");
             click("Command63");
             click("Command61");
             click("Command64");
         }, true},
    };
    for (const Case& c : cases) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (replace ? ", Replace" : ", Cancel"));
            fs::remove("new.nubr");
            m_folder.write("other.nubr", before);
            open();
            c.setUp();
            click("Command54");
            const std::string program = programFileText(m_form->document().lines());
            const QString target = text("Text9");
            QString said;
            const QStringList asked =
                answering([&] { click("Command62"); }, {{"ReplaceQuestion", [&](QMessageBox& box) {
                                                             said = box.text();
                                                             if (replace)
                                                                 pressReplace(box);
                                                             else
                                                                 QTest::keyClick(&box, Qt::Key_Return);  // Cancel is the default
                                                         }}});
            EXPECT_EQ(asked, c.asked ? QStringList{"ReplaceQuestion"} : QStringList{});
            const fs::path file = m_form->document().filePath();
            const bool written = !c.asked || replace;
            EXPECT_EQ(readWholeFile(file).value(), written ? program : before);
            EXPECT_EQ(shownTitle(), written ? kCaption : kCaption + "*");
            if (c.asked) {
                EXPECT_EQ(said, "\"" + QString::fromStdString(file.string())
                                    + "\" is already there. Replace it with this program?");
            }
            m_form.reset();
            if (!c.asked)
                break;  // no question, no second answer
        }
    }
}

TEST_F(KeepingWorkTest, NewOnAnUnchangedEmptyProgramChangesNothing)
{
    open();
    const QString labels = text("Text5");
    click("Command61");
    key("List1", Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shownTitle(), kCaption);
    EXPECT_EQ(rows(), QStringList{QString()});
    EXPECT_EQ(text("Text5"), labels);
    EXPECT_FALSE(m_form->editor().canUndo());
    EXPECT_TRUE(closeAnswering([](QMessageBox& box) { press(box, QMessageBox::Discard); }));
    EXPECT_FALSE(m_asked);

    // An emptied program holds nothing to lose: no question either.
    open();
    click("Command54");
    type("Text9", "prog");
    click("Command62");
    click("Command61");
    EXPECT_EQ(shownTitle(), kCaption + "*");
    EXPECT_TRUE(closeAnswering([](QMessageBox& box) { press(box, QMessageBox::Discard); }));
    EXPECT_FALSE(m_asked);
}

TEST_F(KeepingWorkTest, ACopyWithoutItsNoteIsOfferedAndOneOfAnotherFolderIsLeft)
{
    const std::vector<std::string> lines{"0x0107  A = 7"};
    struct Case {
        const char* name;
        test::LeftCopy copy;
    };
    const Case cases[] = {
        {"no note", {lines, "", "", std::nullopt, true}},
        {"a garbled note", {lines, "", "", "\x01\x02 not a note"}},
        {"an empty note", {lines, "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::removeCopies();
        test::leaveCopy(m_folder.path(), c.copy);
        open();
        QMessageBox* shown = offer();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->informativeText().contains("its folder is unknown"))
            << shown->informativeText().toStdString();
        ASSERT_TRUE(restoreOffered());
        EXPECT_EQ(rows(), QStringList{"0x0107  A = 7"});
        EXPECT_EQ(text("Text9"), "Test1");
        m_form.reset();
    }

    // Discarded, it is gone.
    test::removeCopies();
    const fs::path left = test::leaveCopy(m_folder.path(), {lines, "", "", std::nullopt, true});
    open();
    ASSERT_NE(offer(), nullptr);
    press(*offer(), QMessageBox::Discard);
    EXPECT_FALSE(fs::exists(left));
    m_form.reset();

    // A note naming another folder: the copy is that folder's, here neither
    // offered nor deleted, even under this folder's name.
    TempDir other;
    test::removeCopies();
    const std::string note = fs::canonical(other.path()).string() + std::string(1, '\0') + "x";
    const fs::path others = test::leaveCopy(m_folder.path(), {lines, "", "", note});
    open();
    EXPECT_EQ(offer(), nullptr);
    EXPECT_TRUE(closeAnswering([](QMessageBox&) {}));
    EXPECT_TRUE(fs::exists(others));
    EXPECT_EQ(test::keptCopies(other.path()).size(), 1u);
}

TEST_F(KeepingWorkTest, AFileNameInLatin1IsListedOpenedAndSaved)
{
    const std::string latin1 = "caf\xE9.nubr";  // as an older file server writes "café.nubr"
    m_folder.write(latin1, "0x4900  End \r\n");
    open();
    const QString cafe = QStringLiteral("caf\u00E9.nubr");
    EXPECT_EQ(rows("File1"), QStringList{cafe});
    clickRow("File1", 0);
    EXPECT_EQ(text("Text9"), cafe);
    click("Command63");  // Open
    EXPECT_EQ(m_form->findChild<QMessageBox*>(QStringLiteral("FileProblem")), nullptr);
    EXPECT_EQ(rows(), QStringList{"0x4900  End "});

    click("Command64");
    click("Command62");  // Save, into the same file
    EXPECT_EQ(m_form->findChild<QMessageBox*>(QStringLiteral("FileProblem")), nullptr);
    EXPECT_EQ(readWholeFile(m_folder.path() / latin1).value(), "0x4900  End \r\n0x4A00  Nop \r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);  // and Nubric.ini

    // Typed without its ending, the name finds the same file.
    click("Command61");
    type("Text9", QStringLiteral("caf\u00E9"));
    key("Text9", Qt::Key_Return);
    EXPECT_EQ(rows(), (QStringList{"0x4900  End ", "0x4A00  Nop "}));
    EXPECT_EQ(rows("File1"), QStringList{cafe});
}

TEST_F(KeepingWorkTest, AFolderNamedInLatin1IsFollowedAndKept)
{
    // The working folder itself named in Latin-1, as on an older file server.
    const fs::path folder = m_folder.path() / "r\xE9p";
    fs::create_directory(folder);
    fs::current_path(folder);
    open();
    QTest::qWait(2 * DeferredStartUp::kFolderWatchDelayMilliseconds);  // the list follows the folder by now
    { std::ofstream(folder / "a.nubr") << "0x4900  End \r\n"; }
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows("File1") == QStringList{"a.nubr"}; }, kWaitMilliseconds));
    click("Command54");
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::keptPrograms(folder).size() == 1; }, kWaitMilliseconds));
    EXPECT_TRUE(closeAnswering([](QMessageBox& box) { press(box, QMessageBox::Discard); }));
    EXPECT_TRUE(test::keptPrograms(folder).empty());
}

TEST_F(KeepingWorkTest, OnlyChoosingAFileNamesIt)
{
    m_folder.write("a.nubr", "0x4A00  Nop \r\n");
    m_folder.write("b.nubr", "0x4800  Return \r\n");
    open();
    // The file list gets the focus first, as when the window is activated:
    // the name in the box stays, so Save does not write over the first program.
    auto* files = child<QListWidget>("File1");
    files->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(text("Text9"), "Test1");
    click("Command54");
    click("Command62");
    EXPECT_EQ(readWholeFile("a.nubr").value(), "0x4A00  Nop \r\n");
    EXPECT_TRUE(fs::exists("Test1.nubr"));

    // Choosing with the keys or a click takes the name.
    files->setCurrentRow(-1);
    key(files, Qt::Key_Down);
    EXPECT_EQ(text("Text9"), files->currentItem()->text());
    const int b = files->row(files->findItems(QStringLiteral("b.nubr"), Qt::MatchExactly).front());
    clickRow("File1", b);
    EXPECT_EQ(text("Text9"), "b.nubr");
    type("Text9", "other");
    clickRow("File1", b);
    EXPECT_EQ(text("Text9"), "b.nubr");
}
