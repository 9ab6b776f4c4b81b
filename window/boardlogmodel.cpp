/*
 * Presents a BoardLog as a three-column table whose rows deliberately lag behind the log. Append
 * and drop notices only add to a drop count and start a single-shot timer. catchUp, run by that
 * timer or called directly, then removes the dropped rows from the top and inserts the new ones at
 * the end as one batch. Until then rows and log lines differ by m_dropped, which lineOf subtracts.
 * A cleared log resets the model at once.
 */
#include "window/boardlogmodel.h"

#include <QFont>
#include <algorithm>
#include <limits>

#include "common/printabletext.h"
#include "common/timestamptext.h"

namespace nubric {

namespace {

QString lineText(const LogEntry& entry)
{
    // Typed answers get "> " and events "-- ", so the three kinds differ in the text itself as
    // well as in the font.
    const std::string text = printableText(entry.text, std::numeric_limits<std::size_t>::max());
    const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    switch (entry.kind) {
    case LogKind::Printed:
        return shown;
    case LogKind::Typed:
        return QStringLiteral("> ") + shown;
    case LogKind::Event:
        return QStringLiteral("-- ") + shown;
    }
    return shown;
}

}  // namespace

BoardLogModel::BoardLogModel(const BoardLog& log, QObject* parent)
    : QAbstractTableModel(parent), m_log(log), m_rows(log.size())
{
    m_show.setSingleShot(true);
    m_show.setInterval(kShowMilliseconds);
    connect(&m_show, &QTimer::timeout, this, &BoardLogModel::catchUp);
    // appended carries no count; catchUp finds the new lines by comparing the log's size with
    // m_rows.
    connect(&log, &BoardLog::appended, this, [this] { heard(0); });
    connect(&log, &BoardLog::droppedOldest, this, [this](qulonglong count) { heard(static_cast<std::size_t>(count)); });
    // A pending catch-up is stopped and the counts zeroed, since they describe lines that no
    // longer exist; caughtUp lets the window refresh its status.
    connect(&log, &BoardLog::cleared, this, [this] {
        m_show.stop();
        beginResetModel();
        m_rows = 0;
        m_dropped = 0;
        endResetModel();
        emit caughtUp();
    });
}

int BoardLogModel::rowCount(const QModelIndex& parent) const
{
    // Clamped to the int maximum because Qt counts rows in int while m_rows is size_t.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(m_rows, std::numeric_limits<int>::max()));
}

int BoardLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

std::optional<std::size_t> BoardLogModel::lineOf(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) < m_dropped)
        return std::nullopt;
    const std::size_t line = static_cast<std::size_t>(row) - m_dropped;
    return line < m_log.size() ? std::optional(line) : std::nullopt;
}

QVariant BoardLogModel::data(const QModelIndex& index, int role) const
{
    const std::optional<std::size_t> line = index.isValid() ? lineOf(index.row()) : std::nullopt;
    if (!line)
        return {};
    const LogEntry& entry = m_log[*line];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Seconds: return QString::fromStdString(timestampText(entry.seconds));
        case Clock: return entry.clock.isValid() ? entry.clock.toString(QStringLiteral("HH:mm:ss.zzz")) : QString();
        case Line: return lineText(entry);
        default: return {};
        }
    case Qt::ToolTipRole:
        // The whole clock time, the date and zone with it, wherever the mouse rests.
        return entry.clock.isValid() ? entry.clock.toString(Qt::ISODateWithMs) : QVariant();
    case Qt::FontRole: {
        // Told apart by the letters, not by colours: it reads in every theme.
        if (entry.kind == LogKind::Printed)
            return {};
        QFont font;
        font.setItalic(entry.kind == LogKind::Event);
        font.setBold(entry.kind == LogKind::Typed);
        return font;
    }
    case Qt::TextAlignmentRole:
        // The two time columns are right-aligned so their digits line up; the Line column keeps
        // the view's default alignment.
        return index.column() == Line ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant BoardLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Seconds: return QStringLiteral("Time (s)");
    case Clock: return QStringLiteral("Clock");
    case Line: return QStringLiteral("Line");
    default: return {};
    }
}

void BoardLogModel::heard(std::size_t dropped)
{
    // Drops add up across notices, and the timer is started only when idle, so a burst within one
    // interval gives a single catch-up.
    m_dropped += dropped;
    if (!m_show.isActive())
        m_show.start();
}

void BoardLogModel::catchUp()
{
    m_show.stop();
    // The rows whose lines went, from the top; the lines the view has not
    // seen yet may have gone with them.
    const std::size_t gone = std::min(m_dropped, m_rows);
    // For example, if the view knows 1000 rows and the log dropped 200 lines and now holds 1000,
    // rows 0 to 199 go and m_rows becomes 800. When more lines dropped than rows were known, gone
    // is capped at m_rows.
    if (gone > 0) {
        beginRemoveRows({}, 0, static_cast<int>(gone - 1));
        m_rows -= gone;
        m_dropped = 0;
        endRemoveRows();
    }
    m_dropped = 0;
    // Any lines past the known rows are added at the end, so afterwards m_rows equals the log's
    // size.
    if (m_log.size() > m_rows) {
        beginInsertRows({}, static_cast<int>(m_rows), static_cast<int>(m_log.size() - 1));
        m_rows = m_log.size();
        endInsertRows();
    }
    emit caughtUp();
}

}  // namespace nubric
