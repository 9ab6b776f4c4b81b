// The recovery copy attached to a document follows the document alone, with
// no window: edits keep it, saving or undoing back drops it, a program
// replaced with its changes neither saved nor discarded is set aside.
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/programdocument.h"
#include "document/programrecovery.h"
#include "files/recoveryfolder.h"
#include "files/recoverykeeper.h"
#include "recoveryfiles.h"
#include "support/tempdir.h"

using namespace nubric;
using nubric::test::TempDir;

namespace {

constexpr int kWaitMilliseconds = 10000;

}  // namespace

TEST(ProgramRecovery, TheCopyFollowsTheDocument)
{
    TempDir working;
    TempDir saved;
    const auto kept = [&] { return test::keptPrograms(working.path()); };
    const auto keptSoon = [&](const std::vector<std::string>& programs) {
        return QTest::qWaitFor([&] { return kept() == programs; }, kWaitMilliseconds);
    };
    test::removeCopies();
    ProgramDocument document;
    document.setFileName((saved.path() / "named").string());
    BoxTexts boxes;
    document.click(command(Op::Nop), boxes);  // before the copy is attached: kept all the same
    auto* recovery = new ProgramRecovery(document, RecoveryFolder(test::recoveryFolder(), working.path()));
    EXPECT_EQ(recovery->parent(), &document);
    EXPECT_FALSE(recovery->nextOffer());  // nothing left here: settled
    ASSERT_TRUE(keptSoon({"0x4A00  Nop \r\n"}));
    EXPECT_EQ(test::keptCopies(working.path()).front().fileName, document.fileName());

    document.undo(boxes);  // back at the start-up program: gone a moment later
    EXPECT_TRUE(keptSoon({}));
    document.redo(boxes);
    ASSERT_TRUE(keptSoon({"0x4A00  Nop \r\n"}));
    ASSERT_TRUE(document.save());
    EXPECT_TRUE(keptSoon({}));

    document.click(command(Op::End), boxes);
    ASSERT_TRUE(keptSoon({"0x4A00  Nop \r\n0x4900  End \r\n"}));
    document.newProgram(boxes);  // set aside at once, and left by a clean close
    document.close();
    EXPECT_EQ(kept(), std::vector<std::string>{"0x4A00  Nop \r\n0x4900  End \r\n"});
    test::removeCopies();
}

TEST(ProgramRecovery, AProgramReplacedUnaskedKeepsACopyNoLaterEditOrSaveTouches)
{
    TempDir working;
    TempDir saved;
    const auto kept = [&] { return test::keptPrograms(working.path()); };
    const auto keptSoon = [&](const std::vector<std::string>& programs) {
        return QTest::qWaitFor([&] { return kept() == programs; }, kWaitMilliseconds);
    };
    const std::string first = "0x4A00  Nop \r\n0x4900  End \r\n";
    test::removeCopies();
    saved.write("other.nubr", "0x4800  Return \r\n");
    ProgramDocument document;
    auto* recovery = new ProgramRecovery(document, RecoveryFolder(test::recoveryFolder(), working.path()));
    EXPECT_FALSE(recovery->nextOffer());
    BoxTexts boxes;
    document.click(command(Op::Nop), boxes);
    document.click(command(Op::End), boxes);
    ASSERT_TRUE(keptSoon({first}));

    // Opened over it without a question: it keeps its copy, and the program
    // opened, once edited, gets one of its own; its save touches only that.
    document.setFileName((saved.path() / "other").string());
    ASSERT_TRUE(document.open(boxes));
    EXPECT_EQ(kept(), std::vector<std::string>{first});
    document.click(command(Op::Nop), boxes);
    ASSERT_TRUE(keptSoon({first, "0x4800  Return \r\n0x4A00  Nop \r\n"}));  // copies in the order made
    ASSERT_TRUE(document.save());
    EXPECT_TRUE(keptSoon({first}));

    // Discarded first (the question's Discard), it is let go: nothing set aside.
    document.click(command(Op::End), boxes);
    ASSERT_TRUE(keptSoon({first, "0x4800  Return \r\n0x4A00  Nop \r\n0x4900  End \r\n"}));
    document.discard();
    EXPECT_TRUE(keptSoon({first}));
    document.newProgram(boxes);
    QTest::qWait(2 * RecoveryKeeper::kDelayMilliseconds);
    EXPECT_EQ(kept(), std::vector<std::string>{first});
    // The one set aside outlives the document, for the next start.
    document.close();
    EXPECT_EQ(kept(), std::vector<std::string>{first});
    test::removeCopies();
}
