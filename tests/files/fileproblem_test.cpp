// A file error's detail reads the same wherever it is shown: in every message
// of the window and on the command line.
#include <QString>
#include <string>

#include <gtest/gtest.h>

#include "files/fileerror.h"
#include "files/fileproblem.h"

using namespace nubric;

TEST(FileProblem, TheDetailIsReadOneWayEverywhere)
{
    struct Case {
        const char* detail;
        const char* shown;  // UTF-8
    };
    const Case cases[] = {
        {"No such file or directory", "No such file or directory"},
        {"Permission non accord\xC3\xA9" "e", "Permission non accord\xC3\xA9" "e"},  // UTF-8 stays
        // A byte that is no UTF-8 (a system speaking Latin-1) was once turned
        // into U+FFFD in some messages and kept in others: it is shown as the byte.
        {"Permission non accord\xE9" "e", "Permission non accord\\xE9e"},
        {"two\nlines", "two\\x0Alines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        const FileError error{FileErrorKind::System, c.detail};
        EXPECT_EQ(shownDetail(error), c.shown);
        EXPECT_EQ(fileErrorReason(error), QString::fromUtf8(c.shown));
        EXPECT_EQ(fileProblemText(QStringLiteral("open"), "a.nubr", error),
                  QStringLiteral("Could not open \"a.nubr\":\n") + QString::fromUtf8(c.shown));
    }
    // Long details are not cut, unlike a device's description in a menu.
    const FileError longError{FileErrorKind::System, std::string(500, 'x')};
    EXPECT_EQ(shownDetail(longError), longError.detail);
}
