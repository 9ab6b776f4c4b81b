/*
 * Runs a second copy of this test program as a child process that builds a small program by
 * clicks, waits until its recovery copy is kept, prints "kept" and then idles. The parent starts
 * it in the constructor, calls waitUntilKept to read that line, then kill ends it as a crash
 * would; the destructor kills it if it still runs.
 */
#include "killedwindow.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "doubles/fakeboard.h"
#include "editor/editor.h"
#include "files/programfile.h"
#include "recoveryfiles.h"
#include "window/mainwindow.h"

namespace nubric::test {

namespace {

// One limit for each wait: the recovery copy, the process start, the line, and the finish.
constexpr int kWaitMilliseconds = 30000;

}  // namespace

QStringList killedProgram()
{
    QStringList program;
    for (const char* line : kKilledProgram)
        program << QString::fromLatin1(line);
    return program;
}

int editUntilKept(const char* folder)
{
    // Set before the window is made, so the window works in folder.
    std::filesystem::current_path(folder);
    FakeBoard board;
    MainWindow window(board.maker());
    window.show();
    QTest::qWait(10);  // the start-up offer: there is no copy yet
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("5"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command54")), Qt::LeftButton);
    const std::string program = programFileText(window.editor().list().lines());
    const auto kept = [&] {
        const std::vector<std::string> programs = keptPrograms(folder);
        return std::find(programs.begin(), programs.end(), program) != programs.end();
    };
    if (!QTest::qWaitFor(kept, kWaitMilliseconds))
        return 1;
    std::puts("kept");
    // Flushed at once, or the parent may wait for a line still held in the buffer.
    std::fflush(stdout);
    // Never returns; only a kill ends the process.
    for (;;)
        QTest::qWait(1000);
}

KilledWindow::KilledWindow(const std::filesystem::path& folder)
{
    // The same executable, given the two arguments that main checks for (argc == 3).
    m_process.setProgram(QCoreApplication::applicationFilePath());
    m_process.setArguments({QString::fromLatin1(kEditUntilKept), QString::fromStdString(folder.string())});
    // The child's errors reach the parent's stderr; its stdout stays readable here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
}

KilledWindow::~KilledWindow()
{
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

bool KilledWindow::waitUntilKept()
{
    if (!m_process.waitForStarted(kWaitMilliseconds))
        return false;
    // Also stops when the child ends early; then readLine gives no "kept".
    if (!QTest::qWaitFor([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
                         kWaitMilliseconds))
        return false;
    return m_process.readLine().trimmed() == "kept";
}

bool KilledWindow::kill()
{
    m_process.kill();
    // False if the child outlived the wait or ended normally.
    return m_process.waitForFinished(kWaitMilliseconds) && m_process.exitStatus() == QProcess::CrashExit;
}

}  // namespace nubric::test
