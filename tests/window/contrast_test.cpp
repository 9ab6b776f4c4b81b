/*
 * Checks in a light, a dark and a high-contrast application palette that the windows' text reads
 * against its ground. Each test opens windows, grabs them as pictures and measures areas with
 * textContrast against the level-AA ratio, and graphics against 3:1. Every scheme runs every test
 * through gtest's value parameters: the fixture sets the scheme's palette on construction and puts
 * the one before back on destruction. Other checks show the tool's own light colours are kept
 * whatever the scheme.
 */
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "common/pointhistory.h"
#include "contrast.h"
#include "plot/plotview.h"
#include "plot/plotwindow.h"
#include "session/boardpoints.h"
#include "window/boardlogwindow.h"
#include "window/boardmodelwindow.h"
#include "window/mainwindow.h"
#include "window/noticebar.h"
#include "window/pinleds.h"
#include "window/programlistmodel.h"
#include "windowfixture.h"

using namespace nubric;
using test::textContrast;

namespace {

// What the guidelines ask of text against its ground (level AA).
constexpr double kReadable = 4.5;

// Greys on a near-black ground with light text, so a window that took the application palette
// would turn dark.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(38, 79, 120));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    dark.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    dark.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    dark.setColor(QPalette::Light, QColor(80, 80, 84));
    dark.setColor(QPalette::Midlight, QColor(70, 70, 74));
    dark.setColor(QPalette::Mid, QColor(40, 40, 42));
    dark.setColor(QPalette::Dark, QColor(25, 25, 26));
    dark.setColor(QPalette::Shadow, QColor(0, 0, 0));
    return dark;
}

// Black grounds with yellow ink, and white for the frame and shading roles.
QPalette highContrastPalette()
{
    QPalette contrast;
    for (const QPalette::ColorRole ground : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                             QPalette::Button, QPalette::ToolTipBase})
        contrast.setColor(ground, Qt::black);
    for (const QPalette::ColorRole ink : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                          QPalette::ToolTipText, QPalette::BrightText})
        contrast.setColor(ink, QColor(255, 255, 0));
    contrast.setColor(QPalette::Highlight, QColor(0, 255, 255));
    contrast.setColor(QPalette::HighlightedText, Qt::black);
    contrast.setColor(QPalette::Light, Qt::white);
    contrast.setColor(QPalette::Dark, Qt::white);
    contrast.setColor(QPalette::Mid, Qt::white);
    return contrast;
}

// A named scheme; the palette is made by a function so each test builds it afresh, after the
// application exists.
struct Scheme {
    const char* name;
    QPalette (*palette)();
    // Lets gtest print the scheme by its name in a failing test's message.
    friend void PrintTo(const Scheme& scheme, std::ostream* out) { *out << scheme.name; }
};

// The light scheme is the style's own standard palette, the same one the tests below compare the
// tool's colours with.
const Scheme kSchemes[] = {
    {"light", [] { return QApplication::style()->standardPalette(); }},
    {"dark", darkPalette},
    {"high contrast", highContrastPalette},
};

// The base fixture is built first, so the scheme's palette is set before the test body opens any
// window, and put back before the base fixture is torn down.
class ContrastTest : public test::WindowFixture, public ::testing::WithParamInterface<Scheme> {
protected:
    // GetParam is only valid once the parameterised fixture exists, which it does inside this
    // constructor.
    ContrastTest() : m_before(QApplication::palette()) { QApplication::setPalette(GetParam().palette()); }
    ~ContrastTest() override { QApplication::setPalette(m_before); }

    // Where a widget's text is drawn, in the coordinates of the picture of top.
    static QRect inside(const QWidget* widget, const QWidget* top, int inset)
    {
        // mapTo gives the widget's origin in top's coordinates; the inset shrinks each side to
        // leave frames out, so a 100 by 30 widget with inset 3 gives a 94 by 24 area.
        return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()).adjusted(inset, inset, -inset, -inset);
    }

    static void expectReadable(const QImage& shown, const QRect& area, const std::string& what)
    {
        // The message names the area so a failure says which text failed.
        EXPECT_GE(textContrast(shown, area), kReadable) << what;
    }

    // Every row of a list, each against its own ground (a chosen row has another).
    static void expectRowsReadable(const QImage& shown, const QAbstractItemView* list, const QWidget* top)
    {
        // A list with no rows would pass the loop unchecked, hence the assertion.
        const QAbstractItemModel* model = list->model();
        ASSERT_GT(model->rowCount(), 0);
        for (int row = 0; row < model->rowCount(); ++row) {
            // visualRect is in the viewport's coordinates, so the area is mapped from the viewport
            // rather than from the list, whose frame and headers would shift it.
            const QRect rect = list->visualRect(model->index(row, 0));
            const QRect area(list->viewport()->mapTo(top, rect.topLeft()), rect.size());
            expectReadable(shown, area, list->objectName().toStdString() + " row " + std::to_string(row));
        }
    }

    QPalette m_before;
};

}  // namespace

