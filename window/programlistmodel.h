#pragma once

#include <QAbstractListModel>
#include <string>

#include "editor/lineevent.h"

namespace nubric {

class ProgramDocument;

// The document's lines as the program list shows them, one row each, read
// from the document itself. It turns the document's change stream into row
// signals as the lines change, so a click in a long program touches one row
// and replacing a long program is one reset, whatever its length.
class ProgramListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // Follows the document from now on; the document outlives the model.
    explicit ProgramListModel(const ProgramDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A line's row: the LF CR that ends an "A = " line stays in the line but is not drawn.
    static QString rowText(const std::string& line);

private:
    void linesChanging(const LineEvent& event);
    void linesChanged(const LineEvent& event);

    const ProgramDocument& m_document;
};

}  // namespace nubric
