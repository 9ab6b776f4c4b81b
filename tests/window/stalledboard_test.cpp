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

// A window that waited on the stalled board would be held until the stall's
// 5 s deadline; this bound tells that apart from a slow or loaded machine
// (sanitizers, shared CI). Whether it answers within a frame is a figure the
// stall benchmark prints, not a test's pass or fail.
constexpr auto kNeverHeld = 250ms;
constexpr double kNeverHeldMilliseconds = 250;
// A stop ends whatever a port does within this, stalled device or not.
constexpr auto kStopPromise = 500ms;

class StalledBoardTest : public test::WindowFixture {};

}  // namespace

TEST_F(StalledBoardTest, TheWindowIsNeverHeldWhileItsBoardTakesNothing)
{
    m_folder.write("Nubric.ini", "/dev/ttyUSB0\r\n");
    m_folder.write("long.nubr", programFileText(std::vector<std::string>(255, "0x0101  A = 1")));
    openOnFakeBoard(std::make_unique<FedPortFacts>());
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    m_port->stall();
    {
        SCOPED_TRACE("a click that connects");
        EXPECT_LT(test::timed([&] { QTest::mouseClick(box->viewport(), Qt::LeftButton); }), kNeverHeld);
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
        EXPECT_LT(probe.median(), kNeverHeldMilliseconds);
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
