// The board model window as a user meets it: opened by its key, nothing of
// the model made before; a breakpoint set on a line by F9 and by the program
// list's menu; Run pausing there with the line marked in the list; Step;
// Input A answered in its serial line; an edit that parts the list from the
// model; its controls named for screen readers and reached by keys.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <fstream>
#include <functional>

#include "document/breakpoints.h"
#include "document/programdocument.h"
#include "session/modelrunner.h"
#include "window/boardmodelwindow.h"
#include "window/noticebar.h"
#include "window/pinleds.h"
#include "windowfixture.h"

using namespace nubric;

namespace {

// Rows: 0 remark, 1 Pdir, 2 Input A, 3 label, 4 Print A, 5 A + 1, 6 Pout = A, 7 PWM1 = A, 8 Goto.
const char* const kProgram =
    "              REM Answer, then count\r\n"
    "0x09FF  Pdir = 255\r\n"
    "0x4100  Input A \r\n"
    "              L1:\r\n"
    "0x4200  Print A \r\n"
    "0x2800  A = A + 1 \r\n"
    "0x4500  Pout = A \r\n"
    "0x4300  PWM1 = A \r\n"
    "0x2002  Goto L1:\r\n";

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 10'000)
        QTest::qWait(5);
    return done();
}

class BoardModelWindowTest : public test::WindowFixture {
protected:
    BoardModelWindow& openModel()
    {
        { std::ofstream("answer.nubr", std::ios::binary) << kProgram; }
        MainWindow& form = openOnFakeBoard();
        form.openProgramNamed(QStringLiteral("answer.nubr"));
        EXPECT_EQ(form.boardModelWindow(), nullptr) << "made before it was opened";
        EXPECT_EQ(form.modelRunner(), nullptr);
        press(form, child<QWidget>("List1"), Qt::Key_M, Qt::ControlModifier);
        EXPECT_NE(form.boardModelWindow(), nullptr) << "Ctrl+M opened nothing";
        return *form.boardModelWindow();
    }

    QString rowSaid(int row)
    {
        const QAbstractItemModel* model = child<QAbstractItemView>("List1")->model();
        return model->data(model->index(row, 0), Qt::AccessibleTextRole).toString();
    }

    // A key pressed where the user is: its window active, the control focused.
    static void press(QWidget& window, QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // The platform without a window manager leaves a second window inactive: made active as a click would.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        control->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(control, key, modifiers);
    }

    void press(BoardModelWindow& window, Qt::Key key) { press(window, in<QPushButton>(window, "ModelRun"), key); }

    void pressInList(int row, Qt::Key key)
    {
        clickRow("List1", row);
        press(*m_form, child<QWidget>("List1"), key);
    }

    template <class T>
    static T* in(QWidget& window, const char* name)
    {
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }
};

}  // namespace

