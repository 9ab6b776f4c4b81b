#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/numberreading.h"
#include "common/pointhistory.h"
#include "common/printabletext.h"
#include "doubles/fedportfacts.h"
#include "doubles/fakeboard.h"
#include "editor/editor.h"
#include "files/programfile.h"
#include "files/wholefile.h"
#include "link/terminal.h"
#include "port/portfacts.h"
#include "port/qtserialport.h"
#include "plot/plotwindow.h"
#include "session/boardlog.h"
#include "session/boardsession.h"
#include "support/portinfos.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"
#include "window/controlnames.h"
#include "window/programfilelist.h"
#include "window/mainwindow.h"
#include "window/noticebar.h"
#include "windowfixture.h"

using namespace nubric;
using namespace std::chrono_literals;
using nubric::test::portInfo;
using nubric::test::PseudoTerminal;
using nubric::test::TempDir;

namespace {

const QString kIndent(14, QChar(' '));

// Each test runs in a working folder of its own, as the tool does in the user's.
class MainWindowTest : public test::WindowFixture {
protected:
    // Opens the window on a recording port and fed facts (or the real ones).
    MainWindow& open(bool realPort = false)
    {
        if (realPort) {
            m_form = std::make_unique<MainWindow>();
            m_form->show();
            return *m_form;
        }
        auto facts = std::make_unique<FedPortFacts>();
        m_facts = facts.get();
        return openOnFakeBoard(std::move(facts));
    }

    // The right-click menu of the terminal box, as a right-click opens it.
    QMenu* openTerminalMenu()
    {
        QWidget* viewport = child<QPlainTextEdit>("Text8")->viewport();
        const QPoint at(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return m_form->findChild<QMenu*>(QStringLiteral("Text8Menu"));
    }

    // Each entry of the menu: its text, "[x]" when checked, "(grey)" when disabled; "--" a separator.
    static QStringList entries(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                texts << "--";
                continue;
            }
            QString text = action->text();
            if (action->isChecked())
                text += " [x]";
            if (!action->isEnabled())
                text += " (grey)";
            texts << text;
        }
        return texts;
    }

    static void closeMenu(QMenu* menu)
    {
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string settingsText() { return readWholeFile("Nubric.ini").value(); }

    // The tooltip's text as the user reads it, its line breaks as blanks.
    static std::string shownTip(const QWidget* widget)
    {
        QString tip = widget->toolTip();
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            tip = document.toPlainText();
        }
        return tip.replace('\n', ' ').toStdString();
    }

    QString text8() { return child<QPlainTextEdit>("Text8")->toPlainText(); }

    // The caption as the user sees it: Qt's modified mark shows only while modified.
    QString shownTitle() { return m_form->windowHandle()->title(); }

    FedPortFacts* m_facts = nullptr;
};


}  // namespace

TEST_F(MainWindowTest, LayoutFollowsTheDesignGrid)
{
    MainWindow& form = open();
    EXPECT_EQ(form.size(), QSize(774, 446));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(192, 255, 255));

    struct Expected {
        const char* name;
        int left, top, width, height;  // twips
    };
    const Expected places[] = {
        {"Picture1", 120, 120, 1935, 1815}, {"File1", 120, 2160, 1935, 4380},
        {"List1", 2160, 120, 2055, 5910},   {"Command61", 2160, 6240, 615, 255},
        {"Command9", 2880, 6240, 615, 255}, {"Command10", 3600, 6240, 615, 255},
        {"Command1", 4440, 360, 1215, 255}, {"Command4", 8760, 360, 1215, 255},
        {"Text1", 10440, 360, 855, 285},    {"Text6", 10440, 2160, 855, 285},
        {"Command32", 10200, 2520, 1215, 255}, {"Command59", 10200, 4320, 1215, 255},
        {"Command18", 4440, 1800, 1215, 255}, {"Command20", 8760, 2160, 1215, 255},
        {"Command64", 7320, 4680, 1215, 255}, {"Command55", 8760, 4680, 1215, 255},
        {"Text7", 10200, 4680, 1215, 285},  {"Text9", 4440, 5280, 1335, 285},
        {"Command63", 5880, 5280, 1215, 255}, {"Command60", 7320, 5280, 1215, 255},
        {"Command62", 8760, 5280, 1335, 255}, {"Command65", 10320, 5280, 1095, 255},
        {"Text8", 4440, 5760, 6975, 735},
    };
    for (const Expected& place : places) {
        SCOPED_TRACE(place.name);
        QWidget* widget = child<QWidget>(place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(),
                  QRect(place.left / 15, place.top / 15, place.width / 15, place.height / 15));
    }

    for (int n = 1; n <= 65; ++n)
        EXPECT_NE(child<QPushButton>(("Command" + std::to_string(n)).c_str()), nullptr) << n;
    // The command buttons are every grid button but the editing, file and download ones.
    std::set<std::string> commandButtons;
    for (const Command& command : commandTable())
        EXPECT_TRUE(commandButtons.insert(std::string(buttonName(command.op))).second);
    std::set<std::string> gridButtons;
    for (int n = 1; n <= 65; ++n) {
        if (n != 9 && n != 10 && (n < 60 || n == 64))
            gridButtons.insert("Command" + std::to_string(n));
    }
    EXPECT_EQ(commandButtons, gridButtons);
    for (const Command& command : commandTable()) {
        EXPECT_EQ(child<QPushButton>(std::string(buttonName(command.op)).c_str())->text(),
                  QString::fromLatin1(command.caption.data(), static_cast<qsizetype>(command.caption.size())));
    }
    const std::pair<const char*, const char*> captions[] = {
        {"Command61", "New"}, {"Command9", "Delete"}, {"Command10", "Insert"}, {"Command63", "Open"},
        {"Command60", "Run"}, {"Command62", "Save"},  {"Command65", "EEPROM"},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(child<QPushButton>(name)->text(), caption);

    const std::pair<const char*, const char*> boxes[] = {
        {"Text1", "1"}, {"Text2", "255"}, {"Text3", "1"}, {"Text4", "100"},
        {"Text5", "0"}, {"Text6", "1"},   {"Text7", "Name"}, {"Text9", "Test1"},
    };
    for (const auto& [name, text] : boxes)
        EXPECT_EQ(child<QLineEdit>(name)->text(), text) << name;

    EXPECT_EQ(text8(), " \n");
    EXPECT_EQ(child<QPlainTextEdit>("Text8")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QTimer* timer = child<QTimer>("Timer1");
    EXPECT_EQ(timer->interval(), 10);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MainWindowTest, EveryCaptionFitsItsButton)
{
    MainWindow& form = open();
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room.width())
            << button->objectName().toStdString() << " \"" << button->text().toStdString() << "\"";
        EXPECT_LE(button->fontMetrics().height(), button->height()) << button->objectName().toStdString();
    }
}

