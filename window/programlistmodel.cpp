#include "window/programlistmodel.h"

#include <algorithm>
#include <utility>

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <map>

#include "board/linedetails.h"
#include "board/programlisting.h"
#include "document/breakpoints.h"
#include "document/programdocument.h"
#include "session/modelprogram.h"
#include "editor/programline.h"
#include "window/tooltiptext.h"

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
    m_defined = document.editor().labels().defined();
    connect(&document, &ProgramDocument::changed, this, [this] {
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
    case Qt::DecorationRole: {
        const bool undefined = markText(index.row()).has_value();
        const bool breakpoint = hasBreakpoint(index.row());
        const bool next = runsNext(index.row());
        if (!breakpoint && !next)
            return undefined ? QVariant(undefinedLabelMark()) : QVariant();
        return rowMark(undefined, breakpoint, next);
    }
    case Qt::FontRole:
        if (runsNext(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case Qt::ToolTipRole:
        return hoverText(index.row());
    case Qt::AccessibleDescriptionRole:
        if (const std::optional<QString> mark = markText(index.row()))
            return *mark;
        break;
    case Qt::AccessibleTextRole: {
        QString text = rowText(lines[static_cast<std::size_t>(index.row())]);
        const QString model = modelMarkText(index.row());
        const std::optional<QString> mark = markText(index.row());
        if (!mark && model.isEmpty())
            break;
        if (mark)
            text += QStringLiteral(" (") + *mark + QLatin1Char(')');
        return text + model;
    }
    default:
        break;
    }
    return {};
}

QVariant ProgramListModel::hoverText(int row) const
{
    const std::string& line = m_document.lines()[static_cast<std::size_t>(row)];
    const std::vector<std::string> details = lineDetails(m_document.editor(), static_cast<std::size_t>(row));
    if (details.empty())
        return {};
    QString text = rowText(line);
    for (const std::string& detail : details)
        text += QLatin1Char('\n') + QString::fromLatin1(detail.data(), static_cast<qsizetype>(detail.size()));
    return toolTipText(text);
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

QColor ProgramListModel::breakpointColour()
{
    return {200, 30, 40};
}

QColor ProgramListModel::nextLineColour()
{
    return {240, 180, 0};
}

QIcon ProgramListModel::rowMark(bool undefinedLabel, bool breakpoint, bool next)
{
    static std::map<int, QIcon> drawn;
    const int key = (undefinedLabel ? 1 : 0) | (breakpoint ? 2 : 0) | (next ? 4 : 0);
    if (const auto found = drawn.find(key); found != drawn.end())
        return found->second;
    constexpr int kSize = 12;
    constexpr qreal kScale = 3;
    QPixmap pixmap(QSize(kSize, kSize) * kScale);
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (undefinedLabel)
        undefinedLabelMark().paint(&painter, QRect(0, 0, kSize, kSize));
    else if (breakpoint) {
        // Ringed in white, like the label mark, to stand out on a dark ground too.
        painter.setPen(QPen(markRing(), 1.2));
        painter.setBrush(breakpointColour());
        painter.drawEllipse(QRectF(0.6, 0.6, kSize - 1.2, kSize - 1.2));
    }
    if (next) {
        // An arrow pointing at the line, outlined in black so that it reads on the disc and on any ground.
        QPainterPath arrow;
        arrow.moveTo(1.5, 3.5);
        arrow.lineTo(6, 3.5);
        arrow.lineTo(6, 1);
        arrow.lineTo(11, 6);
        arrow.lineTo(6, 11);
        arrow.lineTo(6, 8.5);
        arrow.lineTo(1.5, 8.5);
        arrow.closeSubpath();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(nextLineColour());
        painter.drawPath(arrow);
    }
    painter.end();
    return drawn.emplace(key, QIcon(pixmap)).first->second;
}

void ProgramListModel::showBreakpoints(const Breakpoints& breakpoints)
{
    m_breakpoints = &breakpoints;
    connect(&breakpoints, &Breakpoints::changed, this, &ProgramListModel::announceAll);
    announceAll();
}

void ProgramListModel::showNextLine(const ModelProgram& program)
{
    m_program = &program;
    connect(&program, &ModelProgram::changed, this, [this] {
        // Only the rows the arrow leaves and comes to: it moves up to once a frame.
        const std::optional<std::size_t> now = m_program ? m_program->currentLine() : std::nullopt;
        if (now == m_nextShown)
            return;
        announceRow(std::exchange(m_nextShown, now));
        announceRow(now);
    });
    m_nextShown = program.currentLine();
    announceRow(m_nextShown);
}

bool ProgramListModel::hasBreakpoint(int row) const
{
    return m_breakpoints && m_breakpoints->has(static_cast<std::size_t>(row));
}

bool ProgramListModel::runsNext(int row) const
{
    return m_program && m_program->currentLine() == static_cast<std::size_t>(row);
}

QString ProgramListModel::modelMarkText(int row) const
{
    const bool breakpoint = hasBreakpoint(row);
    const bool next = runsNext(row);
    if (breakpoint && next)
        return QStringLiteral(" (breakpoint, runs next)");
    if (breakpoint)
        return QStringLiteral(" (breakpoint)");
    if (next)
        return QStringLiteral(" (runs next)");
    return {};
}

void ProgramListModel::announceRow(std::optional<std::size_t> row)
{
    if (!row || *row >= m_document.lines().size())
        return;
    const QModelIndex at = index(toRow(*row));
    emit dataChanged(at, at, {Qt::DecorationRole, Qt::FontRole, Qt::AccessibleTextRole});
}

void ProgramListModel::announceAll()
{
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole, Qt::FontRole, Qt::AccessibleTextRole});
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
    emit dataChanged(first, index(toRow(m_setLast)), {Qt::DisplayRole, Qt::DecorationRole, Qt::ToolTipRole,
                                                       Qt::AccessibleDescriptionRole, Qt::AccessibleTextRole});
}

void ProgramListModel::followDefinedLabels()
{
    const std::bitset<LabelTable::kLabelCount>& defined = m_document.editor().labels().defined();
    if (defined == m_defined)
        return;
    m_defined = defined;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole, Qt::ToolTipRole,
                                                           Qt::AccessibleDescriptionRole, Qt::AccessibleTextRole});
}

}  // namespace nubric
