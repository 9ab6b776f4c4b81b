/*
 * Checks that the main window opens at 774x446 with every control at a recorded place, that extra
 * room goes only to File1, List1 and Text8, and that it cannot shrink below that size. It also
 * checks that window geometry and zoom are stored in the user's settings and never in the working
 * folder. Zoom steps must scale every cell, the font and the logo, and stop where the screen runs
 * out. The fixture's geometries() snapshot of visible direct children is compared with
 * kDefaultGeometries, scaled through zoomed() where a zoom applies.
 */
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "window/growinglayout.h"
#include "window/mainwindow.h"
#include "window/noticebar.h"
#include "window/windowgeometry.h"
#include "windowfixture.h"

using namespace nubric;

namespace {

// Where every control of the window sat at its one fixed size, as recorded
// before the window could grow. Scripts and people click at these places.
const std::map<std::string, QRect> kDefaultGeometries = {
    {"Picture1", QRect(8, 8, 129, 121)},
    {"File1", QRect(8, 144, 129, 292)},
    {"List1", QRect(144, 8, 137, 394)},
    {"Command61", QRect(144, 416, 41, 17)},
    {"Command9", QRect(192, 416, 41, 17)},
    {"Command10", QRect(240, 416, 41, 17)},
    {"Command1", QRect(296, 24, 81, 17)},
    {"Command2", QRect(392, 24, 81, 17)},
    {"Command3", QRect(488, 24, 81, 17)},
    {"Command4", QRect(584, 24, 81, 17)},
    {"Command5", QRect(296, 48, 81, 17)},
    {"Command6", QRect(392, 48, 81, 17)},
    {"Command7", QRect(488, 48, 81, 17)},
    {"Command8", QRect(584, 48, 81, 17)},
    {"Command31", QRect(296, 72, 81, 17)},
    {"Command30", QRect(392, 72, 81, 17)},
    {"Command29", QRect(488, 72, 81, 17)},
    {"Command28", QRect(584, 72, 81, 17)},
    {"Command11", QRect(296, 96, 81, 17)},
    {"Command12", QRect(392, 96, 81, 17)},
    {"Command13", QRect(488, 96, 81, 17)},
    {"Command14", QRect(584, 96, 81, 17)},
    {"Command17", QRect(392, 120, 81, 17)},
    {"Command16", QRect(488, 120, 81, 17)},
    {"Command15", QRect(584, 120, 81, 17)},
    {"Command23", QRect(296, 144, 81, 17)},
    {"Command22", QRect(392, 144, 81, 17)},
    {"Command21", QRect(488, 144, 81, 17)},
    {"Command20", QRect(584, 144, 81, 17)},
    {"Command27", QRect(296, 168, 81, 17)},
    {"Command26", QRect(392, 168, 81, 17)},
    {"Command25", QRect(488, 168, 81, 17)},
    {"Command24", QRect(584, 168, 81, 17)},
    {"Command32", QRect(680, 168, 81, 17)},
    {"Command33", QRect(296, 192, 81, 17)},
    {"Command34", QRect(392, 192, 81, 17)},
    {"Command35", QRect(488, 192, 81, 17)},
    {"Command36", QRect(584, 192, 81, 17)},
    {"Command19", QRect(680, 192, 81, 17)},
    {"Command38", QRect(296, 216, 81, 17)},
    {"Command39", QRect(392, 216, 81, 17)},
    {"Command40", QRect(488, 216, 81, 17)},
    {"Command41", QRect(584, 216, 81, 17)},
    {"Command37", QRect(680, 216, 81, 17)},
    {"Command43", QRect(296, 240, 81, 17)},
    {"Command44", QRect(392, 240, 81, 17)},
    {"Command45", QRect(488, 240, 81, 17)},
    {"Command46", QRect(584, 240, 81, 17)},
    {"Command42", QRect(680, 240, 81, 17)},
    {"Command48", QRect(296, 264, 81, 17)},
    {"Command49", QRect(392, 264, 81, 17)},
    {"Command50", QRect(488, 264, 81, 17)},
    {"Command51", QRect(584, 264, 81, 17)},
    {"Command47", QRect(680, 264, 81, 17)},
    {"Command58", QRect(296, 288, 81, 17)},
    {"Command57", QRect(392, 288, 81, 17)},
    {"Command56", QRect(488, 288, 81, 17)},
    {"Command52", QRect(584, 288, 81, 17)},
    {"Command59", QRect(680, 288, 81, 17)},
    {"Command53", QRect(296, 312, 81, 17)},
    {"Command54", QRect(392, 312, 81, 17)},
    {"Command64", QRect(488, 312, 81, 17)},
    {"Command18", QRect(296, 120, 81, 17)},
    {"Command55", QRect(584, 312, 81, 17)},
    {"Text1", QRect(696, 24, 57, 19)},
    {"Text2", QRect(696, 48, 57, 19)},
    {"Text3", QRect(696, 72, 57, 19)},
    {"Text4", QRect(696, 96, 57, 19)},
    {"Text5", QRect(696, 120, 57, 19)},
    {"Text6", QRect(696, 144, 57, 19)},
    {"Text7", QRect(680, 312, 81, 19)},
    {"Text9", QRect(296, 352, 89, 19)},
    {"Command63", QRect(392, 352, 81, 17)},
    {"Command60", QRect(488, 352, 81, 17)},
    {"Command62", QRect(584, 352, 89, 17)},
    {"Command65", QRect(688, 352, 73, 17)},
    {"Text8", QRect(296, 384, 465, 49)},
};

// The controls that take the room a larger window gives.
bool grows(const std::string& name)
{
    // Only these three names may change size; the resize test requires every other control to keep
    // its recorded width and height.
    return name == "File1" || name == "List1" || name == "Text8";
}

class GrowingWindowTest : public test::WindowFixture {
protected:
    MainWindow& open()
    {
        return openOnFakeBoard();
    }

