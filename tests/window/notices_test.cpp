// What the window says where the user looks: the notice bar at its foot, and
// the mark on a jump whose label no line defines.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/downloadplan.h"
#include "editor/editor.h"
#include "files/programfile.h"
#include "session/boardsession.h"
#include "support/editing.h"
#include "support/pseudoterminal.h"
#include "window/growinglayout.h"
#include "window/controltable.h"
#include "window/mainwindow.h"
#include "window/noticebar.h"
#include "windowfixture.h"

using namespace nubric;
using nubric::test::PseudoTerminal;

namespace {

const std::string kIndent(14, ' ');

class NoticeTest : public test::WindowFixture {
protected:
    NoticeBar* bar() { return m_form->findChild<NoticeBar*>(QStringLiteral("Notice")); }
    bool noticeShown() { return bar()->isVisible(); }
    // As read, without the places it may break a line.
    QString noticeText() { return child<QLabel>("NoticeText")->text().remove(QChar(0x200B)); }

    QVariant rowData(int row, int role)
    {
        const QAbstractItemModel* model = child<QAbstractItemView>("List1")->model();
        return model->data(model->index(row, 0), role);
    }
    bool marked(int row) { return !rowData(row, Qt::DecorationRole).value<QIcon>().isNull(); }

    // Every control where the design puts it in a window of that size, and none under the bar.
    void expectControlsPlacedFor(QSize layoutSize)
    {
        for (const Control& control : controlTable()) {
            const std::string name(control.name);
            SCOPED_TRACE(name);
            QWidget* widget = child<QWidget>(name.c_str());
            EXPECT_EQ(widget->geometry(), geometryOf(control, layoutSize));
            if (noticeShown()) {
                EXPECT_FALSE(widget->geometry().intersects(bar()->geometry()));
            }
        }
    }
};

}  // namespace

TEST_F(NoticeTest, LabelLMakesAFreeNumberAndAJumpToALabelGoneIsShownAndWarnedOf)
{
    PseudoTerminal board;
    m_folder.write("Nubric.ini", board.slavePath() + "\r\n");
    m_folder.write("two.nubr", programFileText({kIndent + "L1:", "0x4A00  Nop ", kIndent + "L2:", "0x4A00  Nop ",
                                                "0x2001  Goto L2:", "0x2100  Gosub L1:"}));
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    type("Text9", "two");
    click("Command63");  // Open: the label box says 1
    ASSERT_EQ(child<QLineEdit>("Text5")->text(), " 1");

    // Label L passes over the 2 that a label line carries, and the jumps keep their targets.
    click("Command18");
    EXPECT_EQ(rows().at(6), QString::fromStdString(kIndent + "L3:"));
    EXPECT_EQ(child<QLineEdit>("Text5")->text(), "3");
    EXPECT_EQ(child<QLineEdit>("Text6")->text(), "3");
    EXPECT_EQ(rows().at(4), "0x2001  Goto L2:");
    EXPECT_FALSE(noticeShown());
    for (int row = 0; row < rows().size(); ++row)
        EXPECT_FALSE(marked(row)) << row;

    // Deleting label 2 takes its address with it: the jump goes to 0, as the
    // command line has it for the same file, and its row says so.
    clickRow("List1", 2);
    click("Command9");
    ASSERT_EQ(rows().at(3), "0x2000  Goto L2:");
    EXPECT_TRUE(marked(3));
    const QString words = "Line 4 jumps to L2:, which no line defines: it goes to address 0";
    // Resting on it shows the line whole and, after its code word, the same words.
    const QString hovered = rowData(3, Qt::ToolTipRole).toString();
    EXPECT_TRUE(hovered.startsWith("0x2000  Goto L2:\n")) << hovered.toStdString();
    EXPECT_TRUE(hovered.endsWith("\nJumps to L2:, which no line defines: it goes to address 0.")) << hovered.toStdString();
    EXPECT_EQ(rowData(3, Qt::AccessibleDescriptionRole), words);
    EXPECT_EQ(rowData(3, Qt::AccessibleTextRole), "0x2000  Goto L2: (" + words + ")");
    for (const int row : {0, 1, 2, 4, 5})
        EXPECT_FALSE(marked(row)) << row;

    // Run warns of it where the user looks, and sends what `nubric run` sends for the file.
    type("Text9", "saved");
    click("Command62");
    click("Command60");
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(bar()->level(), NoticeBar::Level::Warning);
    EXPECT_EQ(noticeText(), words + ".");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->session().sending(); }, 10000));
    const DownloadPlan plan =
        planDownload(Destination::Run, test::editorWith(readProgram("saved.nubr").value()));
    std::string expected = plan.command;
    for (const int code : plan.codeWords)
        expected += " " + std::to_string(code);
    EXPECT_EQ(board.readAll(), expected);
    EXPECT_EQ(expected, "p 4 " + std::to_string(0x4A00) + " " + std::to_string(0x4A00) + " 8192 8448");

    // Undone, the label is back, and so are the jump's address and its plain row.
    QTest::keyClick(m_form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rows().at(4), "0x2001  Goto L2:");
    EXPECT_FALSE(marked(4));
}