// The window keeps its colours whatever the desktop's scheme; only the
// selection colour is the scheme's (made readable).
TEST_F(MainWindowTest, ButtonsKeepTheToolsColoursWhateverTheApplicationPalette)
{
    MainWindow& form = open();
    QPushButton* button = child<QPushButton>("Command1");
    ASSERT_NE(button, nullptr);
    const QColor light = QApplication::style()->standardPalette().color(QPalette::Button);
    EXPECT_EQ(button->palette().color(QPalette::Window), QColor(192, 255, 255));
    EXPECT_EQ(button->palette().color(QPalette::Button), light);

    const QPalette before = QApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Button, QColor(10, 20, 30));
    changed.setColor(QPalette::Highlight, QColor(0, 0, 160));
    changed.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    QApplication::setPalette(changed);
    QCoreApplication::processEvents();
    for (const QWidget* widget : {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(button),
                                  static_cast<const QWidget*>(child<QLineEdit>("Text1"))})
        EXPECT_EQ(widget->palette().color(QPalette::Button), light) << widget->objectName().toStdString();
    EXPECT_EQ(button->palette().color(QPalette::Window), QColor(192, 255, 255));
    EXPECT_EQ(child<QAbstractItemView>("List1")->palette().color(QPalette::Highlight), QColor(0, 0, 160));
    QApplication::setPalette(before);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->palette().color(QPalette::Button), light);
}

TEST_F(MainWindowTest, StartUpTakesTheCaptionFromTheSettingsFile)
{
    struct Case {
        const char* name;
        const char* settings;  // nullptr: no settings file
        const char* caption;
    };
    const Case cases[] = {
        {"port number", "3\r\n", "Nubric 1.1  COM3"},
        {"blanks before the number", "   2,x\r\n", "Nubric 1.1  COM2"},
        {"device path", "/dev/ttyUSB0\n", "Nubric 1.1  /dev/ttyUSB0"},
        {"COM and number", "COM3\r\n", "Nubric 1.1  COM3"},
        {"com in small letters", "com7\r\n", "Nubric 1.1  COM7"},
        // An item that names no port is shown as it stands, never with "COM" glued on.
        {"no settings file", nullptr, "Nubric 1.1"},
        {"an empty item", "  ,3\r\n", "Nubric 1.1"},
        {"a device name without /dev/", "ttyUSB0\r\n", "Nubric 1.1  ttyUSB0"},
        {"port 0", "COM0\r\n", "Nubric 1.1  COM0"},
        {"control characters", "3\x1B]0;x\x07\r\n", "Nubric 1.1  3\\x1B]0;x\\x07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("Nubric.ini");
        if (c.settings != nullptr)
            m_folder.write("Nubric.ini", c.settings);
        open();
        EXPECT_EQ(shownTitle(), c.caption);
        EXPECT_EQ(rows(), QStringList{QString()});
        EXPECT_EQ(m_port->actions(), std::vector<std::string>{});  // no port is made, none opened
    }
    m_folder.write("Nubric.ini", "/dev/" + std::string(300, 'x'));
    open();
    EXPECT_EQ(shownTitle().toStdString(),
              "Nubric 1.1  /dev/" + std::string(kPrintableLimit - 8, 'x') + "...");
}

TEST_F(MainWindowTest, TheCaptionNamesThePortAClickUsesNow)
{
    m_folder.write("Nubric.ini", "3\r\n");
    open();
    ASSERT_EQ(shownTitle(), "Nubric 1.1  COM3");
    click("Command54");  // modified: the mark stays as it is
    ASSERT_EQ(shownTitle(), "Nubric 1.1  COM3*");

    // Changed by hand, in place: the caption follows once the folder is watched.
    m_folder.write("Nubric.ini", "5\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTitle() == "Nubric 1.1  COM5*"; }, 5000))
        << shownTitle().toStdString();
    // Replaced whole, as another window writes it, and written in place after that.
    m_folder.write("Nubric.ini.new", "/dev/ttyUSB1\r\n");
    std::filesystem::rename("Nubric.ini.new", "Nubric.ini");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTitle() == "Nubric 1.1  /dev/ttyUSB1*"; }, 5000))
        << shownTitle().toStdString();
    m_folder.write("Nubric.ini", "/dev/ttyACM0\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTitle() == "Nubric 1.1  /dev/ttyACM0*"; }, 5000))
        << shownTitle().toStdString();
    std::filesystem::remove("Nubric.ini");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTitle() == "Nubric 1.1*"; }, 5000)) << shownTitle().toStdString();
    m_folder.write("Nubric.ini", "4\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTitle() == "Nubric 1.1  COM4*"; }, 5000))
        << shownTitle().toStdString();

    // A click that connects or sends reads it afresh, whatever the watch has seen.
    m_form.reset();
    m_folder.write("Nubric.ini", "3\r\n");
    open();
    m_folder.write("Nubric.ini", "/dev/ttyUSB7\r\n");
    clickIntoBox();
    EXPECT_EQ(shownTitle(), "Nubric 1.1  /dev/ttyUSB7");
    const std::vector<std::string> actions = m_port->actions();
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(),
                            [](const std::string& action) { return action.starts_with("open /dev/ttyUSB7 "); }));
    m_folder.write("Nubric.ini", "8\r\n");
    click("Command60");  // Run
    EXPECT_EQ(shownTitle(), "Nubric 1.1  COM8");
}

