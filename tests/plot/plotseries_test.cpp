#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../window/contrast.h"
#include "plot/columnreduction.h"
#include "plot/plotpainter.h"
#include "plot/plotwindow.h"
#include "support/tempdir.h"

using namespace nubric;

namespace {

// A pixel of the colour, or of it blended into the white ground by the
// antialiasing of a thin line: every channel the same share of the way.
bool ofColour(const QColor& pixel, const QColor& colour)
{
    const auto share = [](int p, int c) { return (255.0 - p) / (255.0 - c); };
    const double r = share(pixel.red(), colour.red());
    const double g = share(pixel.green(), colour.green());
    const double b = share(pixel.blue(), colour.blue());
    return r > 0.4 && std::abs(r - g) < 0.12 && std::abs(r - b) < 0.12 && std::abs(g - b) < 0.12;
}

// The mean row of the pixels of a colour in a pixel column (from row top
// down), or -1 where there are none.
double rowOf(const QImage& image, int x, const QColor& colour, int top = 0)
{
    double sum = 0;
    int count = 0;
    for (int y = top; y < image.height(); ++y) {
        if (ofColour(image.pixelColor(x, y), colour)) {
            sum += y;
            ++count;
        }
    }
    return count > 0 ? sum / count : -1;
}

// How many pixel columns hold the colour.
int columnsWith(const QImage& image, const QColor& colour)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        columns += rowOf(image, x, colour) >= 0 ? 1 : 0;
    return columns;
}

// k values in turn, 40 rounds a tenth of a second apart: series s prints
// 100 * (s + 1) + 7 throughout, so each has a row of its own, off the grid.
PointHistory interleaved(int k, int rounds = 40)
{
    PointHistory points(1000);
    for (int n = 0; n < rounds * k; ++n) {
        Point point{n * 0.1, 100.0 * (n % k + 1) + 7, 0, static_cast<std::uint8_t>(n % k)};
        points.append(point);
    }
    return points;
}

struct Drawn {
    QImage image;
    PlotMapping mapping;
};

Drawn draw(const PointHistory& points, const SeriesLook& look, const PlotViewport& viewport = {})
{
    Drawn drawn{QImage(800, 400, QImage::Format_ARGB32_Premultiplied), {}};
    QPainter painter(&drawn.image);
    drawn.mapping = paintPlot(painter, QRectF(0, 0, 800, 400), points, viewport, std::nullopt, look);
    return drawn;
}

SeriesLook looking(int count)
{
    SeriesLook look;
    look.count = count;
    return look;
}

class PlotSeriesWindowTest : public ::testing::Test {
protected:
    template <class T>
    T* child(const QString& name)
    {
        T* widget = window.findChild<T*>(name);
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << name.toStdString();
        return widget;
    }

    QString file(const char* name) const { return QString::fromStdString((dir.path() / name).string()); }

    test::TempDir dir;
    BoardPoints board{1000};
    PointRecording recording{board};
    PlotWindow window{board, recording};
};

}  // namespace

TEST(PlotSeriesTest, TheColoursReadOnThePlotAndStandApart)
{
    EXPECT_EQ(seriesColour(0), QColor::fromRgba(kCurveColour));  // one value: the curve as ever
    for (int s = 0; s < PointSeries::kMaxCount; ++s) {
        SCOPED_TRACE(s);
        EXPECT_GE(test::contrastRatio(seriesColour(s), QColor(Qt::white)), 3.0);
        for (int t = 0; t < s; ++t) {
            const QColor a = seriesColour(s);
            const QColor b = seriesColour(t);
            const int apart = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            EXPECT_GT(apart, 60) << "like series " << t;
        }
    }
}

TEST(PlotSeriesTest, EachSeriesIsDrawnInItsColourAtItsValues)
{
    for (const int k : {2, 3, 8}) {
        SCOPED_TRACE(k);
        const Drawn drawn = draw(interleaved(k), looking(k));
        for (int s = 0; s < k; ++s) {
            SCOPED_TRACE(s);
            const int x = static_cast<int>(drawn.mapping.x(k + 0.05));  // off the grid, left of the legend
            EXPECT_NEAR(rowOf(drawn.image, x, seriesColour(s)), drawn.mapping.y(100.0 * (s + 1) + 7), 2.5);
        }
    }
    // The sessions still break each series' line: none crosses the gap.
    PointHistory points = interleaved(2, 20);
    for (int n = 0; n < 40; ++n)
        points.append({20 + n * 0.1, 100.0 * (n % 2 + 1) + 7, 1, static_cast<std::uint8_t>(n % 2)});
    const Drawn drawn = draw(points, looking(2));
    for (int x = static_cast<int>(drawn.mapping.x(4.5)); x < drawn.mapping.x(19.5); ++x)
        for (int s = 0; s < 2; ++s)
            ASSERT_EQ(rowOf(drawn.image, x, seriesColour(s)), -1) << "series " << s << " at x " << x;
}

