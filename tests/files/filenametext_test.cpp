// File names that are no UTF-8: shown readably, found again from what is
// shown, and carried through Qt unchanged.
#include <QString>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/filenametext.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

TEST(FileNameText, EachPartOfAPathIsShownReadably)
{
    const std::pair<std::string, QString> cases[] = {
        {"caf\xC3\xA9.nubr", QStringLiteral("caf\u00E9.nubr")},  // UTF-8
        {"caf\xE9.nubr", QStringLiteral("caf\u00E9.nubr")},      // Latin-1
        {"r\xE9p/caf\xC3\xA9.nubr", QStringLiteral("r\u00E9p/caf\u00E9.nubr")},
        {"/tmp/\xC3/x", QStringLiteral("/tmp/\u00C3/x")},  // a UTF-8 sequence cut short is Latin-1
        {"", QString()},
        {"/", QStringLiteral("/")},
    };
    for (const auto& [bytes, shown] : cases)
        EXPECT_EQ(shownFileName(bytes), shown) << bytes;
}

TEST(FileNameText, WhatIsShownFindsItsFileAgain)
{
    test::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    fs::create_directory(folder + "r\xE9p");
    dir.write("caf\xE9.nubr", "");
    dir.write("r\xE9p/\xE9t\xE9.nubr", "");
    dir.write("both\xC3\xA9.nubr", "");
    dir.write("both\xE9.nubr", "");
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xE9.nubr", "caf\xE9.nubr"},
        {"r\xE9p/\xE9t\xE9.nubr", "r\xE9p/\xE9t\xE9.nubr"},
        {"both\xC3\xA9.nubr", "both\xC3\xA9.nubr"},  // a UTF-8 name that is there goes first
        {"new\xC3\xA9.nubr", "new\xC3\xA9.nubr"},    // a new file is named as typed
        {"r\xE9p/new\xC3\xA9.nubr", "r\xE9p/new\xC3\xA9.nubr"},
        {"caf\xE9", "caf\xC3\xA9"},  // no such file: as typed
    };
    for (const auto& [file, found] : cases) {
        SCOPED_TRACE(file);
        const std::string typed = shownFileName(folder + file).toUtf8().toStdString();
        EXPECT_EQ(namedFile(typed), folder + found);
    }
    // Bytes that are no UTF-8 are taken as they stand.
    EXPECT_EQ(namedFile(folder + "caf\xE9.nubr"), folder + "caf\xE9.nubr");
}

TEST(FileNameText, CarriedTextGivesBackEveryByte)
{
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    const std::string cases[] = {
        everyByte,
        "caf\xE9",
        "\xED\xB2\x80",           // a surrogate written in UTF-8 is no UTF-8
        "\xF0\x9F\x98\x80\xFF",   // a character beyond 16 bits, then a stray byte
        "\xC3\xA9\xC3",           // a sequence cut short at the end
        "",
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(carriedBytes(carriedText(bytes)), bytes);
    // UTF-8 is carried as the text it is, for the parser to read.
    EXPECT_EQ(carriedText("--port=/dev/ttyUSB0 \xC3\xA9"), QStringLiteral("--port=/dev/ttyUSB0 \u00E9"));
    EXPECT_EQ(carriedBytes(QStringLiteral("caf\u00E9 \U0001F600")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}