TEST_F(MainWindowTest, ProgramBuiltByClicks)
{
    MainWindow& form = open();
    type("Text1", "1");
    click("Command1");  // A = 1 replaces the empty start-up row
    EXPECT_EQ(rows(), QStringList{"0x0101  A = 1"});
    EXPECT_EQ(form.editor().list().line(0), "0x0101  A = 1\n\r");  // the line keeps its LF CR

    click("Command18");  // Label L
    EXPECT_EQ(child<QLineEdit>("Text5")->text(), "1");
    EXPECT_EQ(child<QLineEdit>("Text6")->text(), "1");
    click("Command27");  // A = A + 1
    click("Command57");  // Print A
    click("Command23");  // If A>B Goto L1, label number from Text6
    type("Text4", "250");
    click("Command12");  // Delay ms = 250
    EXPECT_EQ(rows(), (QStringList{"0x0101  A = 1", kIndent + "L1:", "0x2800  A = A + 1 ",
                                   "0x4200  Print A ", "0x2301  If A>B Goto L1:",
                                   "0x19FA  Delay ms = 250"}));

    // Insert before the first row, then store: the label and its jump move.
    clickRow("List1", 0);
    EXPECT_EQ(form.editor().selection(), 0u);
    click("Command10");
    EXPECT_EQ(rows().at(0), QString(9, QChar(' ')));
    type("Text1", "7");
    click("Command2");  // B = 7 fills the placeholder
    EXPECT_EQ(rows().at(0), "0x0207  B = 7");
    EXPECT_EQ(rows().at(5), "0x2302  If A>B Goto L1:");
    EXPECT_EQ(rows().size(), 7);

    // A row chosen with the keys is the selection the commands see.
    QAbstractItemView* list = child<QAbstractItemView>("List1");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(form.editor().selection(), 1u);
    click("Command9");  // Delete "A = 1"
    EXPECT_EQ(rows().size(), 6);
    EXPECT_EQ(rows().at(4), "0x2301  If A>B Goto L1:");
    EXPECT_FALSE(list->selectionModel()->hasSelection());

    // Overwrite a selected row.
    clickRow("List1", 5);
    click("Command54");
    EXPECT_EQ(rows().at(5), "0x4900  End ");
    EXPECT_EQ(rows().size(), 6);

    // New asks about the program first; given up, it goes.
    EXPECT_EQ(answering([&] { click("Command61"); },
                        {{"NewQuestion",
                          [](QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Discard), Qt::LeftButton); }}}),
              QStringList{"NewQuestion"});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(child<QLineEdit>("Text5")->text(), " 0");
    EXPECT_EQ(child<QLineEdit>("Text6")->text(), " 1");
    click("Command55");  // Rem
    EXPECT_EQ(rows(), QStringList{kIndent + "REM Name"});
}

TEST_F(MainWindowTest, SaveThenOpenBringsTheProgramBack)
{
    open();
    type("Text1", "5");
    click("Command2");
    click("Command18");
    type("Text7", "wait, then blink");
    click("Command55");
    click("Command17");
    const QStringList program = rows();

    type("Text9", "prog");
    click("Command62");  // Save
    EXPECT_TRUE(std::filesystem::exists("prog.nubr"));
    EXPECT_EQ(rows("File1"), QStringList{"prog.nubr"});

    click("Command61");
    type("Text9", "other");
    clickRow("File1", 0);
    EXPECT_EQ(child<QLineEdit>("Text9")->text(), "prog.nubr");
    click("Command63");  // Open
    EXPECT_EQ(rows(), program);
    EXPECT_EQ(child<QLineEdit>("Text5")->text(), " 1");
    EXPECT_EQ(m_form->findChild<QMessageBox*>(), nullptr);
}

TEST(ProgramFileList, AFolderThatCannotBeListedSaysWhyInAnEntryNoClickTakes)
{
    QListWidget list;
    showProgramFiles(list, std::vector<std::string>{"a.nubr", "b.nubr"});
    list.setCurrentRow(1);
    showProgramFiles(list, FileError{FileErrorKind::PermissionDenied, "Permission denied"});
    ASSERT_EQ(list.count(), 1);
    EXPECT_TRUE(list.item(0)->text().startsWith("Cannot list the programs of this folder: "))
        << list.item(0)->text().toStdString();
    EXPECT_FALSE(list.item(0)->flags().testFlag(Qt::ItemIsEnabled));
    EXPECT_FALSE(list.item(0)->flags().testFlag(Qt::ItemIsSelectable));
    showProgramFiles(list, std::vector<std::string>{"a.nubr"});
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), "a.nubr");
    EXPECT_TRUE(list.item(0)->flags().testFlag(Qt::ItemIsEnabled));
}

TEST_F(MainWindowTest, FileProblemsAreShownAndTheProgramIsKept)
{
    open();
    click("Command54");
    const QStringList program = rows();

    type("Text9", "missing");
    click("Command63");
    auto* box = m_form->findChild<QMessageBox*>(QStringLiteral("FileProblem"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains("missing.nubr")) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains("No such file or directory")) << box->text().toStdString();
    EXPECT_EQ(rows(), program);
    box->close();
    QCoreApplication::processEvents();

    type("Text9", "no/such/folder/prog");
    click("Command62");
    box = m_form->findChild<QMessageBox*>(QStringLiteral("FileProblem"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("save")) << box->text().toStdString();
    EXPECT_EQ(rows(), program);
}

TEST_F(MainWindowTest, RunSendsTheProgramToTheBoard)
{
    PseudoTerminal board;
    m_folder.write("Nubric.ini", board.slavePath() + "\r\n");
    open(true);
    click("Command1");   // A = 1: 0x0101
    click("Command18");  // a label line, not sent
    click("Command54");  // End: 0x4900
    click("Command60");  // Run
    // The send runs aside; its log is whole once it ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->session().sending(); }, 10000));
    EXPECT_EQ(board.readAll(), "p 2 257 18688");
    EXPECT_EQ(text8(), "    p 2 257 18688");
    EXPECT_FALSE(child<QTimer>("Timer1")->isActive());

    click("Command65");  // EEPROM
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->session().sending(); }, 10000));
    EXPECT_EQ(board.readAll(), "e 2 257 18688");
}

