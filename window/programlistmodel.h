#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>

#include <QPointer>

#include "editor/labeltable.h"
#include "editor/linelistener.h"

namespace nubric {

class ProgramDocument;

// The document's lines as the program list shows them, one row each, read
// from the document itself. It turns the document's change stream into row
// signals as the lines change, so a click in a long program touches one row
// and replacing a long program is one reset, whatever its length.
class ProgramListModel final : public QAbstractListModel, private LineListener {
    Q_OBJECT

public:
    // Follows the document from now on, as long as both are there.
    explicit ProgramListModel(ProgramDocument& document, QObject* parent = nullptr);
    ~ProgramListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A line's row: the LF CR that ends an "A = " line stays in the line but is not drawn.
    static QString rowText(const std::string& line);

    // A jump to a label no line defines is marked on its row: an icon, and
    // the listing's words for it as the row's tooltip and, for screen
    // readers, its description and part of its text.
    static QIcon undefinedLabelMark();
    // The mark's colours: a disc that stands out on a light ground, ringed
    // in white so that it stands out on a dark one too.
    static QColor markColour();
    static QColor markRing();

private:
    void linesChanging(const LineEvent& event) override;
    void linesChanged(const LineEvent& event) override;
    // Announces the rows set so far as one range: a step that rewrites every
    // jump of a long program is one dataChanged, not thousands.
    void announceSetRows();
    // Every row's mark anew when the labels the program defines changed.
    void followDefinedLabels();
    // The words of a row's mark, or none when the row is no jump to a label no line defines.
    std::optional<QString> markText(int row) const;

    ProgramDocument& m_document;
    QPointer<ProgramDocument> m_following;  // null once the document is going
    std::optional<std::size_t> m_setFirst;  // the rows set and not yet announced
    std::size_t m_setLast = 0;
    std::bitset<LabelTable::kLabelCount> m_defined;  // the labels defined when the rows were last told
};

}  // namespace nubric
