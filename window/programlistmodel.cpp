#include "window/programlistmodel.h"

#include "document/programdocument.h"

namespace nubric {

namespace {

int toRow(std::size_t index)
{
    return static_cast<int>(index);
}

}  // namespace

ProgramListModel::ProgramListModel(const ProgramDocument& document, QObject* parent)
    : QAbstractListModel(parent), m_document(document)
{
    connect(&document, &ProgramDocument::linesChanging, this, &ProgramListModel::linesChanging);
    connect(&document, &ProgramDocument::linesChanged, this, &ProgramListModel::linesChanged);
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
    case LineEvent::Kind::Set: {
        const QModelIndex changed = index(toRow(event.index));
        emit dataChanged(changed, changed, {Qt::DisplayRole});
        break;
    }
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

}  // namespace nubric