TEST_P(ContrastTest, EveryTextOfTheWindowReads)
{
    // A settings file naming a port, which the fake port below then refuses to open.
    m_folder.write("Nubric.ini", "/dev/ttyUSB0\r\n");
    m_folder.write("blink.nubr", "0x4900  End \r\n");
    m_folder.write("count.nubr", "0x4900  End \r\n");
    openOnFakeBoard();
    // Failing the open puts COM ERROR in the terminal box and a reason in the notice bar, both
    // checked below.
    m_port->failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    for (const char* button : {"Command1", "Command55", "Command12", "Command54"})
        click(button);
    // A chosen row is drawn in the highlight colours, so those get measured too.
    clickRow("List1", 1);  // one row chosen
    clickIntoBox();
    ASSERT_EQ(child<QPlainTextEdit>("Text8")->toPlainText(), "COM ERROR");

    // No text cursor: it stands out from the ground whether the text does or not.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // One picture of the whole window; every area below is measured in it.
    const QImage shown = m_form->grab().toImage();
    // Only buttons and boxes placed straight on the form; inner parts of other widgets are left
    // out.
    for (const QPushButton* button : m_form->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        expectReadable(shown, inside(button, m_form.get(), 3), button->objectName().toStdString());
    for (const QLineEdit* box : m_form->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        expectReadable(shown, inside(box, m_form.get(), 3), box->objectName().toStdString());
    expectRowsReadable(shown, child<QAbstractItemView>("List1"), m_form.get());
    expectRowsReadable(shown, child<QAbstractItemView>("File1"), m_form.get());
    // The viewport holds the text itself, so no inset is needed.
    expectReadable(shown, inside(child<QPlainTextEdit>("Text8")->viewport(), m_form.get(), 0), "COM ERROR");
    const QLabel* reason = child<QLabel>("NoticeText");
    ASSERT_TRUE(reason->isVisible());
    expectReadable(shown, inside(reason, m_form.get(), 2), "the reason beside COM ERROR");

    // Only the light scheme pins exact colours: those the form keeps in every scheme.
    if (std::string(GetParam().name) == "light") {
        // The colours the window always had.
        EXPECT_EQ(m_form->palette().color(QPalette::Window), QColor(192, 255, 255));
        EXPECT_EQ(child<QPlainTextEdit>("Text8")->palette().color(QPalette::Base), QColor(Qt::white));
        // The drawn ground is checked as well as the palette, since a style sheet or painting
        // could differ from the palette.
        EXPECT_EQ(test::groundOf(shown, inside(child<QPlainTextEdit>("Text8")->viewport(), m_form.get(), 0)),
                  QColor(Qt::white));
    }
}

// Each notice level is shown in turn with the same text, and the list is rechecked under it.
TEST_P(ContrastTest, EveryNoticeAndTheMarkOfAJumpWithoutItsLabelRead)
{
    openOnFakeBoard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    // A jump to L4 with no line defining L4 puts the mark on a row of the list.
    type("Text5", "4");
    click("Command17");  // Goto L4, which no line defines
    for (const NoticeBar::Level level :
         {NoticeBar::Level::Information, NoticeBar::Level::Warning, NoticeBar::Level::Error}) {
        SCOPED_TRACE(NoticeBar::levelName(level).toStdString());
        m_form->notice().showNotice(level, QStringLiteral("1000 is read as binary: 8"));
        // Events are processed so the shown notice is laid out and painted before the grab.
        QCoreApplication::processEvents();
        const QImage shown = m_form->grab().toImage();
        expectReadable(shown, inside(child<QLabel>("NoticeText"), m_form.get(), 0), "the notice");
        // The icon and the frame stand out from the bar's ground as a graphic must (3:1).
        EXPECT_GE(test::contrastRatio(NoticeBar::accent(level), NoticeBar::colours(level).ground), 3.0);
        expectRowsReadable(shown, child<QAbstractItemView>("List1"), m_form.get());
    }
    // The mark stands out from the list's ground: its disc on a light one, its ring on a dark one.
    const QColor ground = child<QAbstractItemView>("List1")->palette().color(QPalette::Base);
    // Either part standing out is enough: the disc on a light ground, the ring on a dark one.
    EXPECT_GE(std::max(test::contrastRatio(ProgramListModel::markColour(), ground),
                       test::contrastRatio(ProgramListModel::markRing(), ground)),
              3.0);
    // The disc and its ring must also stand apart from each other, so the mark reads as one shape.
    EXPECT_GE(test::contrastRatio(ProgramListModel::markColour(), ProgramListModel::markRing()), 4.5);
}

// No window is half light and half dark: in every scheme the main window, its
// lists and boxes, the plot and the board log are drawn in the tool's light
// colours, each with its own dark text.
TEST_P(ContrastTest, EveryWindowKeepsTheToolsLightColoursInEveryScheme)
{
    m_folder.write("blink.nubr", "0x4900  End \r\n");
    MainWindow& form = openOnFakeBoard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    click("Command1");
    // The reference the tool's colours are compared with, whatever palette the scheme set.
    const QPalette light = QApplication::style()->standardPalette();
    const QImage shown = form.grab().toImage();
    // With inset 0 on the form itself, the commonest colour of the whole picture is the window's
    // ground.
    EXPECT_EQ(test::groundOf(shown, inside(&form, &form, 0)), QColor(192, 255, 255));
    for (const char* name : {"List1", "File1", "Text1", "Text9", "Text8"}) {
        const QWidget* box = child<QWidget>(name);
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white)) << name;
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::black)) << name;
        // The area is inset by 3 so frames do not enter the count.
        EXPECT_EQ(test::groundOf(shown, inside(box, &form, 3)), QColor(Qt::white)) << name;
    }
    // A button's face is a slight gradient of the light button colour.
    for (const char* name : {"Command1", "Command60"})
        EXPECT_NEAR(test::groundOf(shown, inside(child<QWidget>(name), &form, 3)).lightness(),
                    light.color(QPalette::Button).lightness(), 8)
            << name;

    // The terminal box's menu and its Port submenu, over the window, are as light as it.
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    // Emitting the signal opens the menu as a right click would, without moving the mouse.
    emit box->customContextMenuRequested(box->rect().center());
    QWidget* menu = form.findChild<QWidget*>(QStringLiteral("Text8Menu"));
    ASSERT_NE(menu, nullptr);
    // The Port submenu is looked up as a child of the menu; a missing one fails the assertion
    // inside the loop.
    for (const QWidget* popup : {menu, menu->findChild<QWidget*>(QStringLiteral("PortMenu"))}) {
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->palette().color(QPalette::Window), light.color(QPalette::Window)) << popup->objectName().toStdString();
        EXPECT_GE(test::contrastRatio(popup->palette().color(QPalette::WindowText), popup->palette().color(QPalette::Window)),
                  kReadable);
    }
    // Closed so the popup does not lie over the windows grabbed next.
    menu->close();

    form.openPlot();
    form.openBoardLog();
    for (QWidget* window : {static_cast<QWidget*>(form.plotWindow()), static_cast<QWidget*>(form.boardLogWindow())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        // A fixed size gives the same layout in every scheme.
        window->resize(700, 450);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        EXPECT_EQ(window->palette().color(QPalette::Window), light.color(QPalette::Window));
        // Disabled buttons are greyed by the theme and are left out, as in the other tests.
        for (const QPushButton* button : window->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled()) {
                // At most 8 darker than the light button colour, so a gradient face passes but a
                // dark one fails.
                EXPECT_GE(test::groundOf(picture, inside(button, window, 3)).lightness(),
                          light.color(QPalette::Button).lightness() - 8)
                    << button->text().toStdString();
                expectReadable(picture, inside(button, window, 3), button->text().toStdString());
            }
    }
    // Fresh pictures, taken after the loop has shown and sized both windows.
    const QImage plot = form.plotWindow()->grab().toImage();
    EXPECT_EQ(test::groundOf(plot, inside(&form.plotWindow()->view(), form.plotWindow(), 0)), QColor(Qt::white));
    const QImage log = form.boardLogWindow()->grab().toImage();
    // Only lightness is compared, so any ground of lightness 255, white, passes.
    EXPECT_EQ(test::groundOf(log, inside(form.boardLogWindow()->view().viewport(), form.boardLogWindow(), 0)).lightness(),
              255);
}