TEST_F(MainWindowTest, TheWindowAnswersWhileAProgramGoesOut)
{
    PseudoTerminal board;
    m_folder.write("Nubric.ini", board.slavePath() + "\r\n");
    m_folder.write("long.nubr", programFileText(std::vector<std::string>(255, "0x0101  A = 1")));
    open(true);
    type("Text9", QStringLiteral("long"));
    click("Command63");  // Open
    ASSERT_EQ(rows().size(), 255);

    click("Command60");  // Run
    ASSERT_TRUE(m_form->session().sending());
    // A click meanwhile takes effect at once, and a second Run does nothing.
    click("Command54");  // End
    EXPECT_EQ(rows().size(), 256);
    EXPECT_TRUE(rows().back().startsWith("0x4900")) << rows().back().toStdString();
    click("Command60");
    // The box shows how far the send has come while it runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8().startsWith("    p 255 257"); }, 10000)) << text8().toStdString();
    EXPECT_TRUE(m_form->session().sending());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->session().sending(); }, 10000));
    std::string expected = "p 255";
    for (int i = 0; i < 255; ++i)
        expected += " 257";
    // The program at the click, once.
    EXPECT_EQ(board.readAll(), expected);
    EXPECT_EQ(text8(), QString::fromStdString("    " + expected));
}

// While a program goes out, Run and EEPROM cannot be used, by click or key,
// and say why to the eye and to a screen reader; the focus of a button
// pressed by key goes to the box that shows the send, not to Save, which
// Enter would then press unseen. Once it has gone, they come back.
TEST_F(MainWindowTest, RunAndEepromWaitWhileAProgramGoesOutAndSaySo)
{
    PseudoTerminal board;
    m_folder.write("Nubric.ini", board.slavePath() + "\r\n");
    m_folder.write("long.nubr", programFileText(std::vector<std::string>(255, "0x0101  A = 1")));
    open(true);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    type("Text9", QStringLiteral("long"));
    click("Command63");  // Open
    std::string expected = "p 255";
    for (int i = 0; i < 255; ++i)
        expected += " 257";
    auto* run = child<QPushButton>("Command60");
    auto* eeprom = child<QPushButton>("Command65");
    const QString tips[] = {run->toolTip(), eeprom->toolTip()};
    const auto said = [](QPushButton* button) {
        return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description).toStdString();
    };

    run->setFocus();
    QTest::keyClick(run, Qt::Key_Return);
    ASSERT_TRUE(m_form->session().sending());
    const QString why = QStringLiteral("Unavailable while a program is being sent to the board. ");
    for (QPushButton* button : {run, eeprom}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->state().disabled);
        EXPECT_EQ(said(button), (why + tips[button == eeprom]).toStdString());
        EXPECT_EQ(button->toolTip().toStdString(), (why + tips[button == eeprom]).toStdString());
    }
    EXPECT_EQ(m_form->focusWidget(), child<QWidget>("Text8"));
    QTest::keyClick(child<QWidget>("Text1"), Qt::Key_F5);
    QTest::keyClick(child<QWidget>("Text1"), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(eeprom, Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->session().sending(); }, 10000));
    EXPECT_EQ(board.readAll(), expected);  // once
    for (QPushButton* button : {run, eeprom}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(said(button), tips[button == eeprom].toStdString());
        EXPECT_EQ(button->toolTip(), tips[button == eeprom]);
    }
    // And the key works again.
    QTest::keyClick(child<QWidget>("Text1"), Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->session().sending(); }, 10000));
    EXPECT_EQ(board.readAll(), expected);
}

TEST_F(MainWindowTest, ABoardThatTakesNothingEndsTheSendAsStalledAndTheWindowGoesOn)
{
    PseudoTerminal board;
    m_folder.write("Nubric.ini", board.slavePath() + "\r\n");
    board.stopTaking();
    open(true);
    click("Command54");  // End
    const auto before = rows().size();
    click("Command60");  // Run
    ASSERT_TRUE(m_form->session().sending());
    click("Command1");  // the window answers all the while
    EXPECT_EQ(rows().size(), before + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->session().sending(); },
                                std::chrono::milliseconds(SerialPort::kStallTimeout + std::chrono::seconds(5)).count()));
    EXPECT_EQ(text8(), "COM ERROR");
    const std::string tip = shownTip(child<QPlainTextEdit>("Text8"));
    EXPECT_TRUE(tip.starts_with("device stalled: " + board.slavePath())) << tip;
    EXPECT_TRUE(tip.find("click Run or EEPROM, or into the terminal box, again") != std::string::npos) << tip;
}

TEST_F(MainWindowTest, ABoardHeldUnderAnotherNameIsNotOpenedTwice)
{
    PseudoTerminal board;
    QtSerialPort holder;  // another program's hold, as far as the lock goes
    ASSERT_TRUE(holder.open(SerialSettings{board.slavePath()}));
    const std::filesystem::path link = m_folder.path() / "board";
    std::filesystem::create_symlink(board.slavePath(), link);
    m_folder.write("Nubric.ini", link.string() + "\r\n");
    open(true);
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    EXPECT_EQ(text8(), "COM ERROR");
    EXPECT_TRUE(shownTip(box).starts_with("held by another program: " + link.string())) << shownTip(box);
    click("Command54");  // End
    click("Command60");  // Run
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_form->session().sending(); }, 10000));
    EXPECT_EQ(text8(), "COM ERROR");
    EXPECT_EQ(board.readAll(), "");
}

