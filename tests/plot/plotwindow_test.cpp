/*
 * Tests for drawing a plot of timed points and for the window around it. paintPlot draws a
 * PointHistory into a QImage through a PlotViewport and returns the PlotMapping it used; curveRows
 * reads the curve back out of the pixels, so the tests check what was actually drawn. The
 * PlotWindowTest fixture builds a BoardPoints, a PointRecording on that board and a PlotWindow on
 * both, and each point put on the board through arrive() reaches the window, the recording and the
 * `points` reference. The window's controls are found by object name, and its saves, recordings
 * and pauses are checked against files in a temporary directory and against the status text.
 */
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "plot/plotpainter.h"
#include "plot/plotview.h"
#include "plot/plotwindow.h"
#include "support/filesizelimit.h"
#include "support/tempdir.h"

using namespace nubric;

namespace {

// Where the curve crosses each pixel column of a picture: the mean row of
// its curve-coloured pixels, or -1 where it has none.
std::vector<double> curveRows(const QImage& image)
{
    // Only this colour's hue is compared below, so antialiased pixels, which are lighter, still
    // count as curve.
    const QColor curve = QColor::fromRgba(kCurveColour);
    // One entry per pixel column, starting at -1 until a curve pixel is found in that column.
    std::vector<double> rows(static_cast<std::size_t>(image.width()), -1);
    for (int x = 0; x < image.width(); ++x) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // Antialiased edges are lighter: blue well above red.
            if (c.blue() - c.red() > 60 && std::abs(c.hue() - curve.hue()) < 20) {
                // The rows are averaged, so a line several pixels thick, or a steep one, still
                // gives one row per column; pixels at rows 10, 11 and 12 give 11.
                sum += y;
                ++count;
            }
        }
        // A column with no curve pixel keeps -1, which the tests read as no line there.
        if (count > 0)
            rows[static_cast<std::size_t>(x)] = sum / count;
    }
    return rows;
}

// Points 0.01 s apart whose values climb 0 to 255 and start again: point 300 is at 3.0 s with
// value 44. With 256 points this is one rise; with 100,000 points it is a sawtooth of about 390
// teeth.
PointHistory ramp(int count)
{
    // Room for 100,000 points, the most any caller asks for, so none is dropped.
    PointHistory points(100'000);
    for (int i = 0; i < count; ++i)
        points.append({i * 0.01, static_cast<double>(i % 256)});
    return points;
}

// Builds a window on a board of 1,000 points and gives helpers to find its controls by name and to
// hand it points.
class PlotWindowTest : public ::testing::Test {
protected:
    template <class T>
    T* child(const char* name)
    {
        // Controls are found by object name, so a renamed control fails here and not later.
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        // ADD_FAILURE lets the test go on, and the caller gets nullptr.
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }

    // As the terminal hands the points over: the window hears of each.
    void arrive(const Point& point) { board.append(point); }

    // The window shown with a sawtooth of 300 points, for its picture.
    bool showSawtooth()
    {
        // A fixed size, so the saved picture has enough columns to count the curve in.
        window.resize(700, 400);
        window.show();
        // Returns false if the window is never shown on screen, so the caller can stop with
        // ASSERT_TRUE before it reads a picture.
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // Value i % 100 over 3 seconds: three teeth, each rising 0 to 99.
        for (int i = 0; i < 300; ++i)
            arrive({i * 0.01, static_cast<double>(i % 100)});
        return true;
    }

    // Saved pictures and recordings go here.
    test::TempDir dir;
    // Room for 1,000 points, the figure the status text reports as kept.
    BoardPoints board{1000};
    // A reference into the board's history. Members are built in the order they are declared, so
    // the board exists before this reference and before the recording and the window that take it.
    const PointHistory& points = board.history();
    PointRecording recording{board};
    // Built last, on the board and the recording above.
    PlotWindow window{board, recording};
};

}  // namespace

