#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "doubles/fedportfacts.h"
#include "port/portfacts.h"
#include "support/portinfos.h"
#include "window/mainwindow.h"
#include "windowfixture.h"

using namespace nubric;
using nubric::test::portInfo;

namespace {

class DiagnosisTest : public test::WindowFixture {
protected:
    MainWindow& open()
    {
        auto facts = std::make_unique<FedPortFacts>();
        m_facts = facts.get();
        return openOnFakeBoard(std::move(facts));
    }

    void clickTerminal() { clickIntoBox(); }

    QLabel* balloon() { return child<QLabel>("Text8Diagnosis"); }

    // The balloon's text as read, without the places it may break a line.
    QString said() { return balloon()->text().remove(QChar(0x200B)); }

    FedPortFacts* m_facts = nullptr;
};

}  // namespace

TEST_F(DiagnosisTest, AFailedPortIsExplainedAboveTheBoxUntilTheNextClick)
{
    m_folder.write("Nubric.ini", "/dev/ttyUSB0\r\n");
    MainWindow& form = open();
    m_facts->present = {portInfo("/dev/ttyACM0", 0xcafe, 0x4001, "USB board")};
    m_port->failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"});
    EXPECT_FALSE(balloon()->isVisible());

    clickTerminal();
    auto* terminal = child<QPlainTextEdit>("Text8");
    const QString reason = "no such port: /dev/ttyUSB0; present: /dev/ttyACM0 (USB board, cafe:4001). "
                           "Right-click the terminal box to choose it.";
    EXPECT_EQ(terminal->toPlainText(), "COM ERROR");  // the box's text as ever
    ASSERT_TRUE(balloon()->isVisible());
    EXPECT_EQ(said(), reason);
    // Just above the box, as wide as it, wholly in the window, the box's text left free.
    const QRect box = terminal->geometry();
    EXPECT_EQ(balloon()->geometry().left(), box.left());
    EXPECT_EQ(balloon()->width(), box.width());
    EXPECT_LT(balloon()->geometry().bottom(), box.top());
    EXPECT_GE(balloon()->geometry().bottom(), box.top() - 4);
    EXPECT_TRUE(form.rect().contains(balloon()->geometry()));
    EXPECT_GE(balloon()->height(), balloon()->heightForWidth(box.width()));

    // Screen readers hear it as an alert (sent as one; the test's display has no reader to receive it).
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(balloon());
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), reason);

    // It stays while nothing is clicked, even as the window grows.
    QTest::qWait(50);
    form.resize(1100, 700);
    EXPECT_TRUE(balloon()->isVisible());
    EXPECT_EQ(balloon()->geometry().left(), terminal->geometry().left());
    EXPECT_LT(balloon()->geometry().bottom(), terminal->geometry().top());

    // The next click takes it away and still does what it does: here, it stores a line.
    const QPoint under = balloon()->geometry().center();
    QWidget* beneath = form.childAt(under);
    ASSERT_NE(beneath, nullptr);
    EXPECT_NE(beneath, balloon()) << "the balloon takes no clicks";
    QTest::mouseClick(child<QPushButton>("Command64"), Qt::LeftButton);
    EXPECT_FALSE(balloon()->isVisible());
    EXPECT_EQ(rows(), QStringList{"0x4A00  Nop "});
    EXPECT_EQ(terminal->toPlainText(), "COM ERROR");

    // A click into the box that connects leaves nothing to say.
    clickTerminal();
    EXPECT_TRUE(balloon()->isVisible());
    m_port->failOpens(std::nullopt);
    clickTerminal();
    EXPECT_FALSE(balloon()->isVisible());
}

TEST_F(DiagnosisTest, ALongPathBreaksAtItsSlashesAndIsNeverCut)
{
    const std::string path =
        "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0";
    m_folder.write("Nubric.ini", path + "\r\n");
    open();
    m_facts->present = {portInfo("/dev/ttyACM0", 0xcafe, 0x4001, "USB board"), portInfo("/dev/ttyS0")};
    m_port->failOpens(PortError{PortErrorKind::NoSuchPort, path});
    clickTerminal();
    ASSERT_TRUE(balloon()->isVisible());
    EXPECT_TRUE(said().contains(QString::fromStdString(path)));
    // Its widest unbreakable piece fits: nothing runs past the right edge.
    EXPECT_LE(balloon()->minimumSizeHint().width(), balloon()->width());
    EXPECT_GE(balloon()->height(), balloon()->heightForWidth(balloon()->width()));
}

TEST_F(DiagnosisTest, MarkupInTheReasonIsShownAsWritten)
{
    m_folder.write("Nubric.ini", "<b>COM</b>\r\n");
    open();
    clickTerminal();
    ASSERT_TRUE(balloon()->isVisible());
    EXPECT_EQ(balloon()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(said().startsWith("no port named <b>COM</b>:")) << said().toStdString();
}
