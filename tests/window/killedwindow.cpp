#include "killedwindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "files/recoverycopy.h"
#include "link/recordingserialport.h"
#include "window/mainwindow.h"

namespace nubric::test {

int editUntilKept(const char* folder)
{
    std::filesystem::current_path(folder);
    MainWindow window(std::make_unique<RecordingSerialPort>());
    window.show();
    QTest::qWait(10);  // the start-up offer: there is no copy yet
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("5"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command54")), Qt::LeftButton);
    const RecoveryCopy copy(RecoveryCopy::defaultFolder(), folder);
    if (!QTest::qWaitFor([&] { return copy.find().has_value(); }, 20000))
        return 1;
    std::puts("kept");
    std::fflush(stdout);
    for (;;)
        QTest::qWait(1000);
}

}  // namespace nubric::test
