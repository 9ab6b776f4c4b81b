// The program list's rows follow the document through its change stream: the
// row signals alone rebuild what the editor holds, after any edits, undos and
// redos, and a small edit touches only its rows.
#include <QAbstractItemModelTester>
#include <QStringList>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/programdocument.h"
#include "window/programlistmodel.h"

using namespace nubric;

namespace {

// The rows as a view learns them: only from the model's signals.
class RowsSeen {
public:
    // Starts from the model's current rows, then applies each signal to that list. The list only
    // matches the model if every change was signalled at the right rows.
    explicit RowsSeen(const QAbstractItemModel& model) : m_model(model)
    {
        // Reads column 0's display text from the model as it is when the signal arrives. After
        // rowsInserted or dataChanged, that text is already the new one.
        const auto text = [this](int row) { return m_model.data(m_model.index(row, 0)).toString(); };
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [=, this](const QModelIndex&, int first, int last) {
            // Inserting in ascending order places rows first..last next to each other. For
            // example, "inserted 3-3" puts the new text at index 3 and moves the old row 3 to
            // index 4.
            for (int row = first; row <= last; ++row)
                m_rows.insert(row, text(row));
            m_signals << QStringLiteral("inserted %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            // Removes last - first + 1 rows, so "removed 3-3" drops exactly one.
            m_rows.remove(first, last - first + 1);
            m_signals << QStringLiteral("removed %1-%2").arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [=, this](const QModelIndex& top, const QModelIndex& bottom) {
                             // Only rows inside the signalled range are read again. A row the
                             // model changes without signalling keeps its stale text here and
                             // fails the comparison.
                             for (int row = top.row(); row <= bottom.row(); ++row)
                                 m_rows[row] = text(row);
                             m_signals << QStringLiteral("changed %1-%2").arg(top.row()).arg(bottom.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [=, this] {
            m_rows.clear();
            for (int row = 0; row < m_model.rowCount(); ++row)
                m_rows << text(row);
            m_signals << QStringLiteral("reset");
        });
        for (int row = 0; row < model.rowCount(); ++row)
            m_rows << text(row);
    }

    const QStringList& rows() const { return m_rows; }
    // Hands over the log and empties it, so each case compares only the signals its own edit
    // caused.
    QStringList takeSignals() { return std::exchange(m_signals, {}); }

private:
    const QAbstractItemModel& m_model;
    QStringList m_rows;
    QStringList m_signals;
};

// Builds the expected rows with the same rowText formatting the model uses. The comparison
// therefore tests the signals, not the formatting.
QStringList rowsOf(const ProgramDocument& document)
{
    QStringList rows;
    for (const std::string& line : document.lines())
        rows << ProgramListModel::rowText(line);
    return rows;
}

}  // namespace

TEST(ProgramListModel, RowSignalsRebuildTheProgramAfterAnyEditing)
{
    // Fixed seeds give three reproducible sequences of 400 steps, so a failure replays
    // identically.
    for (const unsigned seed : {7u, 8u, 9u}) {
        SCOPED_TRACE(seed);
        ProgramDocument document;
        ProgramListModel model(document);
        // Fails the test on any row signal out of order or any row count that disagrees.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        RowsSeen seen(model);
        std::mt19937 random(seed);
        // Uniform in [0, n - 1]. Selecting with lines().size() + 1 can pick the index one past the
        // last line.
        const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        const Op ops[] = {Op::Nop, Op::Goto, Op::Label, Op::End, Op::SetA, Op::Remark};
        BoxTexts boxes;
        for (int step = 0; step < 400; ++step) {
            // Out of ten values, undo and clicks get two each; select, insert, delete and redo get
            // one each. New and restore fire only one time in a hundred, so resets stay rare among
            // targeted signals.
            switch (below(10)) {
            case 0: document.select(below(document.lines().size() + 1)); break;
            case 1: document.insert(); break;
            case 2: document.deleteLine(); break;
            case 3:
            case 4: document.undo(boxes); break;
            case 5: document.redo(boxes); break;
            case 6: if (below(10) == 0) document.newProgram(boxes); break;
            case 7: if (below(10) == 0) document.restore({"              L1:", "0x2000  Goto L1:"}, "", boxes); break;
            default: {
                const Command& command = nubric::command(ops[below(std::size(ops))]);
                // Box text "0", "1" or "2" varies what each click stores.
                boxes.set(command.box, std::to_string(below(3)));
                document.click(command, boxes);
            }
            }
            // Checked after every step, so the first step whose signals diverge is the one
            // reported.
            ASSERT_EQ(seen.rows(), rowsOf(document)) << "after step " << step;
        }
    }
}

TEST(ProgramListModel, AnEditTouchesOnlyItsRowsAndReplacingIsOneReset)
{
    ProgramDocument document;
    BoxTexts boxes;
    document.restore(std::vector<std::string>(10'000, "0x4A00  Nop "), "", boxes);
    ProgramListModel model(document);
    RowsSeen seen(model);
    struct Case {
        const char* name;
        std::function<void()> edit;
        QStringList told;
    };
    // The cases run in order on one document, each starting from the state the previous left. A
    // click appends row 10000 (10,001 rows), delete and its undo cancel out, and undo of new
    // restores them.
    const Case cases[] = {
        {"a click appends", [&] { document.click(command(Op::End), boxes); }, {"inserted 10000-10000"}},
        {"a click over a row", [&] { document.select(5000); document.click(command(Op::End), boxes); },
         {"changed 5000-5000"}},
        {"delete", [&] { document.select(3); document.deleteLine(); }, {"removed 3-3"}},
        {"undo", [&] { document.undo(boxes); }, {"inserted 3-3"}},
        {"new", [&] { document.newProgram(boxes); }, {"reset"}},
        {"undo of new", [&] { document.undo(boxes); }, {"reset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        EXPECT_EQ(seen.takeSignals(), c.told);
        EXPECT_EQ(seen.rows(), rowsOf(document));
    }
    // Traced through the cases above: 10,000 + 1 appended, - 1 deleted, + 1 undone, then reset and
    // reset back gives 10,001.
    EXPECT_EQ(model.rowCount(), 10'001);
}
