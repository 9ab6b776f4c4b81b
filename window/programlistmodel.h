#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace nubric {

// The program's lines as the program list shows them, one row each. It keeps
// a copy of the lines shown and, when shown new ones, touches only the rows
// between the unchanged head and tail, so that a click in a long program does
// not rebuild the list and replacing a long program costs no more than its length.
class ProgramListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void show(const std::vector<std::string>& lines);

    // A line's row: the LF CR that ends an "A = " line stays in the line but is not drawn.
    static QString rowText(const std::string& line);

private:
    std::vector<std::string> m_lines;
};

}  // namespace nubric
