#include <QKeySequence>
#include <QStringList>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "actions/actiontable.h"

using namespace nubric;

// A slip in the table shows nowhere until a user misses it: a key that does
// not read (it silently never fires), a key two actions of one window share
// (Qt then fires neither), a tooltip naming a key there is none of, an
// action scripts cannot find by its name.
TEST(ActionTable, EveryRowIsFoundByItsIdAndNameAndItsKeysReadAndClashWithNoOther)
{
    std::set<std::string> names;
    std::map<std::pair<ActionWindow, QString>, std::string> keyOwners;
    for (const ActionRow& row : actionTable()) {
        const std::string name(row.objectName);
        SCOPED_TRACE(name);
        EXPECT_EQ(&actionRow(row.id), &row) << "an id with two rows";
        EXPECT_TRUE(names.insert(name).second) << "named twice";
        EXPECT_FALSE(textOf(row).isEmpty());
        EXPECT_FALSE(toolTipOf(row).isEmpty());
        EXPECT_FALSE(accessibleNameOf(row).isEmpty());
        EXPECT_FALSE(accessibleNameOf(row).contains(QLatin1Char('&'))) << "a mnemonic read aloud";

        const QStringList written = tableText(row.keys).split(QStringLiteral("; "), Qt::SkipEmptyParts);
        const QList<QKeySequence> keys = keysOf(row);
        ASSERT_EQ(keys.size(), written.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].toString(QKeySequence::PortableText), written[i]) << "a key that does not read";
            const auto [owner, alone] = keyOwners.emplace(std::pair(row.window, written[i]), name);
            EXPECT_TRUE(alone) << written[i].toStdString() << " is " << owner->second << "'s as well";
        }
        for (const QString& text : {toolTipOf(row), accessibleDescriptionOf(row)})
            EXPECT_FALSE(text.contains(QLatin1String("%1"))) << "names a key it has not: " << text.toStdString();
        EXPECT_EQ(row.reach == KeyReach::Widget, !row.keyPlace.empty()) << "where its keys act, unsaid";
    }
}

// Tooltips name the first key as the user presses it, and where it acts
// when that is not the whole window.
TEST(ActionTable, TooltipsNameTheFirstKeyAndWhereItActs)
{
    const std::pair<ActionId, const char*> cases[] = {
        {ActionId::Save, "Save the program under the name in the box (Ctrl+S)"},
        {ActionId::Eeprom, "Store the program in the board's EEPROM (Ctrl+Shift+E)"},
        {ActionId::Redo, "Make the change taken back again (Ctrl+Shift+Z)"},
        {ActionId::DeleteLine, "Delete the selected line (Del in the program list)"},
        {ActionId::LogNext, "The next line that holds the text (F3)"},
    };
    for (const auto& [id, tip] : cases)
        EXPECT_EQ(toolTipOf(actionRow(id)), QString::fromUtf8(tip));
    EXPECT_EQ(keyName(ActionId::OtherPort), QString());
    EXPECT_EQ(accessibleNameOf(actionRow(ActionId::OpenBoardLog)), "Board log");
}