TEST_F(MainWindowTest, TerminalAnswersTypedNumbersAndShowsBoardOutput)
{
    m_folder.write("Nubric.ini", "3\r\n");
    open();
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    EXPECT_TRUE(child<QTimer>("Timer1")->isActive());
    EXPECT_EQ(text8(), "");

    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("5"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_port->sent() == " 5\r"; }, 10000)) << m_port->sent();

    m_port->print("12\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return text8() == "5\n12  "; }, 10000))
        << text8().toStdString();
}

// The board gets what was typed on the line just entered, whatever it
// printed meanwhile and however the box cleared; a line too long, and a
// number the board reads otherwise than it looks, are said in the notice bar,
// and the board log keeps the value sent.
TEST_F(MainWindowTest, ATypedAnswerIsSentExactlyAsTypedAndWhatBecameOfItIsSaid)
{
    PseudoTerminal board;
    m_folder.write("Nubric.ini", board.slavePath() + "\r\n");
    open(true);
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    ASSERT_TRUE(m_form->session().connected());
    box->setFocus();
    const auto notice = [&] { return m_form->findChild<QLabel*>(QStringLiteral("NoticeText"))->text().toStdString(); };
    // What the board gets, read while the window runs: its timer makes the answers.
    const auto boardGets = [&](std::size_t count) {
        std::string got;
        [[maybe_unused]] const bool all = QTest::qWaitFor([&] {
            got += board.read(count - got.size(), 10ms);  // a shorter time rounds to none
            return got.size() >= count;
        }, 10000);
        return got;
    };

    board.write("10\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8() == "10  "; }, 10000)) << text8().toStdString();
    QTest::keyClicks(box, QStringLiteral("1"));
    board.write("42\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8() == "10  142  "; }, 10000)) << text8().toStdString();
    // The idle clear a second after the last digit keeps what was typed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8() == "1"; }, 10000)) << text8().toStdString();
    QTest::keyClicks(box, QStringLiteral("000"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(boardGets(3), " 8\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice() == numberReadingNote("1000").value(); }, 10000)) << notice();
    const BoardLog& log = m_form->session().log();
    ASSERT_GT(log.size(), 0u);
    EXPECT_EQ(log[log.size() - 1].kind, LogKind::Typed);
    EXPECT_EQ(log[log.size() - 1].text, "8");

    QTest::keyClicks(box, QStringLiteral("1234567890123456"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice().starts_with("Not sent: "); }, 10000)) << notice();
    EXPECT_EQ(notice(), "Not sent: " + Terminal::tooLongText("1234567890123456") + ". The next answer goes out.");
    QTest::keyClicks(box, QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(boardGets(3), " 7\r");  // and nothing of the long line before it
}

TEST_F(MainWindowTest, TheTerminalConnectsAgainByItselfWhenTheBoardComesBackAndSaysSo)
{
    auto first = std::make_unique<PseudoTerminal>();
    const std::filesystem::path link = m_folder.path() / "board";
    std::filesystem::create_symlink(first->slavePath(), link);
    m_folder.write("Nubric.ini", link.string() + "\r\n");
    MainWindow& form = open(true);
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    ASSERT_TRUE(form.session().connected());
    first->write("12\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8() == "12  "; }, 10000)) << text8().toStdString();

    // Unplugged: its device goes, the link with it.
    std::filesystem::remove(link);
    first->closeMaster();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8() == "COM ERROR"; }, 10000)) << text8().toStdString();
    // One text in the notice bar: the terminal comes back by itself, so it asks for no click.
    const NoticeBar& notice = form.notice();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.level(), NoticeBar::Level::Error);
    EXPECT_EQ(notice.text().toStdString(), "device disconnected: " + link.string()
                                               + "; plug it in again: the terminal connects again by itself once "
                                                 "it is back.");
    EXPECT_TRUE(form.session().waitingForBoard());

    // Plugged in again: the same path leads to a new device, opened without a click.
    PseudoTerminal second;
    std::filesystem::create_symlink(second.slavePath(), link);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.session().connected(); }, 10000));
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.level(), NoticeBar::Level::Information);
    // It offers to send the program again, and sends nothing by itself.
    EXPECT_EQ(notice.text().toStdString(), link.string() + ": the board is back. Press Run (F5) to send it the "
                                                           "program again; nothing is sent until you do.");
    EXPECT_EQ(text8(), "");
    EXPECT_EQ(second.readAll(), "");
    EXPECT_TRUE(child<QTimer>("Timer1")->isActive());

    // A number typed then is answered, and only that: nothing the tool wrote counts.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("5"));
    QTest::keyClick(box, Qt::Key_Return);
    // The answer goes at the terminal's next tick.
    const BoardLog& log = form.session().log();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() > 0 && log[log.size() - 1].kind == LogKind::Typed; }, 10000));
    EXPECT_EQ(second.read(3, 10s), " 5\r");
    second.write("34\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8() == "5\n34  "; }, 10000)) << text8().toStdString();
    EXPECT_EQ(second.readAll(), "");
    m_form.reset();
}

TEST_F(MainWindowTest, AFailedConnectSaysWhyBesideComError)
{
    m_folder.write("Nubric.ini", "3\r\n");
    open();
    m_port->failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyS2"});
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    EXPECT_EQ(text8(), "COM ERROR");
    EXPECT_TRUE(box->toolTip().contains("no such port")) << box->toolTip().toStdString();
    EXPECT_TRUE(child<QTimer>("Timer1")->isActive());  // the terminal still polls
}