TEST(PlotSeriesTest, ColumnsOfSeveralSeriesAreThoseOfEachAlone)
{
    // One pass for all series gives each the columns it would have alone.
    const PointHistory points = interleaved(3, 300);
    const TimeRange range = PlotViewport().timeRange(points);
    const std::vector<ColumnReduction> all = reduceSeriesColumns(points, range, 200, 3);
    ASSERT_EQ(all.size(), 3u);
    for (std::uint8_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        PointHistory alone(1000);
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].series == s)
                alone.append(points[i]);
        const ColumnReduction one = reduceColumns(alone, range, 200);
        ASSERT_EQ(all[s].columns.size(), one.columns.size());
        for (std::size_t c = 0; c < one.columns.size(); ++c) {
            EXPECT_EQ(all[s].columns[c].x, one.columns[c].x);
            EXPECT_EQ(all[s].columns[c].first, one.columns[c].first);
            EXPECT_EQ(all[s].columns[c].high, one.columns[c].high);
        }
        EXPECT_EQ(all[s].count, one.count);
        EXPECT_EQ(all[s].extent->low, one.extent->low);
    }
}

TEST(PlotSeriesTest, AutoYFitsTheSeriesShownAndHiddenOnesAreNotDrawn)
{
    struct Case {
        std::vector<int> hidden;
        double low, high;  // the extent Y is fitted to
    };
    for (const Case& c : std::vector<Case>{{{}, 107, 307}, {{2}, 107, 207}, {{0, 1}, 307, 307}, {{0}, 207, 307}}) {
        SCOPED_TRACE(::testing::PrintToString(c.hidden));
        SeriesLook look = looking(3);
        for (const int s : c.hidden)
            look.shown[static_cast<std::size_t>(s)] = false;
        const Drawn drawn = draw(interleaved(3), look);
        EXPECT_EQ(drawn.mapping.values.low, PlotViewport().valueRange(ValueRange{c.low, c.high}).low);
        EXPECT_EQ(drawn.mapping.values.high, PlotViewport().valueRange(ValueRange{c.low, c.high}).high);
        for (int s = 0; s < 3; ++s) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), s) != c.hidden.end();
            if (hidden)
                EXPECT_EQ(columnsWith(drawn.image, seriesColour(s)), 0) << "series " << s;
            else
                EXPECT_GT(columnsWith(drawn.image, seriesColour(s)), 400) << "series " << s;
        }
    }
}

TEST(PlotSeriesTest, XyDrawsTheSecondOverTheFirst)
{
    // Pairs on the line y = 1000 - 2x: the curve falls from left to right.
    PointHistory points(1000);
    for (int n = 0; n < 100; ++n) {
        const double x = 10.0 * (n / 2);
        points.append({n * 0.1, n % 2 == 0 ? x : 1000 - 2 * x, 0, static_cast<std::uint8_t>(n % 2)});
    }
    SeriesLook look = looking(2);
    look.xy = true;
    const Drawn drawn = draw(points, look);
    // The vertical axis fits the second values, the time axis still serves the mouse.
    EXPECT_EQ(drawn.mapping.values.low, PlotViewport().valueRange(ValueRange{1000 - 2 * 490, 1000}).low);
    EXPECT_EQ(drawn.mapping.time.from, PlotViewport().timeRange(points).from);
    const QColor curve = seriesColour(0);
    double previous = -1;
    int columns = 0;
    // Below the legend.
    for (int x = 100; x < 700; x += 20) {
        const double row = rowOf(drawn.image, x, curve, 60);
        if (row < 0)
            continue;
        EXPECT_GT(row, previous) << "at x " << x;
        previous = row;
        ++columns;
    }
    EXPECT_GT(columns, 20);
    EXPECT_EQ(columnsWith(drawn.image, seriesColour(1)), 0);
}

