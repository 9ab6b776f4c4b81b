/*
 * Tests the board log window, a table over a BoardLog with seconds, clock and line columns, opened
 * from the main window by Ctrl+L or the terminal's context menu. Entries reach the view through
 * BoardLogModel: tests on the main window wait for the event loop to bring them, while tests on a
 * stand-alone window over a small BoardLog push them at once with catchUp(). Between them the
 * tests cover find with next, previous and match counts, following the newest row against the
 * user's scrolling, dropping the oldest rows of a full log, copy and save, the status line, and
 * closing by key and following the zoom for both the log and plot windows.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "doubles/fedportfacts.h"
#include "doubles/recordingserialport.h"
#include "files/wholefile.h"
#include "port/portfacts.h"
#include "plot/plotwindow.h"
#include "session/boardsession.h"
#include "window/boardlogmodel.h"
#include "window/boardlogwindow.h"
#include "window/mainwindow.h"
#include "windowfixture.h"

using namespace nubric;

namespace {

// The board log window of a window whose terminal runs on a recording port.
class BoardLogWindowTest : public test::WindowFixture {
protected:
    // Passes FedPortFacts to the fixture's openOnFakeBoard.
    MainWindow& open()
    {
        return openOnFakeBoard(std::make_unique<FedPortFacts>());
    }

    // What a row shows, column by column.
    static QStringList row(const QTableView& view, int row)
    {
        // Collects the display text of every column of the row, in column order.
        QStringList cells;
        for (int column = 0; column < view.model()->columnCount(); ++column)
            cells << view.model()->index(row, column).data().toString();
        return cells;
    }

    // The row of the line shown, as a person reads it.
    static QString line(const QTableView& view, int row)
    {
        return view.model()->index(row, BoardLogModel::Line).data().toString();
    }

    static int currentRow(const BoardLogWindow& window)
    {
        // view() is only offered on a non-const window, hence the cast; with no current index the
        // row is -1.
        return const_cast<BoardLogWindow&>(window).view().currentIndex().row();
    }

    // Lines "from" to "from + count - 1".
    static void addLines(BoardLog& log, int count, int from = 0)
    {
        // Entry i is a printed line with the text of i at i * 0.1 seconds, so the text tells which
        // entry a row shows: addLines(log, 2, 3) adds "3" at 0.3 and "4" at 0.4.
        for (int i = from; i < from + count; ++i)
            log.append(LogEntry{LogKind::Printed, i * 0.1, QDateTime::currentDateTime(), std::to_string(i)});
    }
};

}  // namespace

TEST_F(BoardLogWindowTest, ShowsPrintedAndTypedLinesWithTheirTimesFromTheMenuAndTheKey)
{
    m_folder.write("Nubric.ini", "3\r\n");
    MainWindow& form = open();
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("5"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_port->sent() == " 5\r"; }, 10000)) << m_port->sent();
    // Two printed lines ended by carriage returns; with the connect event and the typed line, the
    // log then holds four entries.
    m_port->print("12\r34\r");
    // Waits on the session's log, not on the view, since the window is not open yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.session().log().size() == 4; }, 10000));

    // The key opens it in the active main window; the menu has it too.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Ctrl+L goes to the form, which is why the form is made active first.
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
    BoardLogWindow* window = form.boardLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    // Closed here so the menu entry below has to bring the same window back.
    window->close();
    QWidget* viewport = box->viewport();
    const QPoint at(20, 10);
    // A context menu request at (20, 10) in the terminal's viewport, with the matching global
    // position, raises the terminal's own menu.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
    QMenu* menu = form.findChild<QMenu*>(QStringLiteral("Text8Menu"));
    ASSERT_NE(menu, nullptr);
    QAction* logEntry = entry(menu, "BoardLogAction");
    ASSERT_NE(logEntry, nullptr);
    EXPECT_EQ(logEntry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // Clears the port's record so that actions() at the end holds only what happened after the log
    // window was reopened.
    m_port->clearRecord();
    logEntry->trigger();
    menu->close();
    EXPECT_EQ(form.boardLogWindow(), window) << "one window, brought back";
    EXPECT_TRUE(window->isVisible());

    const QTableView& view = window->view();
    ASSERT_EQ(view.model()->rowCount(), 4);
    // Events show with a "-- " prefix and typed lines with "> ", printed lines as they came.
    EXPECT_EQ(line(view, 0), "-- /dev/ttyS2: connected");
    EXPECT_EQ(line(view, 1), "> 5");
    EXPECT_EQ(line(view, 2), "12");
    EXPECT_EQ(line(view, 3), "34");
    // Seconds since the start with exactly three decimals, and a clock time HH:MM:SS with
    // milliseconds.
    const QRegularExpression seconds(QStringLiteral("^\\d+\\.\\d{3}$"));
    const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QStringList cells = row(view, i);
        EXPECT_TRUE(seconds.match(cells[BoardLogModel::Seconds]).hasMatch()) << cells.join('|').toStdString();
        EXPECT_TRUE(clock.match(cells[BoardLogModel::Clock]).hasMatch()) << cells.join('|').toStdString();
        // The whole clock time, date and zone, on hover.
        const QDateTime hovered = QDateTime::fromString(view.model()->index(i, BoardLogModel::Line).data(Qt::ToolTipRole).toString(), Qt::ISODateWithMs);
        EXPECT_EQ(hovered, form.session().log()[static_cast<std::size_t>(i)].clock);
    }
    // The status counts the lines and the capacity, the capacity with a thousands separator.
    EXPECT_EQ(window->statusText(), "4 lines (up to 100,000 kept)");
    EXPECT_EQ(child<QLabel>("LogStatus")->text(), window->statusText());

    // New lines come in while it is open.
    m_port->print("56\r");
    // The row arrives while the window is open, without any call from the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.model()->rowCount() == 5; }, 10000));
    EXPECT_EQ(line(view, 4), "56");
    EXPECT_EQ(m_port->actions(), std::vector<std::string>{}) << "the log window never touches the port";
}

TEST_F(BoardLogWindowTest, FindsWithNextAndPreviousCountsTheMatchesAndStopsFollowing)
{
    open();
    BoardLog& log = m_form->session().log();
    // Lines containing "12" are "120", "312" and "12", at rows 0, 2 and 4: three matches.
    for (const char* text : {"120", "7", "312", "8", "12"})
        log.append(LogEntry{LogKind::Printed, 1, QDateTime::currentDateTime(), text});
    m_form->openBoardLog();
    BoardLogWindow& window = *m_form->boardLogWindow();
    EXPECT_TRUE(window.following());

    QLineEdit* find = child<QLineEdit>("LogFind");
    find->setText(QStringLiteral("12"));
    EXPECT_EQ(child<QLabel>("LogMatches")->text(), "3 matches");
    struct Step {
        const char* button;
        int row;
    };
    // Next goes 0, 2, 4 and wraps from 4 to 0; Previous from 0 wraps to 4, then goes to 2.
    for (const Step step : {Step{"LogNext", 0}, Step{"LogNext", 2}, Step{"LogNext", 4}, Step{"LogNext", 0},
                            Step{"LogPrevious", 4}, Step{"LogPrevious", 2}}) {
        SCOPED_TRACE(std::string(step.button) + " to " + std::to_string(step.row));
        click(step.button);
        EXPECT_EQ(currentRow(window), step.row);
        EXPECT_TRUE(window.view().selectionModel()->isRowSelected(step.row, {}));
    }
    // Moving to a found row turns following off, so new lines do not scroll the match away.
    EXPECT_FALSE(window.following()) << "a line found stays in view";

    // Enter in the box finds the next; the count follows new lines and other texts.
    QTest::keyClick(find, Qt::Key_Return);
    // Previous left row 2 current, so Enter's next match is row 4.
    EXPECT_EQ(currentRow(window), 4);
    // A fifth "12" makes four matches; the count is updated as the line arrives, so the check
    // polls.
    log.append(LogEntry{LogKind::Typed, 2, QDateTime::currentDateTime(), "12"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.matchText() == "4 matches"; }, 10000)) << window.matchText().toStdString();
    find->setText(QStringLiteral("9"));
    // Zero reads "no match", one "1 match", and an empty find box an empty count.
    EXPECT_EQ(window.matchText(), "no match");
    find->setText(QStringLiteral("31"));
    EXPECT_EQ(window.matchText(), "1 match");
    find->clear();
    EXPECT_EQ(window.matchText(), "");
}

TEST_F(BoardLogWindowTest, FollowsTheNewestLineUntilAScrollUpAndAgainFromTheBottom)
{
    open();
    BoardLog& log = m_form->session().log();
    m_form->openBoardLog();
    BoardLogWindow& window = *m_form->boardLogWindow();
    QScrollBar* bar = window.view().verticalScrollBar();
    // 500 rows overflow the viewport so the scroll bar has a range; following keeps it at its
    // maximum.
    addLines(log, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.view().model()->rowCount() == 500; }, 10000));
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // A page up by the user turns following off.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_FALSE(window.following());
    const int kept = bar->value();
    addLines(log, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.view().model()->rowCount() == 600; }, 10000));
    // The 100 new rows go below, so the bar stays at the value the user left it at.
    EXPECT_EQ(bar->value(), kept) << "paused where the user scrolled to";

    // Reaching the bottom again turns following back on.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(window.following());
    addLines(log, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.view().model()->rowCount() == 700; }, 10000));
    EXPECT_EQ(bar->value(), bar->maximum());
    // The Follow checkbox turns it off directly.
    child<QCheckBox>("LogFollow")->setChecked(false);
    EXPECT_FALSE(window.following());
}

TEST_F(BoardLogWindowTest, AFullLogDropsTheOldestRowsAndSaysSoAsThePlotDoes)
{
    // A log of capacity 3 with a window of its own; catchUp() brings the model level with the log
    // at once, with no event loop needed.
    BoardLog log(3);
    BoardLogWindow window(log);
    window.show();
    addLines(log, 3);
    window.model().catchUp();
    ASSERT_EQ(window.view().model()->rowCount(), 3);
    // Two more before the view hears of it: the rows it knows still show their own lines.
    addLines(log, 2, 3);
    EXPECT_EQ(line(window.view(), 0), "") << "its line went";
    EXPECT_EQ(line(window.view(), 2), "2");
    window.model().catchUp();
    ASSERT_EQ(window.view().model()->rowCount(), 3);
    // More than fit at once.
    addLines(log, 4, 5);
    window.model().catchUp();
    ASSERT_EQ(window.view().model()->rowCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(line(window.view(), i), QString::number(i + 6));
    EXPECT_EQ(window.statusText(), "showing the last 3 lines (6 older ones dropped)");

    // Clear empties the log itself, and the status goes back to a count and a capacity.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("LogClear")), Qt::LeftButton);
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(window.view().model()->rowCount(), 0);
    EXPECT_EQ(window.statusText(), "0 lines (up to 3 kept)");
}

TEST_F(BoardLogWindowTest, CopiesAndSavesTheLinesAsTheLogSavesThem)
{
    open();
    BoardLog& log = m_form->session().log();
    log.append(LogEntry{LogKind::Printed, 0.25, QDateTime::currentDateTime(), "12"});
    log.append(LogEntry{LogKind::Typed, 1.5, QDateTime::currentDateTime(), "5"});
    log.append(LogEntry{LogKind::Event, 2.125, QDateTime::currentDateTime(), "gone"});
    m_form->openBoardLog();
    BoardLogWindow& window = *m_form->boardLogWindow();

    const std::filesystem::path saved = m_folder.path() / "board log.txt";
    // saveTo reports success, and the file holds exactly the log's own saved text.
    ASSERT_TRUE(window.saveTo(QString::fromStdString(saved.string())));
    EXPECT_EQ(readWholeFile(saved).value(), log.savedText());

    // Nothing selected: Copy is off, and Ctrl+C leaves the clipboard as it
    // was (every line of a full log is what Save as text is for).
    QPushButton* copy = child<QPushButton>("LogCopy");
    QApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_FALSE(copy->isEnabled());
    window.view().setFocus();
    QTest::keyClick(&window.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    // Else the rows selected, in order.
    window.view().selectRow(2);
    EXPECT_TRUE(copy->isEnabled());
    window.view().selectionModel()->select(window.view().model()->index(0, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.view().setFocus();
    QTest::keyClick(&window.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              BoardLog::savedLine(log[0]) + "\n" + BoardLog::savedLine(log[2]) + "\n");
    window.view().clearSelection();
    EXPECT_FALSE(copy->isEnabled());

    // A file that cannot be written is said, and nothing else changes.
    EXPECT_FALSE(window.saveTo(QString::fromStdString((m_folder.path() / "missing" / "log.txt").string())));
    const auto* problem = window.findChild<QWidget*>(QStringLiteral("BoardLogProblem"));
    ASSERT_NE(problem, nullptr);
    // Modal to its window, it would hold up the main window too.
    EXPECT_EQ(problem->windowModality(), Qt::NonModal);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(BoardLogWindowTest, AFullLogKeepsTheLineBeingReadInViewWhileOlderOnesLeave)
{
    // Both scroll modes are run, as keeping a row in place works differently by rows and by
    // pixels.
    for (const auto mode : {QAbstractItemView::ScrollPerItem, QAbstractItemView::ScrollPerPixel}) {
        SCOPED_TRACE(mode == QAbstractItemView::ScrollPerItem ? "by rows" : "by pixels");
        BoardLog log(200);
        BoardLogWindow window(log);
        QTableView& view = window.view();
        view.setVerticalScrollMode(mode);
        window.resize(640, 480);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        addLines(log, 200);
        window.model().catchUp();
        // Following is turned off first, or the view would jump to the newest line.
        window.setFollowing(false);
        view.scrollTo(view.model()->index(100, 0), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        ASSERT_EQ(line(view, view.rowAt(0)), "100");

        // Thirty lines come, thirty older ones leave: line 100 stays where it is read.
        for (int batch = 0; batch < 3; ++batch) {
            addLines(log, 10, 200 + 10 * batch);
            window.model().catchUp();
            QCoreApplication::processEvents();
            EXPECT_EQ(line(view, view.rowAt(0)), "100") << "after " << 10 * (batch + 1) << " lines";
        }
        EXPECT_FALSE(window.statusText().contains("left")) << window.statusText().toStdString();

        // Once line 100 itself has left, the view says so.
        addLines(log, 100, 230);
        window.model().catchUp();
        QCoreApplication::processEvents();
        EXPECT_EQ(line(view, view.rowAt(0)), "130");
        EXPECT_EQ(window.statusText(), "showing the last 200 lines (130 older ones dropped): the line you were "
                                       "reading has left, as older lines do to make room");
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("LogStatus"))->text(), window.statusText());
        // Following again, the note goes.
        window.setFollowing(true);
        EXPECT_EQ(window.statusText(), "showing the last 200 lines (130 older ones dropped)");
        window.close();
    }
}

TEST_F(BoardLogWindowTest, ALongStatusIsCutShortInsteadOfWideningTheWindow)
{
    BoardLog log(3);
    BoardLogWindow window(log);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window is set to its narrowest, so a status that widened it would show as a change of
    // width.
    window.resize(window.minimumSizeHint().width(), 300);
    QCoreApplication::processEvents();
    const int width = window.width();
    // 123,456 lines into a capacity of 3 leave 123,453 dropped, a status too long for that width.
    addLines(log, 123'456);
    window.model().catchUp();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), width);
    EXPECT_LE(window.minimumSizeHint().width(), width);
    // The whole text stays the label's, for a screen reader, and its tooltip.
    auto* status = window.findChild<QLabel*>(QStringLiteral("LogStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "showing the last 3 lines (123,453 older ones dropped)");
    // The tooltip shows the whole status the label may not have room for.
    EXPECT_EQ(status->toolTip(), status->text());
}

// Windows of their own close from the keyboard as dialogs do, follow the main
// window's zoom, and are heard by screen readers as windows, as the main window is.
TEST_F(BoardLogWindowTest, ThePlotAndTheLogCloseWithEscapeOrCtrlWFollowTheZoomAndAreWindows)
{
    MainWindow& form = open();
    // The zoom is set before the windows open, so they must start at 150%; the font size may be
    // one pixel off for rounding.
    form.zoom().setPercent(150);
    form.openBoardLog();
    form.openPlot();
    // A control inside each window takes the keys: the find box of the log and the Pause button of
    // the plot.
    const std::pair<QWidget*, QWidget*> windows[] = {
        {form.boardLogWindow(), form.boardLogWindow()->findChild<QLineEdit*>()},
        {form.plotWindow(), form.plotWindow()->findChild<QPushButton*>(QStringLiteral("Pause"))},
    };
    for (const auto& [window, inside] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        ASSERT_NE(inside, nullptr);
        EXPECT_NEAR(QFontInfo(inside->font()).pixelSize(), 1.5 * QFontInfo(QApplication::font()).pixelSize(), 1);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window);
        EXPECT_EQ(read->role(), QAccessible::Window);
        EXPECT_EQ(read->text(QAccessible::Name), window->windowTitle());
        // Each window is shown and made active again before each key, so Escape and Ctrl+W are
        // each tried on an open window.
        for (const QKeyCombination keys :
             {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
            window->show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QTest::keyClick(inside, keys.key(), keys.keyboardModifiers());
            EXPECT_FALSE(window->isVisible());
        }
    }
    // They follow a change of zoom, back to the application's own font.
    form.zoom().normal();
    EXPECT_EQ(form.boardLogWindow()->font(), QApplication::font());
    EXPECT_EQ(form.plotWindow()->font(), QApplication::font());
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&form);
    EXPECT_EQ(main->role(), QAccessible::Window);
    // The accessible name is the title without Qt's "[*]" modified-state placeholder.
    EXPECT_EQ(main->text(QAccessible::Name), form.windowTitle().remove(QStringLiteral("[*]")));
}