    // Keys each rectangle by object name. Since the result is compared whole with
    // kDefaultGeometries, any extra visible child or any missing control makes the comparison
    // fail.
    std::map<std::string, QRect> geometries() const
    {
        std::map<std::string, QRect> placed;
        for (const QWidget* widget : m_form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Top-level widgets such as menus and the help window are skipped, and so are hidden
            // children, so only what sits visibly in the client area is recorded.
            if (!widget->isWindow() && widget->isVisible())
                placed[widget->objectName().toStdString()] = widget->geometry();
        }
        return placed;
    }
};

}  // namespace

TEST_F(GrowingWindowTest, AtTheDefaultSizeEveryControlSitsWhereItAlways)
{
    MainWindow& form = open();
    // The opening size is also the minimum, so the recorded places are the only layout the window
    // can have at its smallest.
    EXPECT_EQ(form.size(), QSize(774, 446));
    EXPECT_EQ(form.minimumSize(), QSize(774, 446));
    EXPECT_EQ(geometries(), kDefaultGeometries);

    // Grown and back, nothing has moved.
    form.resize(1300, 900);
    // Growing first and then returning proves the layout depends only on the current size, not on
    // the sizes it passed through.
    form.resize(774, 446);
    EXPECT_EQ(geometries(), kDefaultGeometries);
}