TEST(PlotPainterTest, ARampRisesFromLeftToRight)
{
    // 256 points: one rise from 0 to 255 over 2.55 s.
    const PointHistory points = ramp(256);
    QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
    // A black ground, so the white read at (5, 5) below must have been painted by paintPlot.
    image.fill(Qt::black);
    QPainter painter(&image);
    // A default PlotViewport, with no zoom or pan.
    paintPlot(painter, QRectF(0, 0, 800, 400), points, PlotViewport());
    painter.end();

    const std::vector<double> rows = curveRows(image);
    // Pairs of (column, row) for each column the curve crosses, from left to right.
    std::vector<std::pair<int, double>> curve;
    for (std::size_t x = 0; x < rows.size(); ++x)
        if (rows[x] >= 0)
            curve.emplace_back(static_cast<int>(x), rows[x]);
    // Not blank: the curve spans most of the width and climbs most of the height.
    ASSERT_GT(curve.size(), 600u);
    // The curve starts within the first 100 columns and ends past column 700 of 800.
    EXPECT_LT(curve.front().first, 100);
    EXPECT_GT(curve.back().first, 700);
    // Rows count down the image, so a rising curve ends at a smaller row than it starts: at least
    // 250 rows higher.
    EXPECT_GT(curve.front().second - curve.back().second, 250);
    // Rising (rows falling) all the way, give or take a pixel of antialiasing.
    for (std::size_t i = 1; i < curve.size(); ++i)
        ASSERT_LE(curve[i].second, curve[i - 1].second + 1.0) << "at x " << curve[i].first;
    // The ground is white, the axes have their numbers: more than the curve is drawn.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

TEST(PlotPainterTest, ASawtoothOf100000PointsKeepsItsPeaks)
{
    // 100,000 points in 800 columns: the min/max reduction must keep every
    // tooth's top and bottom, which a thinning to one point per column would lose.
    const PointHistory points = ramp(100'000);
    // No fill: only the curve's own pixels are counted below.
    QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const PlotMapping mapping = paintPlot(painter, QRectF(0, 0, 800, 400), points, PlotViewport());
    painter.end();
    // The value axis starts at the lowest value, 0, and its top is 255 * 1.05 = 267.75, so the
    // highest value is drawn below the top edge.
    EXPECT_DOUBLE_EQ(mapping.values.low, 0);
    EXPECT_DOUBLE_EQ(mapping.values.high, 255 * 1.05);
    const std::vector<double> rows = curveRows(image);
    int top = 0;
    int bottom = 0;
    // Counts curve-coloured pixels within 2 rows of where the values 255 and 0 are drawn.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // Only the blue-over-red test here, with no hue check.
            if (c.blue() - c.red() <= 60)
                continue;
            top += std::abs(y - mapping.y(255)) < 2 ? 1 : 0;
            bottom += std::abs(y - mapping.y(0)) < 2 ? 1 : 0;
        }
    }
    // With about 390 teeth, the tops and bottoms of the teeth together give more than 300 such
    // pixels at each edge.
    EXPECT_GT(top, 300);
    EXPECT_GT(bottom, 300);
}