// What waits for the first frame (the icon, the recovery copy, the folder
// watch) must not wait for ever on a window that is never painted.
TEST_F(MainWindowTest, WhatWaitsForTheFirstFrameStartsAlsoWhenNoneComes)
{
    MainWindow unseen(m_board.maker(), std::make_unique<FedPortFacts>());
    EXPECT_TRUE(unseen.windowIcon().isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !unseen.windowIcon().isNull(); }, 5000));
}

TEST_F(MainWindowTest, LogoComesFromNubiBmpOrIsDrawnHere)
{
    {
        MainWindow& form = open();
        const QPixmap logo = child<QLabel>("Picture1")->pixmap();
        EXPECT_FALSE(logo.isNull());
        EXPECT_EQ(logo.deviceIndependentSize().toSize(), child<QLabel>("Picture1")->contentsRect().size());
        // In the screen's own pixels, never enlarged from fewer: sharp at any scale
        // (also run at the scales 1.5 and 2).
        const qreal ratio = form.devicePixelRatioF();
        EXPECT_EQ(logo.devicePixelRatio(), ratio);
        EXPECT_EQ(logo.size(), child<QLabel>("Picture1")->contentsRect().size() * ratio);
        // The window's icon is drawn from the vector picture the desktop entry
        // names: its chip, dark blue. It is set once the first frame is out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.windowIcon().isNull(); }, 5000));
        const QImage icon = form.windowIcon().pixmap(QSize(256, 256), 1.0).toImage();
        ASSERT_EQ(icon.size(), QSize(256, 256));
        EXPECT_EQ(icon.pixelColor(128, 64), QColor(0x1e, 0x28, 0x3c));
        EXPECT_EQ(icon.pixelColor(4, 250).alpha(), 0);  // its rounded corner
    }
    QImage bitmap(50, 40, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    ASSERT_TRUE(bitmap.save("Nubi.bmp", "BMP"));
    open();
    const QPixmap logo = child<QLabel>("Picture1")->pixmap();
    EXPECT_EQ(logo.size(), QSize(50, 40));
    EXPECT_EQ(logo.toImage().pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(MainWindowTest, NumbersFromTheBoardReachThePlotWhetherItIsOpenOrNot)
{
    m_folder.write("Nubric.ini", "3\r\n");
    MainWindow& form = open();
    clickIntoBox();
    m_port->print("12\r34\r");
    // The numbers are kept at once; the box shows them one character a tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.points().size() == 2; }, 10000));
    EXPECT_EQ(form.points()[0].value, 12);
    EXPECT_EQ(form.points()[1].value, 34);
    EXPECT_LE(form.points()[0].time, form.points()[1].time);
    EXPECT_EQ(form.plotWindow(), nullptr);

    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    PlotWindow* plot = form.plotWindow();
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->isVisible());
    EXPECT_TRUE(plot->isWindow());
    EXPECT_EQ(plot->shownPoints().size(), 2u);
    EXPECT_TRUE(plot->statusText().startsWith("2 points")) << plot->statusText().toStdString();

    // Closed, it goes on being fed, and so does a recording started in it;
    // opened again, it shows the whole session.
    ASSERT_TRUE(plot->startRecording(QString::fromStdString((m_folder.path() / "rec.csv").string())));
    plot->close();
    m_port->print("56\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.points().size() == 3; }, 10000));
    EXPECT_TRUE(readWholeFile(m_folder.path() / "rec.csv").value().ends_with(",56\n"));
    form.openPlot();
    EXPECT_EQ(form.plotWindow(), plot);
    EXPECT_TRUE(plot->recording());
    EXPECT_EQ(plot->shownPoints().newest().value, 56);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text8() == "12  34  56  "; }, 10000)) << text8().toStdString();
}

TEST_F(MainWindowTest, OpeningAndClosingThePlotLeavesThePortAlone)
{
    m_folder.write("Nubric.ini", "3\r\n");
    MainWindow& form = open();
    clickIntoBox();
    ASSERT_TRUE(m_port->isOpen());
    m_port->clearRecord();

    // The key works in the active main window.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(form.plotWindow(), nullptr);
    QTest::qWait(50);
    form.plotWindow()->close();
    form.openPlot();
    form.plotWindow()->close();
    QTest::qWait(50);

    // Only the terminal's own polling went on.
    EXPECT_EQ(m_port->actions(), std::vector<std::string>{});
    EXPECT_TRUE(m_port->isOpen());
    EXPECT_TRUE(form.terminal().active());
    EXPECT_TRUE(child<QTimer>("Timer1")->isActive());
}

TEST_F(MainWindowTest, ARightClickOpensTheBoxMenuWithPlotAndKeepsTheBox)
{
    m_folder.write("Nubric.ini", "3\r\n");
    MainWindow& form = open();
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    m_port->print("7\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8() == "7  "; }, 10000));
    m_port->clearRecord();

    QTest::mouseClick(box->viewport(), Qt::RightButton);
    const QPoint at(20, 10);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box->viewport(), &request);
    EXPECT_EQ(text8(), "7  ");  // not emptied: the terminal was not restarted
    EXPECT_EQ(m_port->actions(), std::vector<std::string>{});

    QMenu* menu = form.findChild<QMenu*>(QStringLiteral("Text8Menu"));
    ASSERT_NE(menu, nullptr);
    QAction* plot = entry(menu, "PlotAction");
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->text(), "Plot");
    EXPECT_EQ(plot->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    plot->trigger();
    ASSERT_NE(form.plotWindow(), nullptr);
    EXPECT_TRUE(form.plotWindow()->isVisible());
    menu->close();
}