TEST_F(NoticeTest, ANumberReadOtherwiseThanItLooksIsSaidAndTheClickStoresWhatItAlwaysDid)
{
    openOnFakeBoard();
    struct Case {
        const char* box;
        const char* text;
        const char* button;
        const char* row;     // what the click stores, as ever
        const char* notice;  // null: none shown
    };
    const Case cases[] = {
        {"Text1", "1000", "Command1", "0x0108  A = 1000", "1000 is read as binary: 8"},
        {"Text2", "0255", "Command5", "0x0800  Pout = 0255",
         "0255 gives 0: four or more characters are read as binary, and 2 and 5 are not binary digits"},
        {"Text3", "300", "Command31", "0x102C  PWM1 = 300", "300 gives 44: only its low eight bits count (300 - 256)"},
        {"Text4", "0x1F", "Command12", "0x191F  Delay ms = 0x1F",
         "0x1F is read as hexadecimal of its last two characters, 1F: 31"},
        {"Text5", "1000", "Command17", "0x2000  Goto L1000:",
         "Goto L1000: goes to L0:, as a jump reads its label number from the last two characters before its \":\""},
        {"Text6", "5", "Command23", "0x2300  If A>B Goto L5:", nullptr},
        {"Text1", "200", "Command2", "0x02C8  B = 200", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + c.text);
        bar()->dismiss();
        type(c.box, c.text);
        click(c.button);
        EXPECT_EQ(rows().back(), c.row);
        if (c.notice == nullptr) {
            EXPECT_FALSE(noticeShown());
            continue;
        }
        ASSERT_TRUE(noticeShown());
        EXPECT_EQ(bar()->level(), NoticeBar::Level::Information);
        EXPECT_EQ(noticeText(), c.notice);
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(bar());
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(alert->text(QAccessible::Name), QStringLiteral("Information: ") + c.notice);
    }

    // A notice stays until the next one replaces it, and a click that needs none leaves it.
    type("Text1", "1000");
    click("Command1");
    type("Text1", "7");
    click("Command2");
    EXPECT_EQ(noticeText(), "1000 is read as binary: 8");
    type("Text1", "300");
    click("Command3");
    EXPECT_EQ(noticeText(), "300 gives 44: only its low eight bits count (300 - 256)");

    // Label L that makes nothing says why.
    type("Text5", "90");
    click("Command18");
    EXPECT_EQ(bar()->level(), NoticeBar::Level::Warning);
    EXPECT_TRUE(noticeText().startsWith("Label L made no label: label numbers end at 90")) << noticeText().toStdString();
}

TEST_F(NoticeTest, TheBarCoversNoControlAndTheWindowGivesItsHeightBack)
{
    openOnFakeBoard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    const QSize start = defaultWindowSize();
    ASSERT_EQ(m_form->size(), start);
    EXPECT_FALSE(noticeShown());
    expectControlsPlacedFor(start);

    // Shown, the window grows by the bar's height; the controls stay where they were.
    m_form->notice().showNotice(NoticeBar::Level::Error, "Something went wrong here");
    ASSERT_TRUE(noticeShown());
    const int room = bar()->room().height;
    EXPECT_GT(room, NoticeBar::kGap);
    EXPECT_EQ(m_form->size(), QSize(start.width(), start.height() + room));
    EXPECT_EQ(m_form->minimumHeight(), start.height() + room);
    expectControlsPlacedFor(start);
    const QRect terminal = child<QWidget>("Text8")->geometry();
    EXPECT_GT(bar()->geometry().top(), terminal.bottom());
    EXPECT_EQ(bar()->geometry().right(), terminal.right());
    EXPECT_TRUE(m_form->rect().contains(bar()->geometry()));

    // A longer text replaces it, and the window takes what the new one needs.
    m_form->notice().showNotice(NoticeBar::Level::Warning, QString(400, QChar('w')).replace(QChar('w'), "word "));
    EXPECT_GT(bar()->room().height, room);
    EXPECT_EQ(m_form->height(), start.height() + bar()->room().height);
    expectControlsPlacedFor(start);

    // Made larger by hand meanwhile, it keeps what the user gave it once the bar goes.
    m_form->resize(start.width() + 100, m_form->height() + 50);
    expectControlsPlacedFor(QSize(start.width() + 100, start.height() + 50));
    QTest::mouseClick(child<QToolButton>("NoticeClose"), Qt::LeftButton);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(m_form->size(), QSize(start.width() + 100, start.height() + 50));
    EXPECT_EQ(m_form->minimumSize(), start);
    m_form->resize(start);
    expectControlsPlacedFor(start);

    // A window that cannot grow gives the height from the terminal box, and gets it back.
    m_form->showFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->isFullScreen() && m_form->height() > start.height() + 100; }));
    const QSize full = m_form->size();
    const QRect wholeTerminal = child<QWidget>("Text8")->geometry();
    m_form->notice().showNotice(NoticeBar::Level::Information, "Told while full screen");
    EXPECT_EQ(m_form->size(), full);
    const QRect shorter = child<QWidget>("Text8")->geometry();
    EXPECT_EQ(shorter.height(), wholeTerminal.height() - bar()->room().height);
    EXPECT_EQ(shorter.topLeft(), wholeTerminal.topLeft());
    EXPECT_GT(bar()->geometry().top(), shorter.bottom());
    EXPECT_TRUE(m_form->rect().contains(bar()->geometry()));
    for (const Control& control : controlTable()) {
        if (control.growth != Growth::Terminal) {
            EXPECT_EQ(child<QWidget>(std::string(control.name).c_str())->geometry(), geometryOf(control, full));
        }
    }
    m_form->notice().dismiss();
    EXPECT_EQ(child<QWidget>("Text8")->geometry(), wholeTerminal);
    EXPECT_EQ(m_form->size(), full);
}