TEST(PlotPainterTest, NoLineJoinsTwoSessions)
{
    // The port closed at 10 s and opened again at 20 s.
    PointHistory points(1000);
    // The first session runs from 0 to 10 s at value 50, with 0 in the third field.
    for (int i = 0; i <= 100; ++i)
        points.append({i * 0.1, 50, 0});
    // The second session runs from 20 to 30 s at value 200, with 1 in the third field.
    for (int i = 0; i <= 100; ++i)
        points.append({20 + i * 0.1, 200, 1});

    // Each case sets up a view of the points and names a time span where no line may be drawn.
    struct Case {
        const char* name;
        void (*look)(PlotViewport&, const PointHistory&);
        double gapFrom, gapTo;  // no curve between these times
    };
    // The cases are the whole time axis, a view inside the gap, and a view where only one session
    // starts inside it.
    const Case cases[] = {
        {"all", [](PlotViewport&, const PointHistory&) {}, 10, 20},
        {"into the gap, the sessions either side",
         [](PlotViewport& v, const PointHistory& p) {
             // Following stops first, so the zoom below is centred on the given time.
             v.setFollowing(false, p);
             // A zoom of 0.2 around 15 s narrows the 30 s span to 6 s, from 12 to 18 s, which lies
             // wholly inside the gap.
             v.zoom(0.2, 15, p);
         },
         12, 18},
        {"a session starting in view, the other's last point outside",
         [](PlotViewport& v, const PointHistory& p) {
             v.setFollowing(false, p);
             // A zoom of 1/3 around 15 s gives 10 to 20 s; pan(5) then moves the view to 15 to 25
             // s. The second session starts at 20 s inside the view, and the first ends at 10 s,
             // outside it.
             v.zoom(1.0 / 3, 15, p);
             v.pan(5, p);
         },
         15, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a default viewport.
        PlotViewport viewport;
        c.look(viewport, points);
        QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        const PlotMapping mapping = paintPlot(painter, QRectF(0, 0, 800, 400), points, viewport);
        painter.end();

        const std::vector<double> rows = curveRows(image);
        // The gap in pixels, cut to the plot area, with 3 pixels left off each end for the
        // antialiased ends of the lines.
        const int left = static_cast<int>(std::max(mapping.x(c.gapFrom), mapping.left)) + 3;
        const int right = static_cast<int>(std::min(mapping.x(c.gapTo), mapping.left + mapping.width)) - 3;
        // The gap must cover some columns, or the loop below checks nothing.
        ASSERT_LT(left, right);
        for (int x = left; x < right; ++x)
            ASSERT_EQ(rows[static_cast<std::size_t>(x)], -1) << "a line at x " << x;
    }
    // Both sessions are drawn all the same.
    QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The default view again: each session is drawn at its own value.
    const PlotMapping mapping = paintPlot(painter, QRectF(0, 0, 800, 400), points, PlotViewport());
    painter.end();
    const std::vector<double> rows = curveRows(image);
    // At 5 s the line is at value 50's row, and at 25 s at value 200's row, within 2 pixels.
    EXPECT_NEAR(rows[static_cast<std::size_t>(mapping.x(5))], mapping.y(50), 2);
    EXPECT_NEAR(rows[static_cast<std::size_t>(mapping.x(25))], mapping.y(200), 2);
}

TEST_F(PlotWindowTest, SaysHowManyPointsAreKeptAndWhenOlderOnesWentFirst)
{
    // 999 points, one short of the 1,000 the board keeps.
    for (int i = 0; i < 999; ++i)
        arrive({i * 0.1, 1});
    EXPECT_EQ(window.statusText(), "999 points (up to 1,000 kept)");
    // The 1,001st point drops the oldest.
    arrive({100, 2});
    arrive({101, 3});
    EXPECT_EQ(window.statusText(), "showing the last 1,000 points (1 older ones dropped)");
    EXPECT_EQ(child<QSpinBox>("History")->value(), 1000);

    // Raising the history to 2,000 makes room for more and keeps the 1,000 points already there.
    child<QSpinBox>("History")->setValue(2000);
    EXPECT_EQ(points.capacity(), 2000u);
    EXPECT_EQ(points.size(), 1000u);

    // Clear empties the board itself, and the status text keeps the new limit.
    child<QPushButton>("Clear")->click();
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(window.statusText(), "0 points (up to 2,000 kept)");
}

TEST_F(PlotWindowTest, PauseHoldsThePictureWhilePointsAreStillKept)
{
    arrive({0, 10});
    arrive({1, 20});
    child<QPushButton>("Pause")->click();
    EXPECT_TRUE(window.paused());
    EXPECT_EQ(child<QPushButton>("Pause")->text(), "Resume");
    // A 400×200 picture taken before more points arrive, to compare with later ones.
    const QImage before = window.view().picture(QSize(400, 200));
    arrive({2, 200});
    arrive({3, 0});
    EXPECT_EQ(points.size(), 4u);
    // The board keeps all 4 points, while the window still shows the 2 it had when paused.
    EXPECT_EQ(window.shownPoints().size(), 2u);
    EXPECT_EQ(window.view().picture(QSize(400, 200)), before);
    EXPECT_TRUE(window.statusText().contains("paused: 2 new points since")) << window.statusText().toStdString();

    // What is saved while paused is what is shown.
    const QString file = QString::fromStdString((dir.path() / "paused.csv").string());
    ASSERT_TRUE(window.savePoints(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Only the two points shown are saved, with times to three decimals.
    EXPECT_EQ(saved.readAll(), "time_s,value\n0.000,10\n1.000,20\n");

    // Resuming shows all 4 points, and the picture changes.
    child<QPushButton>("Pause")->click();
    EXPECT_FALSE(window.paused());
    EXPECT_EQ(window.shownPoints().size(), 4u);
    EXPECT_NE(window.view().picture(QSize(400, 200)), before);
}

TEST_F(PlotWindowTest, TheLineUnderThePlotFollowsThePointsAsTheyAreAnnounced)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The label under the plot, read as the user sees it.
    auto* status = child<QLabel>("PlotStatus");
    arrive({0, 1});
    // qWaitFor runs the event loop until the label reads "1 points" or 5,000 ms pass, so an update
    // that reaches the label later still counts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("1 points"); }, 5000))
        << status->text().toStdString();
    for (int i = 1; i < 5; ++i)
        arrive({static_cast<double>(i), 1});
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("5 points"); }, 5000))
        << status->text().toStdString();
    // A clear is announced as well, and shown at once.
    board.clear();
    EXPECT_TRUE(status->text().startsWith("0 points")) << status->text().toStdString();
}