TEST_F(BoardModelWindowTest, RunPausesAtABreakpointStepsAndTakesInputAsAnswer)
{
    BoardModelWindow& window = openModel();
    const ModelRunner& runner = *m_form->modelRunner();
    window.findChild<QComboBox*>(QStringLiteral("ModelSpeed"))->setCurrentIndex(3);
    ASSERT_EQ(runner.speed(), ModelSpeed::Fastest);

    // F9 on the selected line, and again to take it off; on a remark it says why not.
    pressInList(6, Qt::Key_F9);
    EXPECT_EQ(rowSaid(6), "0x4500  Pout = A  (breakpoint)");
    pressInList(6, Qt::Key_F9);
    EXPECT_TRUE(rowSaid(6).isEmpty()) << rowSaid(6).toStdString();
    pressInList(0, Qt::Key_F9);
    EXPECT_TRUE(m_form->notice().text().contains("Line 1 runs nothing")) << m_form->notice().text().toStdString();
    pressInList(6, Qt::Key_F9);

    // Run sends the program; Input A waits for the answer typed in the serial line.
    QTest::mouseClick(in<QPushButton>(window, "ModelRun"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return runner.model().status() == BoardStatus::Waiting; }));
    ASSERT_TRUE(waitFor([&] { return window.statusText() == "Input A on line 3 waits for an answer."; }))
        << window.statusText().toStdString();
    EXPECT_EQ(rowSaid(2), "0x4100  Input A  (runs next)");
    auto* answer = in<QLineEdit>(window, "ModelAnswer");
    QTest::keyClicks(answer, "0x1F");
    QTest::keyClick(answer, Qt::Key_Return);

    // Paused at the breakpoint, the line marked in the list and said in the window.
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(runner.halt(), Halt::Breakpoint);
    EXPECT_EQ(rowSaid(6), "0x4500  Pout = A  (breakpoint, runs next)");
    // Seen as well as said: an icon on the marked rows, the next line in bold.
    const QAbstractItemModel* list = child<QAbstractItemView>("List1")->model();
    EXPECT_FALSE(list->index(6, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(list->index(6, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(list->index(5, 0).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(list->index(5, 0).data(Qt::FontRole).isValid());
    EXPECT_EQ(window.statusText(), "Paused at the breakpoint on line 7.");
    EXPECT_EQ(window.printedText(), "> 31\n31") << "the answer, then Print A's number";
    EXPECT_EQ(runner.model().state().a, 32);

    // Step runs Pout = A: the LEDs show it.
    press(window, Qt::Key_F10);
    EXPECT_EQ(rowSaid(7), "0x4300  PWM1 = A  (runs next)");
    EXPECT_EQ(rowSaid(6), "0x4500  Pout = A  (breakpoint)");
    ASSERT_TRUE(waitFor([&] { return in<PinLeds>(window, "ModelPout")->accessibleDescription().startsWith(
                                         "pin 7 output off, pin 6 output off, pin 5 output on"); }))
        << in<PinLeds>(window, "ModelPout")->accessibleDescription().toStdString();
    press(window, Qt::Key_F10);
    ASSERT_TRUE(waitFor([&] { return in<QProgressBar>(window, "ModelPwm1")->value() == 32; }));

    // F5 goes on round the loop to the breakpoint again.
    press(window, Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return !runner.running(); }));
    EXPECT_EQ(runner.model().state().a, 33);
    EXPECT_TRUE(window.printedText().endsWith("31\n32"));

    // Closed (Esc) while it runs, it pauses; opened again, it is where it was.
    press(window, Qt::Key_F5);
    EXPECT_TRUE(runner.running());
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(runner.running());
    press(*m_form, child<QWidget>("List1"), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(m_form->boardModelWindow(), &window);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(BoardModelWindowTest, AnEditAfterRunSaysSoAndTheListMarksNoLineUntilTheNextRun)
{
    BoardModelWindow& window = openModel();
    press(window, Qt::Key_F10);
    EXPECT_EQ(rowSaid(1), "0x09FF  Pdir = 255 (runs next)") << "the first step stays before the first line";
    EXPECT_TRUE(window.editedText().isEmpty());

    // An instruction put before the marked line: the model's addresses no longer name the rows.
    clickRow("List1", 1);
    click("Command64");  // Nop
    ASSERT_TRUE(m_form->document().isModified());
    ASSERT_TRUE(waitFor([&] { return !window.editedText().isEmpty(); }));
    EXPECT_TRUE(window.editedText().contains("edited after it was sent")) << window.editedText().toStdString();
    for (int row = 0; row < 10; ++row)
        EXPECT_FALSE(rowSaid(row).contains("runs next")) << row;

    // Step sends the edited program afresh: marks again, from its first line.
    press(window, Qt::Key_F10);
    EXPECT_TRUE(window.editedText().isEmpty());
    EXPECT_TRUE(rowSaid(1).endsWith("(runs next)")) << rowSaid(1).toStdString();
}

TEST_F(BoardModelWindowTest, TheProgramListsMenuSetsABreakpointAndOpensTheModel)
{
    { std::ofstream("answer.nubr", std::ios::binary) << kProgram; }
    MainWindow& form = openOnFakeBoard();
    form.openProgramNamed(QStringLiteral("answer.nubr"));
    auto* list = child<QAbstractItemView>("List1");
    const QPoint at = list->visualRect(list->model()->index(4, 0)).center();
    QMetaObject::invokeMethod(list, "customContextMenuRequested", Q_ARG(QPoint, at));
    auto* menu = form.findChild<QMenu*>(QStringLiteral("ProgramMenu"));
    ASSERT_NE(menu, nullptr);
    QAction* breakpoint = entry(menu, "BreakpointAction");
    ASSERT_NE(breakpoint, nullptr);
    EXPECT_TRUE(breakpoint->isEnabled());
    EXPECT_FALSE(breakpoint->isChecked());
    breakpoint->trigger();
    EXPECT_EQ(rowSaid(4), "0x4200  Print A  (breakpoint)");
    EXPECT_EQ(form.boardModelWindow(), nullptr) << "a breakpoint makes no model";
    menu->close();

    // On a label line the entry is greyed and says why.
    QMetaObject::invokeMethod(list, "customContextMenuRequested",
                              Q_ARG(QPoint, list->visualRect(list->model()->index(3, 0)).center()));
    menu = form.findChildren<QMenu*>(QStringLiteral("ProgramMenu")).last();
    EXPECT_FALSE(entry(menu, "BreakpointAction")->isEnabled());
    entry(menu, "BoardModelAction")->trigger();
    ASSERT_NE(form.boardModelWindow(), nullptr);
    EXPECT_TRUE(form.boardModelWindow()->isVisible());
}

TEST_F(BoardModelWindowTest, EveryControlIsNamedAndTheInputsReachTheModel)
{
    BoardModelWindow& window = openModel();
    const ModelRunner& runner = *m_form->modelRunner();
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->focusPolicy() == Qt::NoFocus
            || qobject_cast<QMenu*>(widget) != nullptr || widget->objectName().startsWith("qt_"))
            continue;
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(said, nullptr);
        EXPECT_FALSE(said->text(QAccessible::Name).isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
    in<QCheckBox>(window, "ModelPin5")->setChecked(true);
    in<QCheckBox>(window, "ModelPin0")->setChecked(true);
    EXPECT_EQ(runner.model().state().pins, 0b0010'0001);
    in<QSlider>(window, "ModelAd2")->setValue(200);
    EXPECT_EQ(runner.model().state().analog[2], 200);
    EXPECT_EQ(in<QLabel>(window, "ModelAd2Value")->text(), "200");
    EXPECT_EQ(PinLeds::describe(0b1000'0001, 0b1100'0001),
              "pin 7 output on, pin 6 output off, pin 5 input, pin 4 input, pin 3 input, pin 2 input, "
              "pin 1 input, pin 0 output on");
}

TEST_F(BoardModelWindowTest, TabReachesEveryControlInReadingOrder)
{
    BoardModelWindow& window = openModel();
    press(window, Qt::Key_Tab);
    // Round once; the banner holds the focus for a second Tab, on its link.
    QStringList reached{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = QApplication::focusWidget()->objectName();
        if (name == reached.front())
            break;
        if (name != reached.back())
            reached << name;
    }
    // Pause takes no focus while nothing runs; the rest in the order they read.
    const QStringList expected = {"ModelStep", "ModelReset", "ModelSpeed", "ModelInstructionTime",
                                  "ModelPin7", "ModelPin6", "ModelPin5", "ModelPin4", "ModelPin3", "ModelPin2",
                                  "ModelPin1", "ModelPin0", "ModelAd0", "ModelAd1", "ModelAd2", "ModelPrinted",
                                  "ModelAnswer", "ModelBanner", "ModelRun"};
    for (const QString& name : expected)
        EXPECT_TRUE(reached.contains(name)) << name.toStdString() << " not reached: "
                                            << reached.join(", ").toStdString();
    EXPECT_LT(reached.indexOf("ModelReset"), reached.indexOf("ModelPin7"));
    EXPECT_LT(reached.indexOf("ModelAd2"), reached.indexOf("ModelAnswer"));
    EXPECT_EQ(reached.size(), expected.size()) << reached.join(", ").toStdString();
}

// Each redraw setting the buttons' texts anew would have a screen reader
// hear them up to sixty times a second: they change only as the model
// starts, stops or waits.
TEST_F(BoardModelWindowTest, TheButtonsChangeOnlyAsTheModelStartsAndStops)
{
    BoardModelWindow& window = openModel();
    window.findChild<QComboBox*>(QStringLiteral("ModelSpeed"))->setCurrentIndex(3);
    const ModelRunner& runner = *m_form->modelRunner();
    press(window, Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return runner.model().status() == BoardStatus::Waiting; }));
    auto* answer = in<QLineEdit>(window, "ModelAnswer");
    QTest::keyClicks(answer, "1");
    QTest::keyClick(answer, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return runner.model().state().steps > 1000 && window.statusText() == "Running."; }))
        << "the endless loop runs";

    struct Counter : QObject {
        int told = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ToolTipChange)
                ++told;
            return false;
        }
    } counter;
    for (const char* name : {"ModelRun", "ModelPause", "ModelStep"})
        in<QPushButton>(window, name)->installEventFilter(&counter);
    const int redraws = window.redraws();
    EXPECT_TRUE(waitFor([&] { return window.redraws() > redraws + 3; })) << "the panel follows the running model";
    EXPECT_EQ(counter.told, 0);
    press(window, Qt::Key_F6);
    EXPECT_FALSE(runner.running());
    EXPECT_GE(counter.told, 2) << "Run and Pause turned";

    // The serial line holds the last thousand of the many numbers printed.
    ASSERT_GT(runner.model().state().steps, 6000U);
    EXPECT_EQ(in<QPlainTextEdit>(window, "ModelPrinted")->blockCount(), 1000);
}