TEST_P(ContrastTest, ThePlotsAxesLabelsAndControlsRead)
{
    // A square wave over 20 seconds: i from 0 to 9 gives 100, 10 to 19 gives 150, so i = 15 gives
    // 100 + 50 * (1 % 2) = 150.
    BoardPoints points;
    for (int i = 0; i < 200; ++i)
        points.append(Point{i * 0.1, 100.0 + 50.0 * ((i / 10) % 2), 0});
    PointRecording recording(points);
    PlotWindow plot(points, recording);
    plot.resize(700, 450);
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    QCoreApplication::processEvents();

    const QImage shown = plot.grab().toImage();
    const PlotView& view = plot.view();
    // The view's area in the plot window's picture, from which the axis strips are cut.
    const QRect area = inside(&view, &plot, 0);
    // The numbers of the value axis left of the plot, those of the time axis and its title below it.
    expectReadable(shown, QRect(area.left(), area.top() + 12, 66, area.height() - 12 - 34), "value axis");
    // The bottom 33 pixels, starting 70 right of the left edge so the value axis strip is not
    // counted twice.
    expectReadable(shown, QRect(area.left() + 70, area.bottom() - 33, area.width() - 86, 33), "time axis");
    for (const QLabel* label : plot.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            expectReadable(shown, inside(label, &plot, 0), label->text().toStdString());
    }
    for (const QPushButton* button : plot.findChildren<QPushButton*>()) {
        if (button->isVisible())
            expectReadable(shown, inside(button, &plot, 3), button->text().toStdString());
    }
    // The theme greys a disabled box, so only enabled ones are held to the text ratio.
    for (const QAbstractSpinBox* box : plot.findChildren<QAbstractSpinBox*>()) {
        // A box that takes no input now is greyed as the theme greys it: no text to read.
        if (box->isVisible() && box->isEnabled())
            expectReadable(shown, inside(box, &plot, 3), "a number box of the plot");
    }
}