TEST_F(PlotWindowTest, PauseHoldsNoCopyOfThePointsWhateverIsKept)
{
    // A history of a million points, where a paused copy would be large.
    child<QSpinBox>("History")->setValue(1'000'000);
    ASSERT_EQ(points.capacity(), 1'000'000u);
    for (int i = 0; i < 10; ++i)
        arrive({static_cast<double>(i), static_cast<double>(i)});
    child<QPushButton>("Pause")->click();
    // Neither the ring's room nor its points: only how far they had come.
    EXPECT_EQ(window.shownPoints().heldBytes(), 0u);
    EXPECT_EQ(window.shownPoints().size(), 10u);
    EXPECT_TRUE(window.statusText().startsWith("10 points (up to 1,000,000 kept)")) << window.statusText().toStdString();
    // The 11th point is kept on the board but not shown while paused.
    arrive({10, 10});
    EXPECT_EQ(window.shownPoints().size(), 10u);

    // A clear while paused empties the picture too, and what comes after stays out of it.
    child<QPushButton>("Clear")->click();
    // The pause stays on after the clear, and point 11 is not shown.
    EXPECT_TRUE(window.shownPoints().empty());
    arrive({11, 11});
    EXPECT_TRUE(window.shownPoints().empty());
    EXPECT_TRUE(window.paused());
}