TEST_F(MainWindowTest, ARightClickOpensTheMenuWithThePortsPresentAndLeavesTheTerminalAlone)
{
    m_folder.write("Nubric.ini", "/dev/ttyUSB0, 9600\r\nkept\r\n");
    open();
    m_facts->present = {portInfo("/dev/ttyS0"), portInfo("/dev/ttyUSB0", 0x10c4, 0xea60, "CP2102 & more"),
                        portInfo("/dev/ttyACM0", 0xcafe, 0x4001, "USB board")};
    // The terminal runs on the port the file names and shows what the board printed.
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    m_port->print("12\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text8() == "12  "; }, 10000)) << text8().toStdString();
    m_port->clearRecord();

    QTest::mouseClick(box->viewport(), Qt::RightButton);
    QMenu* menu = openTerminalMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The right-click neither reconnected nor emptied the box.
    EXPECT_EQ(m_port->actions(), std::vector<std::string>{});
    EXPECT_EQ(text8(), "12  ");
    EXPECT_TRUE(child<QTimer>("Timer1")->isActive());

    // The box's own edit actions stay, for copying what the board printed.
    QStringList names;
    for (const QAction* action : menu->actions())
        names << action->objectName();
    EXPECT_TRUE(names.contains("edit-copy")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("edit-paste")) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains("select-all")) << names.join(' ').toStdString();

    QMenu* ports = menu->findChild<QMenu*>(QStringLiteral("PortMenu"));
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(entries(ports), (QStringList{"/dev/ttyACM0 (USB board, cafe:4001)",
                                           "/dev/ttyUSB0 (CP2102 && more, 10c4:ea60) [x]", "/dev/ttyS0", "--",
                                           QString::fromUtf8("&Other\u2026")}));

    // Choosing a port writes it, keeps the rest of the file, and the caption
    // follows at once. The terminal lets go of the old port.
    ports->actions().at(0)->trigger();
    EXPECT_EQ(settingsText(), "/dev/ttyACM0, 9600\r\nkept\r\n");
    EXPECT_EQ(shownTitle(), "Nubric 1.1  /dev/ttyACM0");
    EXPECT_FALSE(m_form->session().connected());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_port->isOpen(); }, 10000));
    EXPECT_FALSE(child<QTimer>("Timer1")->isActive());
    closeMenu(menu);

    // The list is read again each time the menu opens.
    m_facts->present.push_back(portInfo("/dev/ttyUSB1", 0x1a86, 0x7523, "USB Serial"));
    menu = openTerminalMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu->findChild<QMenu*>(QStringLiteral("PortMenu"))).mid(0, 4),
              (QStringList{"/dev/ttyACM0 (USB board, cafe:4001) [x]",
                           "/dev/ttyUSB0 (CP2102 && more, 10c4:ea60)", "/dev/ttyUSB1 (USB Serial, 1a86:7523)",
                           "/dev/ttyS0"}));
    closeMenu(menu);

    // The choice let go of the old port; the next click into the box connects to the chosen one.
    clickIntoBox();
    EXPECT_EQ(m_port->actions(),
              (std::vector<std::string>{"close", "open /dev/ttyACM0 9600 N 8 2", "setDtr 1", "setRts 1"}));
}

TEST_F(MainWindowTest, ThePortMenuShowsWhereTheSettingsPointWhenNothingIsThere)
{
    m_folder.write("Nubric.ini", "COM3\r\n");
    open();
    QMenu* menu = openTerminalMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu->findChild<QMenu*>(QStringLiteral("PortMenu"))),
              (QStringList{"No serial ports found (grey)", "/dev/ttyS2 (not present) [x] (grey)", "--",
                           QString::fromUtf8("&Other\u2026")}));
    closeMenu(menu);

    // A device the list does not know, such as a pseudo-terminal, is shown as it is.
    m_folder.write("Nubric.ini", "/dev/null\r\n");
    menu = openTerminalMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu->findChild<QMenu*>(QStringLiteral("PortMenu"))),
              (QStringList{"No serial ports found (grey)", "/dev/null [x]", "--", QString::fromUtf8("&Other\u2026")}));
    closeMenu(menu);

    std::filesystem::remove("Nubric.ini");
    menu = openTerminalMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu->findChild<QMenu*>(QStringLiteral("PortMenu"))),
              (QStringList{"No serial ports found (grey)", "--", QString::fromUtf8("&Other\u2026")}));
}

