#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "doubles/fedportfacts.h"
#include "port/portfacts.h"
#include "support/portinfos.h"
#include "window/controltable.h"
#include "window/mainwindow.h"
#include "window/noticebar.h"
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

    NoticeBar* notice() { return child<NoticeBar>("Notice"); }
    QLabel* noticeText() { return child<QLabel>("NoticeText"); }
    // The text as read, without the places it may break a line.
    QString said() { return noticeText()->text().remove(QChar(0x200B)); }

    FedPortFacts* m_facts = nullptr;
};

}  // namespace

TEST_F(DiagnosisTest, AFailedPortIsSaidInTheNoticeBarUntilClosedOrThePortOpens)
{
    m_folder.write("Nubric.ini", "/dev/ttyUSB0\r\n");
    MainWindow& form = open();
    m_facts->present = {portInfo("/dev/ttyACM0", 0xcafe, 0x4001, "USB board")};
    m_port->failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"});
    EXPECT_FALSE(notice()->isVisible());

    clickTerminal();
    auto* terminal = child<QPlainTextEdit>("Text8");
    const QString reason = "no such port: /dev/ttyUSB0; present: /dev/ttyACM0 (USB board, cafe:4001). "
                           "Right-click the terminal box to choose it.";
    EXPECT_EQ(terminal->toPlainText(), "COM ERROR");  // the box's text as ever
    ASSERT_TRUE(notice()->isVisible());
    EXPECT_EQ(notice()->level(), NoticeBar::Level::Error);
    EXPECT_EQ(said(), reason);
    EXPECT_EQ(notice()->text(), reason);

    // It covers no control, whatever the window's size.
    for (const QSize size : {form.size(), QSize(1100, 700)}) {
        form.resize(size.width(), size.height() + notice()->room().height);
        for (const Control& control : controlTable()) {
            const QWidget* widget = form.findChild<QWidget*>(QString::fromLatin1(control.name));
            ASSERT_NE(widget, nullptr);
            EXPECT_FALSE(widget->geometry().intersects(notice()->geometry())) << control.name;
        }
        EXPECT_TRUE(form.rect().contains(notice()->geometry()));
    }

    // Screen readers hear it as an alert (sent as one; the test's display has no reader to receive it).
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(notice());
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), "Error: " + reason);

    // It stays while the user works on: a click stores a line.
    QTest::mouseClick(child<QPushButton>("Command64"), Qt::LeftButton);
    EXPECT_TRUE(notice()->isVisible());
    EXPECT_EQ(rows(), QStringList{"0x4A00  Nop "});
    EXPECT_EQ(terminal->toPlainText(), "COM ERROR");

    // Closed, it is gone; the next failed click says it again.
    QTest::mouseClick(child<QToolButton>("NoticeClose"), Qt::LeftButton);
    EXPECT_FALSE(notice()->isVisible());
    clickTerminal();
    EXPECT_TRUE(notice()->isVisible());
    EXPECT_EQ(said(), reason);

    // The port opening takes away its own notice only, not one that came after it.
    form.notice().showNotice(NoticeBar::Level::Information, QStringLiteral("something else"));
    m_port->failOpens(std::nullopt);
    clickTerminal();
    EXPECT_TRUE(notice()->isVisible());
    EXPECT_EQ(notice()->text(), "something else");
}

TEST_F(DiagnosisTest, AClickThatConnectsLeavesNothingToSay)
{
    m_folder.write("Nubric.ini", "/dev/ttyUSB0\r\n");
    open();
    m_port->failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"});
    clickTerminal();
    ASSERT_TRUE(notice()->isVisible());
    m_port->failOpens(std::nullopt);
    clickTerminal();
    EXPECT_FALSE(notice()->isVisible());
    EXPECT_EQ(m_form->height(), m_form->minimumHeight()) << "the height the notice took is given back";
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
    ASSERT_TRUE(notice()->isVisible());
    EXPECT_TRUE(said().contains(QString::fromStdString(path)));
    // Its widest unbreakable piece fits: nothing runs past the right edge.
    EXPECT_LE(noticeText()->minimumSizeHint().width(), noticeText()->width());
    EXPECT_GE(noticeText()->height(), noticeText()->heightForWidth(noticeText()->width()));
}

TEST_F(DiagnosisTest, MarkupInTheReasonIsShownAsWritten)
{
    m_folder.write("Nubric.ini", "<b>COM</b>\r\n");
    open();
    clickTerminal();
    ASSERT_TRUE(notice()->isVisible());
    EXPECT_EQ(noticeText()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(said().startsWith("no port named <b>COM</b>:")) << said().toStdString();
}
