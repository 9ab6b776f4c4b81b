#include <QApplication>
#include <QFile>
#include <cstring>

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "killedwindow.h"
#include "window/windowapplication.h"

// The window tests need a widget application, created as the real program does.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    nubric::nameApplication();
    if (argc == 3 && std::strcmp(argv[1], nubric::test::kEditUntilKept) == 0) {
        QApplication application(argc, argv);
        nubric::setUpApplication();
        return nubric::test::editUntilKept(argv[2]);
    }
    // Recovery copies go to a data folder of this run's own, never the user's.
    const nubric::test::TempDir data;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    // The same for the user's settings, where the window keeps its size.
    const nubric::test::TempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
    // A screen as large as a desktop's, not the offscreen platform's 800 x 600,
    // so that the window may be zoomed as far as it goes.
    QFile screens(QString::fromStdString((config.path() / "screens.json").string()));
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open(QIODevice::WriteOnly)) {
        screens.write(R"({"screens": [{"name": "Desk", "x": 0, "y": 0, "width": 2560, "height": 1600}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication application(argc, argv);
    nubric::setUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