TEST_F(MainWindowTest, OtherTakesATypedNumberPathOrNetworkPort)
{
    m_folder.write("Nubric.ini", "3\r\n");
    open();
    const auto typeOther = [&](const QString& text) {
        QMenu* menu = openTerminalMenu();
        ASSERT_NE(menu, nullptr);
        entry(menu, "OtherPortAction")->trigger();
        closeMenu(menu);
        auto* dialog = m_form->findChild<QInputDialog*>(QStringLiteral("OtherPort"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        dialog->setTextValue(text);
        dialog->accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    typeOther(QStringLiteral("  COM5 "));
    EXPECT_EQ(settingsText(), "5\r\n");
    EXPECT_EQ(shownTitle(), "Nubric 1.1  COM5");

    typeOther(QStringLiteral("/dev/serial/by-id/usb-board-if00"));
    EXPECT_EQ(settingsText(), "/dev/serial/by-id/usb-board-if00\r\n");
    EXPECT_EQ(shownTitle(), "Nubric 1.1  /dev/serial/by-id/usb-board-if00");

    typeOther(QStringLiteral("ttyUSB0"));
    auto* problem = m_form->findChild<QMessageBox*>(QStringLiteral("PortProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->text().contains("no port named ttyUSB0")) << problem->text().toStdString();
    EXPECT_EQ(settingsText(), "/dev/serial/by-id/usb-board-if00\r\n");
    EXPECT_EQ(shownTitle(), "Nubric 1.1  /dev/serial/by-id/usb-board-if00");

    delete problem;

    // A board on another computer, its name as the user wrote it.
    typeOther(QStringLiteral("rfc2217://lab1:2001"));
    EXPECT_EQ(settingsText(), "rfc2217://lab1:2001\r\n");
    EXPECT_EQ(shownTitle(), "Nubric 1.1  rfc2217://lab1:2001");
    typeOther(QStringLiteral("rfc2217://lab1"));
    problem = m_form->findChild<QMessageBox*>(QStringLiteral("PortProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->text().contains("it has no port number after the host")) << problem->text().toStdString();
    EXPECT_EQ(settingsText(), "rfc2217://lab1:2001\r\n");

    // With unsaved changes the new caption keeps the modified mark.
    click("Command54");
    typeOther(QStringLiteral("COM5"));
    EXPECT_EQ(shownTitle(), "Nubric 1.1  COM5*");
}

// A program opened from a folder without Nubric.ini (a file manager, a USB
// stick) goes to the port this user chose last; the caption says so, and a
// Nubric.ini in the folder still wins.
TEST_F(MainWindowTest, AFolderWithoutSettingsUsesThePortChosenLastAndTheCaptionSaysSo)
{
    open();
    ASSERT_EQ(shownTitle(), "Nubric 1.1");
    m_facts->present = {portInfo("/dev/ttyUSB0", 0x10c4, 0xea60)};
    QMenu* menu = openTerminalMenu();
    ASSERT_NE(menu, nullptr);
    menu->findChild<QMenu*>(QStringLiteral("PortMenu"))->actions().at(0)->trigger();
    closeMenu(menu);
    EXPECT_EQ(shownTitle(), "Nubric 1.1  /dev/ttyUSB0");

    // Another folder, without a settings file.
    m_form.reset();
    std::filesystem::remove("Nubric.ini");
    open();
    EXPECT_EQ(shownTitle(), "Nubric 1.1  /dev/ttyUSB0 (your last port)");
    clickIntoBox();
    const std::vector<std::string> actions = m_port->actions();
    EXPECT_NE(std::find(actions.begin(), actions.end(), "open /dev/ttyUSB0 9600 N 8 2"), actions.end());
    m_facts->present = {portInfo("/dev/ttyUSB0", 0x10c4, 0xea60)};
    menu = openTerminalMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu->findChild<QMenu*>(QStringLiteral("PortMenu"))).front(),
              "/dev/ttyUSB0 (10c4:ea60) [x]");
    closeMenu(menu);

    // The folder's own settings file wins, as it is written.
    m_folder.write("Nubric.ini", "3\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTitle() == "Nubric 1.1  COM3"; }, 5000))
        << shownTitle().toStdString();
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsReportedAndKept)
{
    std::filesystem::create_directory("Nubric.ini");
    open();
    m_facts->present = {portInfo("/dev/ttyUSB0", 0x10c4, 0xea60)};
    QMenu* menu = openTerminalMenu();
    ASSERT_NE(menu, nullptr);
    menu->findChild<QMenu*>(QStringLiteral("PortMenu"))->actions().at(0)->trigger();
    auto* problem = m_form->findChild<QMessageBox*>(QStringLiteral("PortProblem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_TRUE(problem->text().startsWith("Could not save the port in")) << problem->text().toStdString();
    EXPECT_TRUE(problem->text().contains("Nubric.ini")) << problem->text().toStdString();
    EXPECT_TRUE(std::filesystem::is_directory("Nubric.ini"));
    EXPECT_EQ(shownTitle(), "Nubric 1.1");
}

TEST_F(MainWindowTest, AfterAFailedConnectTheNextClickTriesAgain)
{
    m_folder.write("Nubric.ini", "/dev/ttyUSB0\r\n");
    open();
    m_facts->present = {portInfo("/dev/ttyACM0", 0xcafe, 0x4001, "USB board")};
    m_port->failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"});
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    EXPECT_EQ(text8(), "COM ERROR");
    EXPECT_EQ(shownTip(box), "no such port: /dev/ttyUSB0; present: /dev/ttyACM0 (USB board, cafe:4001). "
                             "Right-click the terminal box to choose it.");

    m_port->failOpens(std::nullopt);  // the board is plugged in
    m_port->clearRecord();
    clickIntoBox();
    EXPECT_EQ(m_port->opens(), std::vector<std::string>{"open /dev/ttyUSB0 9600 N 8 2"});
    EXPECT_TRUE(m_port->isOpen());
    EXPECT_EQ(text8(), "");
    // The reason is gone; the tip says again how to connect.
    EXPECT_EQ(shownTip(box), "Click into the box or press F6 to connect to the board; "
                             "right-click for the port and the plot");
}

TEST_F(MainWindowTest, ALongReasonIsBrokenIntoLinesAtBlanks)
{
    const std::string path = "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0";
    m_folder.write("Nubric.ini", path + "\r\n");
    open();
    m_facts->present = {portInfo("/dev/ttyACM0", 0xcafe, 0x4001, "USB board"), portInfo("/dev/ttyS0")};
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    m_port->failOpens(PortError{PortErrorKind::NoSuchPort, path});
    clickIntoBox();
    const QString tip = box->toolTip();
    const QStringList lines = tip.split('\n');
    EXPECT_GT(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_TRUE(line.size() <= 72 || !line.contains(' ')) << line.toStdString();
    EXPECT_FALSE(lines.filter(QString::fromStdString(path)).isEmpty());  // a path is never cut
    EXPECT_EQ(shownTip(box),
              "no such port: " + path + "; present: /dev/ttyACM0 (USB board, cafe:4001); also the computer's own "
              "port /dev/ttyS0. Right-click the terminal box to choose it.");
}

TEST_F(MainWindowTest, MarkupInTheReasonIsShownAsWritten)
{
    m_folder.write("Nubric.ini", "<b>COM</b>\r\n");
    open();
    QPlainTextEdit* box = child<QPlainTextEdit>("Text8");
    clickIntoBox();
    EXPECT_EQ(text8(), "COM ERROR");
    EXPECT_EQ(shownTip(box), "no port named <b>COM</b>: Nubric.ini gives a port number, a device path such as "
                             "/dev/ttyUSB0, or a network port such as rfc2217://lab1:2001; no serial ports found: is the board plugged in? Then right-click the "
                             "terminal box to choose its port.");
}
