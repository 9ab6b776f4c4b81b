#include "window/programlistmodel.h"

#include <algorithm>
#include <utility>

#include "document/programdocument.h"

namespace nubric {

namespace {

int toRow(std::size_t index)
{
    return static_cast<int>(index);
}

}  // namespace

ProgramListModel::ProgramListModel(ProgramDocument& document, QObject* parent)
    : QAbstractListModel(parent), m_document(document), m_following(&document)
{
    document.addLineListener(this);
    connect(&document, &ProgramDocument::changed, this, &ProgramListModel::announceSetRows);
}

ProgramListModel::~ProgramListModel()
{
    if (m_following)
        m_following->removeLineListener(this);
}

int ProgramListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : toRow(m_document.lines().size());
}

QVariant ProgramListModel::data(const QModelIndex& index, int role) const
{
    const std::vector<std::string>& lines = m_document.lines();
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0
        || static_cast<std::size_t>(index.row()) >= lines.size())
        return {};
    return rowText(lines[static_cast<std::size_t>(index.row())]);
}

QString ProgramListModel::rowText(const std::string& line)
{
    QString row = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    row.remove(QChar('\n'));
    row.remove(QChar('\r'));
    return row;
}

void ProgramListModel::linesChanging(const LineEvent& event)
{
    const int row = toRow(event.index);
    // Rows set before rows move are announced where they still are.
    if (event.kind != LineEvent::Kind::Set)
        announceSetRows();
    switch (event.kind) {
    case LineEvent::Kind::Set:
        break;
    case LineEvent::Kind::Insert:
        beginInsertRows({}, row, row);
        break;
    case LineEvent::Kind::Remove:
        beginRemoveRows({}, row, row);
        break;
    case LineEvent::Kind::ReplaceAll:
        beginResetModel();
        break;
    }
}

void ProgramListModel::linesChanged(const LineEvent& event)
{
    switch (event.kind) {
    case LineEvent::Kind::Set:
        if (!m_setFirst) {
            m_setFirst = event.index;
            m_setLast = event.index;
        } else {
            m_setFirst = std::min(*m_setFirst, event.index);
            m_setLast = std::max(m_setLast, event.index);
        }
        break;
    case LineEvent::Kind::Insert:
        endInsertRows();
        break;
    case LineEvent::Kind::Remove:
        endRemoveRows();
        break;
    case LineEvent::Kind::ReplaceAll:
        endResetModel();
        break;
    }
}

void ProgramListModel::announceSetRows()
{
    if (!m_setFirst)
        return;
    const QModelIndex first = index(toRow(*std::exchange(m_setFirst, std::nullopt)));
    emit dataChanged(first, index(toRow(m_setLast)), {Qt::DisplayRole});
}

}  // namespace nubric