TEST_F(GrowingWindowTest, ALargerWindowGivesItsRoomToTheListsAndTheTerminal)
{
    MainWindow& form = open();
    // Sizes include one pixel larger in both directions, width only (2000x446), height only
    // (774x1000), and a small odd growth.
    const QSize sizes[] = {{775, 447}, {1200, 800}, {1920, 1080}, {2000, 446}, {774, 1000}, {777, 449}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        form.resize(size);
        ASSERT_EQ(form.size(), size);
        const int wider = size.width() - 774;
        const int taller = size.height() - 446;
        const std::map<std::string, QRect> placed = geometries();
        // An equal count shows that no control appeared or vanished at a larger size.
        ASSERT_EQ(placed.size(), kDefaultGeometries.size());
        for (const auto& [name, rect] : placed) {
            SCOPED_TRACE(name);
            const QRect before = kDefaultGeometries.at(name);
            EXPECT_TRUE(form.rect().contains(rect)) << "outside the window";
            if (!grows(name)) {
                EXPECT_EQ(rect.size(), before.size()) << "a button or box changed its size";
            }
            for (const auto& [otherName, other] : placed) {
                if (otherName != name) {
                    EXPECT_FALSE(rect.intersects(other)) << "overlaps " << otherName;
                }
            }
        }
        // The grid and the file row move as one, keeping their order.
        const QPoint shift = placed.at("Command1").topLeft() - kDefaultGeometries.at("Command1").topLeft();
        for (const char* name : {"Text1", "Command59", "Text7", "Text9", "Command65", "Command42"})
            EXPECT_EQ(placed.at(name).topLeft() - kDefaultGeometries.at(name).topLeft(), shift) << name;
        // All the extra room goes to the lists and the terminal.
        const int listsWider = placed.at("File1").width() - kDefaultGeometries.at("File1").width()
                               + placed.at("List1").width() - kDefaultGeometries.at("List1").width();
        // Only the sum of the two lists' extra widths is fixed; how the width is split between
        // File1 and List1 is left open.
        EXPECT_EQ(listsWider, wider);
        for (const char* name : {"File1", "List1", "Text8"})
            EXPECT_EQ(placed.at(name).height() - kDefaultGeometries.at(name).height(), taller) << name;
        // QRect::bottom() is top + height - 1, so 445 is the last row of the 446-high design.
        // Text8's design bottom is 384 + 49 - 1 = 432, a gap of 13, so at height 800 its bottom
        // must be 799 - 13 = 786.
        EXPECT_EQ(placed.at("Text8").bottom(), form.rect().bottom() - (445 - kDefaultGeometries.at("Text8").bottom()));
        // Command65's design right is 688 + 73 - 1 = 760, leaving 13 to the right edge at 773. At
        // width 1200 it must end at 1186, pinning the grid to the right edge.
        EXPECT_EQ(placed.at("Command65").right(), form.rect().right() - (773 - kDefaultGeometries.at("Command65").right()));
    }
}

TEST_F(GrowingWindowTest, ItCannotBeMadeSmallerThanItOpens)
{
    MainWindow& form = open();
    for (const QSize size : {QSize(500, 300), QSize(773, 446), QSize(774, 445), QSize(0, 0)}) {
        form.resize(size);
        // expandedTo takes the larger of each dimension, so 500x300, 773x446 and 774x445 all end
        // up at 774x446.
        EXPECT_EQ(form.size(), size.expandedTo(QSize(774, 446)));
    }
    EXPECT_EQ(geometryAt("Text8", QSize(100, 100)), geometryAt("Text8", QSize(774, 446)));
}

TEST_F(GrowingWindowTest, SizeAndPlaceAreKeptForTheUserNotInTheWorkingFolder)
{
    MainWindow& first = open();
    first.resize(1000, 700);
    first.move(40, 50);
    const QRect kept = first.geometry();
    ASSERT_TRUE(first.close());

    // The stored geometry must land in a nubric/nubric.conf file under the fixture's user settings
    // directory.
    const QString settings = QString::fromStdString((m_userSettings.path() / "nubric" / "nubric.conf").string());
    EXPECT_TRUE(QFileInfo::exists(settings)) << settings.toStdString();
    // Opening, resizing and closing must leave the working folder untouched.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.path())) << "something was written in the working folder";

    MainWindow& second = open();
    // The geometry is restored on a hidden window and only then shown.
    second.hide();
    restoreWindowGeometry(second);
    second.show();
    EXPECT_EQ(second.geometry(), kept);
    // Text8 takes all of the extra height. At 700 high it is 49 + (700 - 446) = 303 tall.
    EXPECT_EQ(child<QWidget>("Text8")->height(), kDefaultGeometries.at("Text8").height() + 700 - 446);

    // A record that cannot be read leaves the window at its size.
    ASSERT_TRUE(second.close());
    // Writes bytes under the same key that restore reads, so the restore has to cope with a record
    // it cannot decode.
    QSettings(QSettings::UserScope, "nubric", "nubric").setValue("window/geometry", QByteArray("garbage"));
    MainWindow& third = open();
    restoreWindowGeometry(third);
    EXPECT_EQ(third.size(), QSize(774, 446));

    // The height a notice took is not kept: the next start has no notice.
    third.notice().showNotice(NoticeBar::Level::Information, QStringLiteral("1000 is read as binary: 8"));
    // The notice adds its own height to the window, above the 446 of the design.
    ASSERT_GT(third.height(), 446);
    ASSERT_TRUE(third.close());
    MainWindow& fourth = open();
    fourth.hide();
    restoreWindowGeometry(fourth);
    // After closing with a notice shown, the next start is back at 774x446, so the notice's extra
    // height was not stored.
    EXPECT_EQ(fourth.size(), QSize(774, 446));
}

