#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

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
    return name == "File1" || name == "List1" || name == "Text8";
}

class GrowingWindowTest : public test::WindowFixture {
protected:
    MainWindow& open()
    {
        return openOnFakeBoard();
    }

    std::map<std::string, QRect> geometries() const
    {
        std::map<std::string, QRect> placed;
        for (const QWidget* widget : m_form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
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
    EXPECT_EQ(form.size(), QSize(774, 446));
    EXPECT_EQ(form.minimumSize(), QSize(774, 446));
    EXPECT_EQ(geometries(), kDefaultGeometries);

    // Grown and back, nothing has moved.
    form.resize(1300, 900);
    form.resize(774, 446);
    EXPECT_EQ(geometries(), kDefaultGeometries);
}

TEST_F(GrowingWindowTest, ALargerWindowGivesItsRoomToTheListsAndTheTerminal)
{
    MainWindow& form = open();
    const QSize sizes[] = {{775, 447}, {1200, 800}, {1920, 1080}, {2000, 446}, {774, 1000}, {777, 449}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        form.resize(size);
        ASSERT_EQ(form.size(), size);
        const int wider = size.width() - 774;
        const int taller = size.height() - 446;
        const std::map<std::string, QRect> placed = geometries();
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
        EXPECT_EQ(listsWider, wider);
        for (const char* name : {"File1", "List1", "Text8"})
            EXPECT_EQ(placed.at(name).height() - kDefaultGeometries.at(name).height(), taller) << name;
        EXPECT_EQ(placed.at("Text8").bottom(), form.rect().bottom() - (445 - kDefaultGeometries.at("Text8").bottom()));
        EXPECT_EQ(placed.at("Command65").right(), form.rect().right() - (773 - kDefaultGeometries.at("Command65").right()));
    }
}

TEST_F(GrowingWindowTest, ItCannotBeMadeSmallerThanItOpens)
{
    MainWindow& form = open();
    for (const QSize size : {QSize(500, 300), QSize(773, 446), QSize(774, 445), QSize(0, 0)}) {
        form.resize(size);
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

    const QString settings =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/nubric/nubric.conf";
    EXPECT_TRUE(QFileInfo::exists(settings)) << settings.toStdString();
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.path())) << "something was written in the working folder";

    MainWindow& second = open();
    second.hide();
    restoreWindowGeometry(second);
    second.show();
    EXPECT_EQ(second.geometry(), kept);
    EXPECT_EQ(child<QWidget>("Text8")->height(), kDefaultGeometries.at("Text8").height() + 700 - 446);

    // A record that cannot be read leaves the window at its size.
    ASSERT_TRUE(second.close());
    QSettings(QSettings::UserScope, "nubric", "nubric").setValue("window/geometry", QByteArray("garbage"));
    MainWindow& third = open();
    restoreWindowGeometry(third);
    EXPECT_EQ(third.size(), QSize(774, 446));

    // The height a notice took is not kept: the next start has no notice.
    third.notice().showNotice(NoticeBar::Level::Information, QStringLiteral("1000 is read as binary: 8"));
    ASSERT_GT(third.height(), 446);
    ASSERT_TRUE(third.close());
    MainWindow& fourth = open();
    fourth.hide();
    restoreWindowGeometry(fourth);
    EXPECT_EQ(fourth.size(), QSize(774, 446));
}