TEST_F(PlotSeriesWindowTest, TheCountDealsTheNumbersAndTheCsvSaysWhose)
{
    EXPECT_FALSE(child<QWidget>(QStringLiteral("SeriesPanel"))->isVisibleTo(&window));
    child<QSpinBox>(QStringLiteral("SeriesCount"))->setValue(2);
    EXPECT_TRUE(child<QWidget>(QStringLiteral("SeriesPanel"))->isVisibleTo(&window));
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("SeriesName2"))->isVisibleTo(&window));
    EXPECT_FALSE(child<QLineEdit>(QStringLiteral("SeriesName3"))->isVisibleTo(&window));
    EXPECT_EQ(window.seriesLook().count, 2);

    const QString live = file("live.csv");
    ASSERT_TRUE(window.startRecording(live));
    EXPECT_FALSE(child<QSpinBox>(QStringLiteral("SeriesCount"))->isEnabled());  // the header holds
    for (int n = 0; n < 4; ++n)
        board.append({n * 0.5, 10.0 + n, 0});
    window.stopRecording();
    EXPECT_TRUE(child<QSpinBox>(QStringLiteral("SeriesCount"))->isEnabled());
    const QString saved = file("saved.csv");
    ASSERT_TRUE(window.savePoints(saved));
    for (const QString& path : {live, saved}) {
        QFile csv(path);
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        EXPECT_EQ(csv.readAll(), "time_s,series,value\n0.000,1,10\n0.500,2,11\n1.000,1,12\n1.500,2,13\n");
    }

    // Re-sync from the window: a pause restarts at the first.
    child<QCheckBox>(QStringLiteral("Resync"))->setChecked(true);
    child<QDoubleSpinBox>(QStringLiteral("ResyncGap"))->setValue(0.8);
    EXPECT_EQ(board.series().resyncGap(), 0.8);
    board.append({1.6, 1, 0});  // the first of a pair
    board.append({3.0, 1, 0});  // the board restarted: the first again
    EXPECT_EQ(board.history().newest().series, 0);
    child<QCheckBox>(QStringLiteral("Resync"))->setChecked(false);
    EXPECT_EQ(board.series().resyncGap(), std::nullopt);

    // Back to one value: the two series kept are still shown until a clear.
    child<QSpinBox>(QStringLiteral("SeriesCount"))->setValue(1);
    EXPECT_EQ(window.seriesLook().count, 2);
    window.clear();
    EXPECT_EQ(window.seriesLook().count, 1);
    EXPECT_FALSE(child<QWidget>(QStringLiteral("SeriesPanel"))->isVisibleTo(&window));
}

TEST_F(PlotSeriesWindowTest, ThePictureShowsTheLegendOfTheCurvesShown)
{
    window.resize(800, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    child<QSpinBox>(QStringLiteral("SeriesCount"))->setValue(3);
    child<QLineEdit>(QStringLiteral("SeriesName1"))->setText(QStringLiteral("Speed"));
    child<QCheckBox>(QStringLiteral("SeriesShown3"))->setChecked(false);
    for (int n = 0; n < 60; ++n)
        board.append({n * 0.1, 10.0 * (n % 3), 0});

    const QString svg = file("plot.svg");
    ASSERT_TRUE(window.savePicture(svg));
    QFile drawing(svg);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QByteArray text = drawing.readAll();
    EXPECT_TRUE(text.contains(">Speed<")) << "no legend";
    EXPECT_TRUE(text.contains(">Value 2<"));
    EXPECT_FALSE(text.contains(">Value 3<")) << "a hidden curve in the legend";

    // The PNG has the legend's strokes in the colours of the curves shown.
    const QString png = file("plot.png");
    ASSERT_TRUE(window.savePicture(png));
    const QImage image(png);
    const QImage corner = image.copy(image.width() - 150, 0, 150, 80);
    EXPECT_GT(columnsWith(corner, seriesColour(0)), 10);
    EXPECT_GT(columnsWith(corner, seriesColour(1)), 10);
    EXPECT_EQ(columnsWith(image, seriesColour(2)), 0);
}

TEST_F(PlotSeriesWindowTest, ValuesChangedAndChangedBackPutEveryValueOnItsOwnCurveAgain)
{
    // The board prints eight values in turn, value v as 10 * v; the user
    // tries 3, clears, and goes back to 8 while it prints.
    QSpinBox* values = child<QSpinBox>(QStringLiteral("SeriesCount"));
    int printed = 0;
    const auto print = [&](int numbers) {
        for (int i = 0; i < numbers; ++i, ++printed)
            board.append({printed * 0.1, 10.0 * (printed % 8), 0});
    };
    values->setValue(8);
    print(13);
    values->setValue(3);
    print(7);
    window.clear();
    print(2);
    values->setValue(8);
    print(17);
    const PointHistory& points = board.history();
    for (std::size_t i = points.size() - 17; i < points.size(); ++i)
        EXPECT_EQ(points[i].value, 10.0 * points[i].series) << "point " << i;
    // The newest number, the 39th, is the board's seventh value: the legend names it so.
    ASSERT_EQ(printed, 39);
    EXPECT_EQ(window.seriesLook().name(points.newest().series), QStringLiteral("Value 7"));
}