namespace {

// A design rectangle at a zoom: its edges scaled, so that cells that meet still meet.
QRect zoomed(const QRect& design, int percent)
{
    // Each edge is rounded from its own position rather than from a rounded width, so cells that
    // share an edge still share it. At 125 %, Command1 spans 296 to 377, which scales to 370 and
    // 471.25, giving a rectangle from 370 to 470 that is 101 wide.
    const auto edge = [percent](int pixels) { return qRound(pixels * percent / 100.0); };
    return QRect(QPoint(edge(design.left()), edge(design.top())),
                 QPoint(edge(design.left() + design.width()) - 1, edge(design.top() + design.height()) - 1));
}

// Pressed in the active window, as a person presses it.
void pressZoomKey(QWidget& window, Qt::Key key)
{
    // Shortcuts reach the window only once it is active, so the key is sent only after activation
    // is confirmed.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, key, Qt::ControlModifier);
}

}  // namespace

// Ctrl+Plus and Ctrl+Minus go through 100, 125, 150, 175, 200, 250 and 300 %:
// every cell, the window's size, the font and the logo grow together, and
// Ctrl+0 gives back the design exactly.
TEST_F(GrowingWindowTest, TheZoomScalesTheWholeWindowAndCtrl0GivesBackTheDesign)
{
    MainWindow& form = open();
    const auto expectAt = [&](int percent) {
        SCOPED_TRACE(percent);
        EXPECT_EQ(form.zoom().percent(), percent);
        // At 125 % this is 967.5 by 557.5, which qRound makes 968x558, the same minimum expected
        // when a window reopens at 125 %.
        const QSize smallest = zoomed(QRect(0, 0, 774, 446), percent).size();
        EXPECT_EQ(form.minimumSize(), smallest);
        EXPECT_EQ(form.size(), smallest);
        std::map<std::string, QRect> expected;
        for (const auto& [name, rect] : kDefaultGeometries)
            expected[name] = zoomed(rect, percent);
        EXPECT_EQ(geometries(), expected);
        // The design font is 11 pixels; at 125 % this gives qRound(13.75) = 14.
        EXPECT_EQ(form.font().pixelSize(), qRound(11 * percent / 100.0));
        // Every caption still fits its button, at every step.
        for (QPushButton* button : form.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            // Compares the text's advance with the contents rectangle the style leaves inside the
            // button's frame and padding, not with the button's whole width.
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room.width())
                << button->objectName().toStdString();
        }
        const QLabel* logo = child<QLabel>("Picture1");
        // The logo is redrawn at the zoomed size, so its pixmap exactly fills the label's contents
        // area.
        EXPECT_EQ(logo->pixmap().deviceIndependentSize().toSize(), logo->contentsRect().size());
    };
    expectAt(100);
    // 300 appears twice: a further Ctrl+Plus at 300 % keeps 300 %.
    for (const int percent : {125, 150, 175, 200, 250, 300, 300}) {
        pressZoomKey(form, Qt::Key_Plus);
        expectAt(percent);
    }
    for (const int percent : {250, 200}) {
        pressZoomKey(form, Qt::Key_Minus);
        expectAt(percent);
    }
    // Ctrl+= also zooms in, here from 200 % to 250 %.
    pressZoomKey(form, Qt::Key_Equal);  // Ctrl+= where + takes Shift
    expectAt(250);
    pressZoomKey(form, Qt::Key_0);
    expectAt(100);
    // After Ctrl+0 every control is back at its exact recorded rectangle, with no rounding left
    // over from the steps taken.
    EXPECT_EQ(geometries(), kDefaultGeometries);
    pressZoomKey(form, Qt::Key_Minus);
    // Ctrl+Minus at 100 % stays at 100 %.
    expectAt(100);

    // Room given to the window grows with it, and comes back as it was.
    form.resize(900, 600);
    pressZoomKey(form, Qt::Key_Plus);
    pressZoomKey(form, Qt::Key_Plus);
    // At 900x600 the window has 126x154 beyond the design, and that extra room scales too. At 150
    // %, 1161 + 189 by 669 + 231 gives 1350x900.
    EXPECT_EQ(form.size(), QSize(qRound(774 * 1.5) + qRound(126 * 1.5), qRound(446 * 1.5) + qRound(154 * 1.5)));
    pressZoomKey(form, Qt::Key_0);
    // Ctrl+0 gives back the exact size the user chose, not the design size.
    EXPECT_EQ(form.size(), QSize(900, 600));
}