TEST_P(ContrastTest, TheBoardModelWindowAndTheMarksOfTheModelRead)
{
    openOnFakeBoard();
    // The model window is opened straight, without the key used elsewhere, since only its drawing
    // matters here.
    m_form->openBoardModel();
    BoardModelWindow& window = *m_form->boardModelWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    const QImage shown = window.grab().toImage();
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Empty labels hold no text, and a hidden one is not in the picture.
        if (label->isVisible() && !label->text().isEmpty())
            expectReadable(shown, inside(label, &window, 0), label->text().toStdString());
    }
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->isVisible() && button->isEnabled())
            expectReadable(shown, inside(button, &window, 3), button->text().toStdString());
    }
    // A lit LED and a dark one, and the arrow and the breakpoint's disc against their outlines, as graphics (3:1).
    EXPECT_GE(test::contrastRatio(PinLeds::litColour(), PinLeds::darkColour()), 3.0);
    // Black is the arrow's outline here, so the arrow's colour is measured against it.
    EXPECT_GE(test::contrastRatio(ProgramListModel::nextLineColour(), Qt::black), 3.0);
    EXPECT_GE(test::contrastRatio(ProgramListModel::breakpointColour(), ProgramListModel::markRing()), 3.0);
    const QColor ground = child<QAbstractItemView>("List1")->palette().color(QPalette::Base);
    // As with the jump's mark: disc or ring, one of them must stand out from the list's ground.
    EXPECT_GE(std::max(test::contrastRatio(ProgramListModel::breakpointColour(), ground),
                       test::contrastRatio(ProgramListModel::markRing(), ground)),
              3.0);
    // Either the arrow or its black outline must stand out from the ground.
    EXPECT_GE(std::max(test::contrastRatio(ProgramListModel::nextLineColour(), ground),
                       test::contrastRatio(Qt::black, ground)),
              3.0);
}

// The test names are built from the scheme names.
INSTANTIATE_TEST_SUITE_P(Schemes, ContrastTest, ::testing::ValuesIn(kSchemes),
                         [](const ::testing::TestParamInfo<Scheme>& scheme) {
                             std::string name = scheme.param.name;
                             // gtest names may hold only letters, digits and underscores, so "high
                             // contrast" becomes "high_contrast".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });
