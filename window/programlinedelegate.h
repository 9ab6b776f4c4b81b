#pragma once

#include <QHash>
#include <QString>
#include <QStyledItemDelegate>

class QListView;

namespace nubric {

// Draws the program list's rows as the list would, but gives every row the
// width of the widest line. The list keeps one size for all its rows, so
// that a long program lays out at once; Qt takes that size from the last
// row, and a longer line above it would be cut instead of scrolled to.
class ProgramLineDelegate final : public QStyledItemDelegate {
public:
    // Follows the list's model from now on; a child of the list.
    explicit ProgramLineDelegate(QListView& list);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width of the widest line's text, in the list's font.
    int widest() const { return m_widest; }

protected:
    // A zoom changes the list's font, and with it every width.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void measureAll();
    // Takes in the rows from first to last; lays the list out anew when one is wider.
    void measure(int first, int last);
    int textWidth(const QString& text);

    QListView& m_list;
    int m_widest = 0;
    QHash<QString, int> m_widths;  // by line text: a program repeats its lines
};

}  // namespace nubric
