/*
 * Presents a program document's lines as a flat list model and marks each jump line whose label is
 * not defined. As a line listener it wraps inserts, removes and full replacements in Qt's begin
 * and end calls. Lines set in place are collected into one row range and announced later. On the
 * document's changed signal the model sends that range and, if the set of defined labels changed,
 * refreshes the marks on every row.
 */
#include "window/programlistmodel.h"

#include <algorithm>
#include <utility>

#include <QPainter>

#include "board/programlisting.h"
#include "document/programdocument.h"
#include "editor/programline.h"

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
    // A starting copy of the defined labels; each change is compared with it to see whether the
    // marks must be refreshed.
    m_defined = document.editor().labels().defined();
    connect(&document, &ProgramDocument::changed, this, [this] {
        // Set rows are sent before the label check, so both arrive after the document has finished
        // changing.
        announceSetRows();
        followDefinedLabels();
    });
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
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= lines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return rowText(lines[static_cast<std::size_t>(index.row())]);
    case Qt::DecorationRole:
        // The same mark decides the icon, the tooltip and the accessible texts, so all of them
        // agree.
        if (markText(index.row()))
            return undefinedLabelMark();
        break;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (const std::optional<QString> mark = markText(index.row()))
            return *mark;
        break;
    case Qt::AccessibleTextRole:
        if (const std::optional<QString> mark = markText(index.row()))
            return rowText(lines[static_cast<std::size_t>(index.row())]) + QStringLiteral(" (") + *mark
                + QLatin1Char(')');
        break;
    default:
        break;
    }
    return {};
}

std::optional<QString> ProgramListModel::markText(int row) const
{
    const std::string& line = m_document.lines()[static_cast<std::size_t>(row)];
    if (!isJumpLine(line))
        return std::nullopt;
    const double label = labelNumber(line);
    if (m_document.editor().labels().defines(label))
        return std::nullopt;
    const std::string text = undefinedLabelText(label);
    // In the words the warning before a send uses for it.
    return QStringLiteral("Line %1 ").arg(row + 1)
        + QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QColor ProgramListModel::markColour()
{
    return {192, 0, 0};
}

QColor ProgramListModel::markRing()
{
    return {255, 255, 255};
}

QIcon ProgramListModel::undefinedLabelMark()
{
    // The mark is drawn once, at three device pixels per unit, and shared by every row.
    static const QIcon mark = [] {
        constexpr int kSize = 12;
        constexpr qreal kScale = 3;
        QPixmap pixmap(QSize(kSize, kSize) * kScale);
        pixmap.setDevicePixelRatio(kScale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(markRing(), 1.2));
        painter.setBrush(markColour());
        painter.drawEllipse(QRectF(0.6, 0.6, kSize - 1.2, kSize - 1.2));
        painter.setPen(QPen(markRing(), 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(kSize / 2.0, 3.0), QPointF(kSize / 2.0, 6.6));
        painter.drawPoint(QPointF(kSize / 2.0, 9.0));
        return QIcon(pixmap);
    }();
    return mark;
}

QString ProgramListModel::rowText(const std::string& line)
{
    QString row = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    // Line breaks are removed so that each row shows on one line.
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
    // Structural changes begin before the document changes its lines and end after, as
    // QAbstractItemModel requires; a set needs no bracket.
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
        // Sets widen a single range: sets at rows 5 and then 2 give rows 2 to 5, so the unchanged
        // rows between them are sent too.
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
    // exchange clears the pending range as it reads it, so a second call does nothing; m_setLast
    // is read only while a range is pending.
    const QModelIndex first = index(toRow(*std::exchange(m_setFirst, std::nullopt)));
    emit dataChanged(first, index(toRow(m_setLast)), {Qt::DisplayRole, Qt::DecorationRole, Qt::ToolTipRole,
                                                       Qt::AccessibleDescriptionRole, Qt::AccessibleTextRole});
}

void ProgramListModel::followDefinedLabels()
{
    const std::bitset<LabelTable::kLabelCount>& defined = m_document.editor().labels().defined();
    if (defined == m_defined)
        return;
    m_defined = defined;
    // Any row may be a jump to the label that appeared or vanished, so all rows are refreshed;
    // their text is unchanged, so DisplayRole is left out.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole, Qt::ToolTipRole,
                                                           Qt::AccessibleDescriptionRole, Qt::AccessibleTextRole});
}

}  // namespace nubric