TEST_F(PlotWindowTest, RecordingAppendsEveryPointAsItArrives)
{
    arrive({0, 1});  // before the recording: not in it
    const QString file = QString::fromStdString((dir.path() / "live.csv").string());
    // Returning true also turns the Record switch on.
    ASSERT_TRUE(window.startRecording(file));
    EXPECT_TRUE(child<QPushButton>("Record")->isChecked());
    QFile recorded(file);
    // The file is opened once for reading; each readAll returns only what was written since the
    // last one.
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    arrive({0.5, 17});
    // The header and the first point recorded come together, and the earlier point at 0 s is not
    // among them.
    EXPECT_EQ(recorded.readAll(), "time_s,value\n0.500,17\n");
    arrive({0.75, 18});
    // Only the new line, as the read position is already past the first.
    EXPECT_EQ(recorded.readAll(), "0.750,18\n");
    EXPECT_TRUE(window.statusText().contains("recording to")) << window.statusText().toStdString();

    // Clicking the switch off ends the recording; later points stay out.
    child<QPushButton>("Record")->click();
    EXPECT_FALSE(window.recording());
    arrive({1, 19});
    EXPECT_EQ(recorded.readAll(), "");

    // A file that cannot be made is said plainly, and the switch stays off.
    EXPECT_FALSE(window.startRecording(QString::fromStdString((dir.path() / "no" / "x.csv").string())));
    EXPECT_FALSE(child<QPushButton>("Record")->isChecked());
    // The message is a QMessageBox named PlotProblem, left as a child of the window.
    auto* problem = window.findChild<QMessageBox*>(QStringLiteral("PlotProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->text().contains("No such file or directory")) << problem->text().toStdString();
}

TEST_F(PlotWindowTest, ARecordingThatFindsTheDiskFullStopsWithWholeLinesAndSaysWhyInTheWindow)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::filesystem::path file = dir.path() / "live.csv";
    // The recording starts before the size limit below.
    ASSERT_TRUE(window.startRecording(QString::fromStdString(file.string())));
    {
        // Room for the header, two lines and part of the third.
        const test::FileSizeLimit full(std::string_view("time_s,value\n0.000,1000000\n0.100,1000000\n0.2").size());
        for (int i = 0; i < 5; ++i)
            arrive({i * 0.1, 1e6});
    }
    // The recording stopped by itself, and the switch shows it.
    EXPECT_FALSE(window.recording());
    EXPECT_FALSE(child<QPushButton>("Record")->isChecked());
    QFile recorded(QString::fromStdString(file.string()));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // The file ends with the second whole line; no part of the third is left in it.
    EXPECT_EQ(recorded.readAll(), "time_s,value\n0.000,1000000\n0.100,1000000\n");

    // In the plot window, where the user is looking, and for a screen reader on the switch.
    const QString reason = QString::fromLatin1(std::strerror(EFBIG));
    auto* said = child<QLabel>("RecordingProblem");
    ASSERT_NE(said, nullptr);
    EXPECT_TRUE(said->isVisible());
    EXPECT_TRUE(said->text().startsWith("The recording stopped")) << said->text().toStdString();
    EXPECT_TRUE(said->text().contains(reason)) << said->text().toStdString();
    // The switch's accessible description is set to the label's text, so a screen reader hears the
    // reason too.
    EXPECT_EQ(child<QPushButton>("Record")->accessibleDescription(), said->text());
    auto* problem = window.findChild<QMessageBox*>(QStringLiteral("PlotProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->text().contains(reason)) << problem->text().toStdString();

    // The points go on; a new recording clears what was said.
    arrive({1, 5});
    // Points still arrive after the recording stops: 5 before and 1 after make 6 shown.
    EXPECT_EQ(window.shownPoints().size(), 6u);
    ASSERT_TRUE(window.startRecording(QString::fromStdString((dir.path() / "next.csv").string())));
    EXPECT_FALSE(said->isVisible());
    // A new recording hides the label and sets the switch's description back to its tooltip.
    EXPECT_EQ(child<QPushButton>("Record")->accessibleDescription(), child<QPushButton>("Record")->toolTip());
}

TEST_F(PlotWindowTest, PicturesSaveAsPngAndSvg)
{
    // Stops the test if the window is never shown.
    ASSERT_TRUE(showSawtooth());

    const QString png = QString::fromStdString((dir.path() / "plot.png").string());
    ASSERT_TRUE(window.savePicture(png));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The PNG has the view's size, not the window's.
    EXPECT_EQ(image.size(), window.view().size());
    std::size_t columns = 0;
    for (const double row : curveRows(image))
        columns += row >= 0 ? 1 : 0;
    // The curve crosses more than half of the columns.
    EXPECT_GT(columns, static_cast<std::size_t>(image.width() / 2));

    const QString svg = QString::fromStdString((dir.path() / "plot.svg").string());
    ASSERT_TRUE(window.savePicture(svg));
    QFile drawing(svg);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QByteArray text = drawing.readAll();
    // The SVG file is checked as text: it is an SVG drawing and contains this colour.
    EXPECT_TRUE(text.contains("<svg")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("#1f5fbf")) << "no curve in the drawing";

    // A directory that does not exist makes the save fail and leaves a PlotProblem box.
    EXPECT_FALSE(window.savePicture(QString::fromStdString((dir.path() / "no" / "plot.png").string())));
    EXPECT_NE(window.findChild<QMessageBox*>(QStringLiteral("PlotProblem")), nullptr);
}

TEST_F(PlotWindowTest, APictureThatFindsNoRoomLeavesTheOldFileAndSaysWhy)
{
    ASSERT_TRUE(showSawtooth());

    for (const char* name : {"plot.svg", "plot.png"}) {
        SCOPED_TRACE(name);
        // A file already there with known text, for each format in turn.
        const std::filesystem::path file = dir.write(name, "the picture saved before");
        bool saved = true;
        {
            // A limit of 1,000 bytes while the picture is saved; it ends at the closing brace.
            const test::FileSizeLimit full(1000);  // a disk with little room left
            saved = window.savePicture(QString::fromStdString(file.string()));
        }
        EXPECT_FALSE(saved);
        QFile kept(QString::fromStdString(file.string()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The failed save left the old file as it was.
        EXPECT_EQ(kept.readAll(), "the picture saved before");
        auto* problem = window.findChild<QMessageBox*>(QStringLiteral("PlotProblem"));
        ASSERT_NE(problem, nullptr);
        // The message names the file and gives EFBIG's text on a second line.
        EXPECT_EQ(problem->text(), QStringLiteral("Could not save \"%1\":\n%2")
                                       .arg(QString::fromStdString(file.string()), QString::fromLatin1(std::strerror(EFBIG))));
        // Deleted so that the next turn's findChild finds the new box, not this one.
        delete problem;
    }
}

TEST_F(PlotWindowTest, WheelZoomsAndDraggingPansTheTimeAxis)
{
    window.resize(800, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // 101 points, with time equal to value, from 0 to 100.
    for (int i = 0; i <= 100; ++i)
        arrive({static_cast<double>(i), static_cast<double>(i)});
    PlotView& view = window.view();
    // repaint draws the view at once, before the wheel and the mouse are used on it.
    view.repaint();
    const TimeRange all = view.viewport().timeRange(points);
    EXPECT_EQ(all.from, 0);
    EXPECT_EQ(all.to, 100);
    EXPECT_TRUE(child<QCheckBox>("Follow")->isChecked());

    // Following, the wheel narrows the span and keeps the newest at the right.
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    // An angle delta of 120 is one notch up; the span goes from 100 to 80.
    QWheelEvent wheel(middle, view.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    TimeRange zoomed = view.viewport().timeRange(points);
    EXPECT_NEAR(zoomed.span(), 80, 1e-9);
    EXPECT_EQ(zoomed.to, 100);

    // Dragging to the right shows earlier times and stops following.
    view.repaint();
    // Dragging 100 pixels to the right moves the view to earlier times and keeps its span.
    QTest::mousePress(&view, Qt::LeftButton, {}, middle.toPoint());
    QTest::mouseMove(&view, middle.toPoint() + QPoint(100, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, middle.toPoint() + QPoint(100, 0));
    const TimeRange panned = view.viewport().timeRange(points);
    EXPECT_LT(panned.to, 100);
    EXPECT_NEAR(panned.span(), 80, 1e-9);
    EXPECT_FALSE(child<QCheckBox>("Follow")->isChecked());
    // Not following, a new point at 101 s leaves the end of the view where it was.
    arrive({101, 0});
    EXPECT_EQ(view.viewport().timeRange(points).to, panned.to);

    // Turning Follow on again moves the end to the newest point, 101.
    child<QCheckBox>("Follow")->setChecked(true);
    EXPECT_EQ(view.viewport().timeRange(points).to, 101);
    // Show All brings back the start at 0.
    child<QPushButton>("ShowAll")->click();
    EXPECT_EQ(view.viewport().timeRange(points).from, 0);
}

// The same, from the keyboard: + and - zoom, Left and Right move, Home shows all.
TEST_F(PlotWindowTest, TheKeysZoomAndMoveTheTimeAxisAsTheMouseDoes)
{
    window.resize(800, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // 101 points, with time equal to value, from 0 to 100.
    for (int i = 0; i <= 100; ++i)
        arrive({static_cast<double>(i), static_cast<double>(i)});
    PlotView& view = window.view();
    view.repaint();
    // The view must take focus by Tab, or the keys could not reach it without a mouse.
    EXPECT_NE(view.focusPolicy() & Qt::TabFocus, 0) << "reached by Tab";

    // Following, + narrows the span and keeps the newest at the right.
    QTest::keyClick(&view, Qt::Key_Plus);
    view.repaint();
    EXPECT_NEAR(view.viewport().timeRange(points).span(), 100 * PlotView::kZoomPerKey, 1e-9);
    EXPECT_EQ(view.viewport().timeRange(points).to, 100);
    // = zooms in just as + does.
    QTest::keyClick(&view, Qt::Key_Equal);
    view.repaint();
    const TimeRange narrower = view.viewport().timeRange(points);
    EXPECT_NEAR(narrower.span(), 100 * PlotView::kZoomPerKey * PlotView::kZoomPerKey, 1e-9);

    // Left shows earlier times by a tenth of the span, and stops following.
    QTest::keyClick(&view, Qt::Key_Left);
    view.repaint();
    const TimeRange moved = view.viewport().timeRange(points);
    // The end moves back by kPanPerKey times the span, and the span stays as it was.
    EXPECT_NEAR(moved.to, narrower.to - PlotView::kPanPerKey * narrower.span(), 1e-9);
    EXPECT_NEAR(moved.span(), narrower.span(), 1e-9);
    EXPECT_FALSE(child<QCheckBox>("Follow")->isChecked());
    // Right moves forward by the same step, back to where it was.
    QTest::keyClick(&view, Qt::Key_Right);
    view.repaint();
    EXPECT_NEAR(view.viewport().timeRange(points).to, narrower.to, 1e-9);
    // - divides the span by kZoomPerKey and undoes one zoom in.
    QTest::keyClick(&view, Qt::Key_Minus);
    view.repaint();
    EXPECT_NEAR(view.viewport().timeRange(points).span(), narrower.span() / PlotView::kZoomPerKey, 1e-9);

    // Home shows 0 to 100 and turns following back on.
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.viewport().timeRange(points).from, 0);
    EXPECT_EQ(view.viewport().timeRange(points).to, 100);
    EXPECT_TRUE(child<QCheckBox>("Follow")->isChecked());
}

TEST_F(PlotWindowTest, EveryFieldHasANameAScreenReaderSays)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QList<QAbstractSpinBox*> fields = window.findChildren<QAbstractSpinBox*>();
    // Five spin boxes, each with an accessible name that is not empty.
    EXPECT_EQ(fields.size(), 5);
    for (QAbstractSpinBox* field : fields) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->text(QAccessible::Name).isEmpty()) << field->objectName().toStdString();
    }
    // The plot itself is named "Plot", and its description tells how to use the keys.
    QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(&window.view());
    EXPECT_EQ(plot->text(QAccessible::Name), "Plot");
    EXPECT_TRUE(plot->text(QAccessible::Description).contains("Left and Right"));
}

TEST_F(PlotWindowTest, EscapeOrCtrlWClosesIt)
{
    // Each shortcut is tried in turn, and the window is shown and made active again each time.
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The key goes to the History field, so each shortcut closes the window even while the
        // focus is in a field.
        QTest::keyClick(child<QSpinBox>("History"), keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(window.isVisible()) << keys.key();
    }
}

TEST_F(PlotWindowTest, TheZoomDrawsTheTextAndThePlotLarger)
{
    window.resize(800, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i <= 100; ++i)
        arrive({static_cast<double>(i), static_cast<double>(i)});
    const QFont before = child<QPushButton>("Pause")->font();
    // A zoom of 200 doubles the font's pixel size, within a pixel.
    window.setZoom(200);
    EXPECT_NEAR(QFontInfo(child<QPushButton>("Pause")->font()).pixelSize(), 2 * QFontInfo(before).pixelSize(), 1);
    // The plot drawn at twice the size is the plot at its own size, twice as large: labels, lines and margins.
    const QImage twice = window.view().picture(QSize(1600, 1000));
    window.setZoom(100);
    EXPECT_EQ(child<QPushButton>("Pause")->font(), before);
    const QImage design = window.view().picture(QSize(800, 500));
    // The double-size picture scaled back down with smoothing, to compare with the picture drawn
    // at its own size.
    const QImage halved = twice.scaled(800, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    int looked = 0;
    // Every 5th pixel in each direction: 160 × 100 = 16,000 samples, and fewer than 320 may
    // differ.
    for (int y = 0; y < 500; y += 5)
        for (int x = 0; x < 800; x += 5, ++looked)
            if (std::abs(qGray(halved.pixel(x, y)) - qGray(design.pixel(x, y))) > 96)
                ++differing;
    EXPECT_LT(differing, looked / 50) << "the same drawing, only larger";
    // Without the zoom the plot's labels would stay small: a drawing twice as large differs.
    const QImage unzoomed = window.view().picture(QSize(1600, 1000)).scaled(800, 500, Qt::IgnoreAspectRatio,
                                                                          Qt::SmoothTransformation);
    int unlike = 0;
    for (int y = 0; y < 500; y += 5)
        for (int x = 0; x < 800; x += 5)
            if (std::abs(qGray(unzoomed.pixel(x, y)) - qGray(design.pixel(x, y))) > 96)
                ++unlike;
    EXPECT_GT(unlike, differing);
}

TEST_F(PlotWindowTest, ZoomingOutEndsAtThePoints)
{
    window.resize(800, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PlotView& view = window.view();
    // Sends notches of the wheel down, zooming out, at the given point, redrawing before each.
    const auto wheelOut = [&](QPointF at, int notches) {
        for (int i = 0; i < notches; ++i) {
            view.repaint();
            QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
        }
    };
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);

    // No points yet: the empty axis.
    wheelOut(middle, 200);
    EXPECT_EQ(view.viewport().timeRange(points).from, PlotViewport::kEmptyTime.from);
    EXPECT_EQ(view.viewport().timeRange(points).to, PlotViewport::kEmptyTime.to);

    for (int i = 0; i <= 100; ++i)
        arrive({static_cast<double>(i), static_cast<double>(i)});
    // With points from 0 to 100 s, zooming out stops at their span.
    wheelOut(middle, 200);
    EXPECT_EQ(view.viewport().timeRange(points).from, 0);
    EXPECT_EQ(view.viewport().timeRange(points).to, 100);

    // Not following, near the left edge: the time under the mouse gives way.
    child<QCheckBox>("Follow")->setChecked(false);
    // A zoom of 0.1 around 50 s gives 45 to 55 s.
    view.viewport().zoom(0.1, 50, points);
    // At x 80, near the left edge, the zoom out gives way at the start so that the view still ends
    // at 0 to 100.
    wheelOut(QPointF(80, middle.y()), 200);
    EXPECT_EQ(view.viewport().timeRange(points).from, 0);
    EXPECT_EQ(view.viewport().timeRange(points).to, 100);
}

TEST_F(PlotWindowTest, ATypedYRangeIsUsedWhenItIsOne)
{
    arrive({0, 100});
    arrive({1, 200});
    auto* autoY = child<QCheckBox>("AutoY");
    auto* low = child<QDoubleSpinBox>("YMin");
    auto* high = child<QDoubleSpinBox>("YMax");
    // The typed range fields are disabled while Auto Y is on.
    EXPECT_FALSE(low->isEnabled());
    autoY->setChecked(false);
    EXPECT_TRUE(low->isEnabled());
    low->setValue(-50);
    high->setValue(500);
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // With Auto Y off, the typed -50 to 500 is used.
    PlotMapping mapping = paintPlot(painter, QRectF(0, 0, 400, 200), points, window.view().viewport());
    EXPECT_EQ(mapping.values.low, -50);
    EXPECT_EQ(mapping.values.high, 500);

    auto* problem = child<QLabel>("YRangeProblem");
    EXPECT_FALSE(problem->isVisibleTo(&window));

    // Upside down: the axis fits the points, and the fields say why, to the
    // eye and to a screen reader, until the range is one again or Auto Y is on.
    for (const double top : {-60.0, -50.0}) {
        high->setValue(top);
        EXPECT_TRUE(problem->isVisibleTo(&window)) << top;
        EXPECT_TRUE(problem->toolTip().contains("must be below its top")) << problem->toolTip().toStdString();
        for (QDoubleSpinBox* box : {low, high}) {
            // Both fields carry the problem as their accessible description and get a border in
            // their style sheet.
            EXPECT_EQ(box->accessibleDescription(), problem->toolTip());
            EXPECT_TRUE(box->styleSheet().contains("border")) << box->objectName().toStdString();
        }
        mapping = paintPlot(painter, QRectF(0, 0, 400, 200), points, window.view().viewport());
        // The axis fits the points instead: with values 100 and 200, its bottom is 95.
        EXPECT_EQ(mapping.values.low, 95);
    }
    // A top of -40, above -50, makes a range again and clears the problem from the fields.
    high->setValue(-40);
    EXPECT_FALSE(problem->isVisibleTo(&window));
    EXPECT_EQ(high->accessibleDescription(), "");
    EXPECT_EQ(high->styleSheet(), "");
    // With no points given, the viewport reports the typed top, -40.
    EXPECT_EQ(window.view().viewport().valueRange(std::nullopt).high, -40);

    high->setValue(-70);
    ASSERT_TRUE(problem->isVisibleTo(&window));
    // Turning Auto Y on also clears the problem, even though the typed range is still upside down.
    autoY->setChecked(true);
    EXPECT_TRUE(window.view().viewport().autoValues());
    EXPECT_FALSE(problem->isVisibleTo(&window));
    EXPECT_EQ(low->styleSheet(), "");
}
