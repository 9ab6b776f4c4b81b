#include "window/programlistmodel.h"

#include <algorithm>

namespace nubric {

namespace {

int toRow(std::size_t index)
{
    return static_cast<int>(index);
}

}  // namespace

int ProgramListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : toRow(m_lines.size());
}

QVariant ProgramListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0
        || static_cast<std::size_t>(index.row()) >= m_lines.size())
        return {};
    return rowText(m_lines[static_cast<std::size_t>(index.row())]);
}

QString ProgramListModel::rowText(const std::string& line)
{
    QString row = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    row.remove(QChar('\n'));
    row.remove(QChar('\r'));
    return row;
}

void ProgramListModel::show(const std::vector<std::string>& lines)
{
    const std::size_t shown = m_lines.size();
    const std::size_t wanted = lines.size();
    std::size_t head = 0;
    while (head < shown && head < wanted && m_lines[head] == lines[head])
        ++head;
    std::size_t tail = 0;
    while (tail < shown - head && tail < wanted - head
           && m_lines[shown - 1 - tail] == lines[wanted - 1 - tail])
        ++tail;
    const std::size_t oldMiddle = shown - head - tail;
    const std::size_t newMiddle = wanted - head - tail;
    const std::size_t common = std::min(oldMiddle, newMiddle);

    if (common > 0) {
        std::copy_n(lines.begin() + static_cast<std::ptrdiff_t>(head), common,
                    m_lines.begin() + static_cast<std::ptrdiff_t>(head));
        emit dataChanged(index(toRow(head)), index(toRow(head + common - 1)));
    }
    const std::size_t at = head + common;
    if (oldMiddle > common) {
        beginRemoveRows({}, toRow(at), toRow(head + oldMiddle - 1));
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(head + oldMiddle));
        endRemoveRows();
    }
    if (newMiddle > common) {
        beginInsertRows({}, toRow(at), toRow(head + newMiddle - 1));
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                       lines.begin() + static_cast<std::ptrdiff_t>(at),
                       lines.begin() + static_cast<std::ptrdiff_t>(head + newMiddle));
        endInsertRows();
    }
}

}  // namespace nubric
