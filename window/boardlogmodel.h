#pragma once

#include <QAbstractTableModel>
#include <QTimer>
#include <cstddef>
#include <optional>

#include "session/boardlog.h"

namespace nubric {

// The board log as rows of a table: its time in seconds, its clock time and
// the line, one row per entry. New lines and drops are told to the view
// together at most every kShowMilliseconds, so a board printing thousands of
// lines a second costs one update per interval.
class BoardLogModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Seconds, Clock, Line, ColumnCount };
    static constexpr int kShowMilliseconds = 50;

    // The log must outlive the model.
    explicit BoardLogModel(const BoardLog& log, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Tells the view now what the log did since the last time: afterwards
    // row i is the log's line i.
    void catchUp();
    // The log line a row shows now; nothing for a row whose line went.
    std::optional<std::size_t> lineOf(int row) const;

signals:
    // The rows were brought up to the log.
    void caughtUp();

private:
    void heard(std::size_t dropped);

    const BoardLog& m_log;
    // Rows the view knows of, and lines dropped from the top since it was told.
    std::size_t m_rows = 0;
    std::size_t m_dropped = 0;
    QTimer m_show;
};

}  // namespace nubric