TEST_F(GrowingWindowTest, TheZoomIsKeptForTheUserAndTheTerminalMenuOffersIt)
{
    MainWindow& first = open();
    // Opens the terminal's context menu through its signal, finds the menu by the name Text8Menu,
    // and returns it together with the action of the given object name, which is null if no action
    // has that name.
    const auto menuEntry = [&](const char* name) {
        QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
        emit box->customContextMenuRequested(box->rect().center());
        auto* menu = m_form->findChild<QMenu*>(QStringLiteral("Text8Menu"));
        EXPECT_NE(menu, nullptr);
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(name))
                entry = action;
        EXPECT_NE(entry, nullptr) << name;
        return std::pair{menu, entry};
    };
    auto [menu, zoomIn] = menuEntry("ZoomInAction");
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_TRUE(zoomIn->isEnabled());
    EXPECT_TRUE(zoomIn->isShortcutVisibleInContextMenu());
    zoomIn->trigger();
    menu->close();
    // Flushing deferred deletes destroys the closed menu, so the next findChild finds the newly
    // opened menu and not the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first.zoom().percent(), 125);
    ASSERT_TRUE(first.close());

    // The next window opens at the zoom kept, the user's, not the working folder's.
    MainWindow& second = open();
    EXPECT_EQ(second.zoom().percent(), 125);
    // 968x558 is the 125 % size of the design, as computed by zoomed().
    EXPECT_EQ(second.minimumSize(), QSize(968, 558));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.path()));
    // From 125 %, five steps reach 300 % and the sixth stays there.
    for (int i = 0; i < 6; ++i)
        second.zoom().zoomIn();
    auto [atTop, zoomInAtTop] = menuEntry("ZoomInAction");
    ASSERT_NE(zoomInAtTop, nullptr);
    EXPECT_FALSE(zoomInAtTop->isEnabled()) << "300 % is as large as it goes";
    atTop->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto [normalMenu, normal] = menuEntry("NormalSizeAction");
    ASSERT_NE(normal, nullptr);
    normal->trigger();
    normalMenu->close();
    EXPECT_EQ(second.zoom().percent(), 100);
    // Normal size is greyed once the zoom is already at 100 %.
    EXPECT_FALSE(normal->isEnabled());
}

