// The window while its board takes nothing: a board that really holds every
// write (FakeBoard stalled), and the window's event loop asked to answer all
// the while.
#include <QPlainTextEdit>
#include <QTest>
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "doubles/fedportfacts.h"
#include "files/programfile.h"
#include "support/eventloop.h"
#include "support/loopprobe.h"
#include "windowfixture.h"

using namespace nubric;
using namespace std::chrono_literals;

namespace {

// One frame of a screen drawing 60 a second.
constexpr auto kFrame = 16ms;
constexpr double kFrameMilliseconds = 16;
// A stop ends whatever a port does within this, stalled device or not.
constexpr auto kStopPromise = 500ms;

class StalledBoardTest : public test::WindowFixture {};

}  // namespace

TEST_F(StalledBoardTest, TheWindowAnswersWithinAFrameWhileItsBoardTakesNothing)
{
    m_folder.write("Nubric.ini", "/dev/ttyUSB0\r\n");
    m_folder.write("long.nubr", programFileText(std::vector<std::string>(255, "0x0101  A = 1")));
    openOnFakeBoard(std::make_unique<FedPortFacts>());
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    m_port->stall();
    {
        SCOPED_TRACE("a click that connects");
        EXPECT_LT(test::timed([&] { QTest::mouseClick(box->viewport(), Qt::LeftButton); }), kFrame);
        waitForConnect();
        ASSERT_TRUE(m_form->session().connected());
    }
    {
        SCOPED_TRACE("a typed answer");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("5"));
        const test::LoopProbe probe;
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_port->blocked(); }, 10000));
        QTest::qWait(300);  // the answer waits for the board; the window goes on
        EXPECT_TRUE(m_port->blocked());
        EXPECT_LT(probe.median(), kFrameMilliseconds);
    }
    {
        SCOPED_TRACE("closing while a send waits for the board");
        type("Text9", QStringLiteral("long"));
        click("Command63");  // Open: nothing unsaved, so closing asks nothing
        click("Command60");  // Run: the answer gives way, the send waits for the board
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_port->actions().back().starts_with("sendText p"); }, 10000));
        ASSERT_TRUE(m_port->blocked());
        EXPECT_LT(test::timed([&] {
                      m_form->close();
                      m_form.reset();
                  }),
                  kStopPromise);
        EXPECT_FALSE(m_port->blocked());
    }
}
