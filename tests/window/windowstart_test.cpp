// The window started with a program file, as a file manager starts it:
// in the file's folder, with the program open and its name in the box.
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window/windowapplication.h"
#include "window/windowstart.h"
#include "windowfixture.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {

const std::string kLatin1 = "caf\xE9";  // as an older file server writes it

// The fixture's folder is where the window is started from; the programs lie elsewhere.
class WindowStartTest : public test::WindowFixture {
protected:
    WindowStartTest()
    {
        m_folder.write("here.nubr", "0x4900  End \r\n");
        m_programs.write("blink.nubr", "              REM blink\r\n0x0280  B = 128\r\n");
        m_programs.write("other.nubr", "0x4900  End \r\n");
        m_programs.write("Nubric.ini", "7\r\n");
        fs::create_directory(m_programs.path() / kLatin1);
        m_programs.write(kLatin1 + "/" + kLatin1 + ".nubr", "0x4A00  Nop \r\n");
    }

    void start(std::string argument)
    {
        std::string program = "nubric";
        std::vector<char*> arguments{program.data(), argument.data()};
        m_form = startWindow(arguments);
    }

    QString box() { return child<QLineEdit>("Text9")->text(); }
    QMessageBox* problem() { return m_form->findChild<QMessageBox*>(QStringLiteral("FileProblem")); }

    test::TempDir m_programs;
};

TEST_F(WindowStartTest, TheProgramOpensInItsFolderAsTypingItsNameAndPressingOpenWould)
{
    struct Case {
        std::string argument;
        QString box;
    };
    const Case cases[] = {
        {(m_programs.path() / "blink.nubr").string(), QStringLiteral("blink.nubr")},
        {(m_programs.path() / "blink").string(), QStringLiteral("blink")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        fs::current_path(m_folder.path());
        start(c.argument);
        EXPECT_EQ(fs::current_path(), m_programs.path());
        EXPECT_EQ(box(), c.box);
        EXPECT_EQ(rows(), (QStringList{QStringLiteral("              REM blink"), QStringLiteral("0x0280  B = 128")}));
        EXPECT_FALSE(m_form->isWindowModified());
        // The folder's files and settings, not those of the folder it was started from.
        EXPECT_EQ(rows("File1"), (QStringList{QStringLiteral("blink.nubr"), QStringLiteral("other.nubr")}));
        EXPECT_TRUE(m_form->windowTitle().contains(QStringLiteral("COM7"))) << m_form->windowTitle().toStdString();
        EXPECT_EQ(problem(), nullptr);
    }
}

TEST_F(WindowStartTest, ANameInLatin1IsShownReadablyAndOpens)
{
    start((m_programs.path() / kLatin1 / (kLatin1 + ".nubr")).string());
    EXPECT_EQ(fs::current_path(), m_programs.path() / kLatin1);
    EXPECT_EQ(box(), QStringLiteral("caf\u00E9.nubr"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("0x4A00  Nop ")});
    EXPECT_EQ(problem(), nullptr);
}

TEST_F(WindowStartTest, AFileThatCannotBeOpenedOpensTheWindowWithTheUsualMessage)
{
    struct Case {
        std::string argument;
        QString box;
        fs::path folder;
        QString said;
    };
    const Case cases[] = {
        {(m_programs.path() / "missing.nubr").string(), QStringLiteral("missing.nubr"), m_programs.path(),
         QStringLiteral("Could not open \"missing.nubr\":\nNo such file or directory")},
        {"no/such/missing.nubr", QStringLiteral("no/such/missing.nubr"), m_folder.path(),
         QStringLiteral("Could not open \"no/such/missing.nubr\":\nNo such file or directory")},
        {(m_programs.path() / kLatin1).string() + "/", QString(), m_programs.path() / kLatin1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        fs::current_path(m_folder.path());
        start(c.argument);
        EXPECT_EQ(fs::current_path(), c.folder);
        EXPECT_EQ(box(), c.box);
        // The new program's one empty line, untouched.
        EXPECT_EQ(rows(), QStringList{QString()});
        if (c.said.isEmpty()) {
            // No name at all: asked for one, as an empty box and Open would.
            EXPECT_NE(m_form->findChild<QMessageBox*>(QStringLiteral("NoFileName")), nullptr);
            continue;
        }
        QMessageBox* shown = problem();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->text(), c.said);
    }
}

TEST_F(WindowStartTest, WithoutAProgramTheWindowStartsAsEver)
{
    std::string program = "nubric";
    std::vector<char*> arguments{program.data()};
    m_form = startWindow(arguments);
    EXPECT_EQ(fs::current_path(), m_folder.path());
    EXPECT_EQ(box(), QStringLiteral("Test1"));
    EXPECT_EQ(rows("File1"), QStringList{QStringLiteral("here.nubr")});
    EXPECT_EQ(m_form->findChildren<QMessageBox*>().size(), 0);
}

}  // namespace

// A desktop matches the window to its entry by one id: the entry is named
// after it, and the window says it.
TEST_F(WindowStartTest, TheWindowBelongsToTheDesktopEntryNamedByItsId)
{
    start("here.nubr");
    EXPECT_EQ(QGuiApplication::desktopFileName(), desktopId());
    EXPECT_TRUE(fs::is_regular_file(fs::path(NUBRIC_SOURCE_DIR) / "window" / (desktopId().toStdString() + ".desktop")));
}