// A notice shown takes the room its text needs at the new size, and covers no control.
TEST_F(GrowingWindowTest, ANoticeShownFollowsTheZoom)
{
    MainWindow& form = open();
    form.notice().showNotice(NoticeBar::Level::Information, QStringLiteral("1000 is read as binary: 8"));
    // The notice's height at 100 %, used as the reference after zooming.
    const int before = form.notice().room().height;
    pressZoomKey(form, Qt::Key_Plus);
    pressZoomKey(form, Qt::Key_Plus);
    pressZoomKey(form, Qt::Key_Plus);
    pressZoomKey(form, Qt::Key_Plus);  // 200 %
    ASSERT_TRUE(form.notice().isShown());
    // At 200 % the notice needs more than one and a half times its first height.
    EXPECT_GT(form.notice().room().height, before * 3 / 2);
    // 1548x892 is the design at exactly twice its size; the notice's height is added below.
    EXPECT_EQ(form.size(), QSize(1548, 892 + form.notice().room().height));
    for (const auto& [name, rect] : kDefaultGeometries)
        EXPECT_FALSE(child<QWidget>(name.c_str())->geometry().intersects(form.notice().geometry())) << name;
    form.notice().dismiss();
    // Dismissing the notice gives back exactly the height it took.
    EXPECT_EQ(form.size(), QSize(1548, 892));
}

// A window zoomed wider or taller than the screen could not be made smaller
// again: the zoom goes as far as the screen has room for, its title bar
// included, and never below 100 %.
TEST(ZoomFitting, TheLargestZoomIsTheLargestStepWhoseWindowFitsTheScreen)
{
    // A step fits only if the scaled design plus the title bar fits. 175 % is qRound(780.5) = 781
    // tall, already over 768, and 250 % is qRound(1935) = 1935 wide, over 1920. At 300 %,
    // 2322x1338 fits 2560x1600.
    const std::pair<QSize, int> cases[] = {
        {QSize(640, 480), 100},    // smaller than the design: the design all the same
        {QSize(800, 600), 100},    // 125 % is 968 wide
        {QSize(1366, 768), 150},   // 175 % is 781 tall, and the title bar too
        {QSize(1920, 1080), 200},  // 250 % is 1935 wide
        {QSize(2560, 1600), 300},
    };
    for (const auto& [screen, largest] : cases)
        EXPECT_EQ(largestZoomFitting(screen), largest) << screen.width() << "x" << screen.height();
}

TEST_F(GrowingWindowTest, TheZoomStopsWhereTheWindowWouldNoLongerFitTheScreen)
{
    MainWindow& form = open();
    auto* zoomIn = form.findChild<QAction*>(QStringLiteral("ZoomInAction"));
    ASSERT_NE(zoomIn, nullptr);
    // The stored choice is 300 %, but setLargest(150) then lowers the current zoom to the limit.
    form.zoom().setPercent(300);
    // The same user on a smaller screen: the window opens as large as fits,
    // and the zoom kept waits for the larger screen.
    form.zoom().setLargest(150);
    EXPECT_EQ(form.zoom().percent(), 150);
    // 1161x669 is the design at 150 %.
    EXPECT_EQ(form.size(), QSize(1161, 669));
    // Zoom In is greyed at the largest step the screen allows, and Ctrl+Plus there leaves the zoom
    // unchanged.
    EXPECT_FALSE(zoomIn->isEnabled());
    pressZoomKey(form, Qt::Key_Plus);
    EXPECT_EQ(form.zoom().percent(), 150);
    pressZoomKey(form, Qt::Key_Minus);
    EXPECT_EQ(form.zoom().percent(), 125);
    EXPECT_TRUE(zoomIn->isEnabled());
    pressZoomKey(form, Qt::Key_Plus);
    pressZoomKey(form, Qt::Key_Plus);
    EXPECT_EQ(form.zoom().percent(), 150);
    form.zoom().setLargest(300);
    // Raising the limit back to 300 % does not restore the earlier 300 %; the zoom stays at the
    // last step chosen, 150 %.
    EXPECT_EQ(form.zoom().percent(), 150) << "the user's last choice on this screen";
    EXPECT_TRUE(zoomIn->isEnabled());
}
