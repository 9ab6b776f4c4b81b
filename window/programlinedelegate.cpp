#include "window/programlinedelegate.h"

#include <QEvent>
#include <QListView>
#include <algorithm>

namespace nubric {

namespace {

// Room kept for the mark of a jump to a label no line defines, and its gap.
constexpr int kMarkRoom = 16;
// Distinct line texts measured before the cache starts afresh.
constexpr qsizetype kMostKept = 20000;

}  // namespace

ProgramLineDelegate::ProgramLineDelegate(QListView& list) : QStyledItemDelegate(&list), m_list(list)
{
    const QAbstractItemModel* model = list.model();
    connect(model, &QAbstractItemModel::modelReset, this, &ProgramLineDelegate::measureAll);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ProgramLineDelegate::measureAll);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { measure(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& top, const QModelIndex& bottom) { measure(top.row(), bottom.row()); });
    list.installEventFilter(this);
    measureAll();
}

bool ProgramLineDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The base class would take the list for an editor of its own, and its keys for the editor's.
    if (watched == &m_list) {
        if (event->type() == QEvent::FontChange) {
            m_widths.clear();
            measureAll();
        }
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

QSize ProgramLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int own = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    size.setWidth(std::max(size.width(), size.width() - own + m_widest + kMarkRoom));
    return size;
}

void ProgramLineDelegate::measureAll()
{
    m_widest = 0;
    measure(0, m_list.model()->rowCount() - 1);
}

void ProgramLineDelegate::measure(int first, int last)
{
    const QAbstractItemModel* model = m_list.model();
    int widest = m_widest;
    for (int row = std::max(first, 0); row <= last; ++row)
        widest = std::max(widest, textWidth(model->index(row, 0).data(Qt::DisplayRole).toString()));
    if (widest == m_widest)
        return;
    m_widest = widest;
    // Rows replaced in place lay nothing out by themselves.
    m_list.doItemsLayout();
}

int ProgramLineDelegate::textWidth(const QString& text)
{
    if (const auto known = m_widths.constFind(text); known != m_widths.constEnd())
        return known.value();
    if (m_widths.size() >= kMostKept)
        m_widths.clear();
    const int width = m_list.fontMetrics().horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

}  // namespace nubric
