/*
 * A separate top-level window showing the board log in a table through BoardLogModel, with find,
 * follow, copy, save and clear. Its buttons and keys go through an ActionRegistry, so each button
 * shows its action and triggers it. Every catch-up of the model refreshes the status line and the
 * match count, and scrolls to the bottom while following. When rows leave from the top while the
 * user reads, the window notes the top visible row before the removal and scrolls back to it
 * afterwards. If that line itself has gone, the status says so.
 */
#include "window/boardlogwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <utility>

#include "actions/actionregistry.h"
#include "common/version.h"
#include "files/filenametext.h"
#include "files/fileproblem.h"
#include "link/counttext.h"
#include "plot/zoomedfont.h"
#include "window/boardlogmodel.h"
#include "window/colours.h"
#include "window/elidedlabel.h"
#include "window/windowmessage.h"

namespace nubric {

namespace {

// A button that shows its action and does it.
QPushButton* button(const char* name, ActionRegistry& actions, ActionId id, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    actions.bind(*b, id);
    return b;
}

}  // namespace

BoardLogWindow::BoardLogWindow(BoardLog& log, QWidget* parent) : QWidget(parent, Qt::Window), m_log(log)
{
    setObjectName(QStringLiteral("BoardLog"));
    setWindowTitle(QStringLiteral("Nubric %1  Board log")
                       .arg(QString::fromLatin1(kVersion.data(), static_cast<qsizetype>(kVersion.size()))));
    // The tool's light colours in every scheme, as the main window's.
    keepToolColours(*this);
    // The model must exist before buildControls, which hands it to the view.
    m_model = new BoardLogModel(log, this);
    buildControls();
    connect(m_model, &BoardLogModel::caughtUp, this, &BoardLogWindow::caughtUp);
    // Lines leaving from the top must not move the ones being read.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int) {
                // Only removals starting at row 0, which is how catchUp removes dropped lines,
                // shift the lines being read; the top row is noted before they go.
                if (first == 0)
                    noteTopLine();
            });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        // last + 1 is the number of rows removed from the top.
        if (first == 0)
            keepTopLine(last + 1);
    });
    // A reset comes from a cleared log, so any "line has left" note no longer applies.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { showLineLeft(false); });
    resize(640, 480);
    // Fills the status for lines already logged before the first catch-up signal.
    caughtUp();
}

void BoardLogWindow::setZoom(int percent)
{
    setZoomedFont(*this, percent);
    // Rows and time columns are resized after the font changes so they keep fitting the zoomed
    // text.
    fitRowsToFont();
}

void BoardLogWindow::fitRowsToFont()
{
    // The row height is the font's height plus 4 pixels; the time columns fit "000000.000" plus 16
    // pixels, and the clock column 8 pixels more.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    const int digits = m_view->fontMetrics().horizontalAdvance(QStringLiteral("000000.000")) + 16;
    m_view->setColumnWidth(BoardLogModel::Seconds, digits);
    m_view->setColumnWidth(BoardLogModel::Clock, digits + 8);
}

BoardLogWindow::~BoardLogWindow() = default;

void BoardLogWindow::buildControls()
{
    auto* actions = new ActionRegistry(*this, ActionWindow::BoardLog);
    // A helper that connects an action's trigger to a lambda of this window.
    const auto does = [this, actions](ActionId id, auto what) {
        connect(&actions->action(id), &QAction::triggered, this, what);
    };
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("LogFind"));
    m_find->setPlaceholderText(QStringLiteral("Find"));
    m_find->setClearButtonEnabled(true);
    m_find->setAccessibleName(QStringLiteral("Find in the board log"));
    m_find->setToolTip(QStringLiteral("Text to find, letters in either case; Enter finds the next line"));
    connect(m_find, &QLineEdit::textChanged, this, &BoardLogWindow::countMatches);
    connect(m_find, &QLineEdit::returnPressed, this, &BoardLogWindow::findNext);

    QPushButton* previous = button("LogPrevious", *actions, ActionId::LogPrevious, this);
    does(ActionId::LogPrevious, [this] { findPrevious(); });
    QPushButton* next = button("LogNext", *actions, ActionId::LogNext, this);
    does(ActionId::LogNext, [this] { findNext(); });
    m_matches = new QLabel(this);
    m_matches->setObjectName(QStringLiteral("LogMatches"));
    m_matches->setAccessibleName(QStringLiteral("Matches"));

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("LogView"));
    m_view->setAccessibleName(QStringLiteral("Board log"));
    m_view->setAccessibleDescription(
        QStringLiteral("Every line the board printed, every answer typed and each loss and return of the board"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    // One height for every row: 100,000 rows are laid out without measuring each.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fitRowsToFont();
    // A scroll up stops following; back at the bottom, it follows again.
    connect(m_view->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        // actionTriggered fires only for the user's own scroll actions, not for scrollToBottom or
        // setValue, so following is decided by where the user leaves the bar.
        const QScrollBar* bar = m_view->verticalScrollBar();
        setFollowing(bar->sliderPosition() >= bar->maximum());
        showLineLeft(false);
    });
    // A line clicked stays where it is.
    connect(m_view, &QTableView::pressed, this, [this] { setFollowing(false); });

    m_status = new ElidedLabel(this);
    m_status->setObjectName(QStringLiteral("LogStatus"));
    m_status->setAccessibleName(QStringLiteral("Lines kept"));

    m_follow = new QCheckBox(QStringLiteral("Follow"), this);
    m_follow->setObjectName(QStringLiteral("LogFollow"));
    m_follow->setChecked(true);
    m_follow->setToolTip(QStringLiteral("Keep the newest line in view; a scroll up pauses it"));
    m_follow->setAccessibleDescription(m_follow->toolTip());
    connect(m_follow, &QCheckBox::toggled, this, [this](bool on) {
        // Turning following on drops the note and jumps to the newest line; turning it off leaves
        // the view where it is.
        if (on) {
            showLineLeft(false);
            m_view->scrollToBottom();
        }
    });

    // Only with lines selected: every line of a full log is Save's to write
    // (formatting 100,000 of them would hold the window for seconds).
    m_copy = button("LogCopy", *actions, ActionId::LogCopy, this);
    does(ActionId::LogCopy, [this] { copy(); });
    const auto followSelection = [this, actions] {
        // This check also runs after rows are removed, because rows leaving from the top take
        // their selection with them.
        if (m_view->selectionModel()->hasSelection())
            actions->enable(ActionId::LogCopy);
        else
            actions->disable(ActionId::LogCopy, QStringLiteral("No line is selected"));
    };
    followSelection();
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, followSelection);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, followSelection);
    QPushButton* copyButton = m_copy;
    QPushButton* save = button("LogSave", *actions, ActionId::LogSave, this);
    does(ActionId::LogSave, [this] { askForFile(); });
    QPushButton* clearButton = button("LogClear", *actions, ActionId::LogClear, this);
    // Clearing goes to the log; the model resets itself when the log's cleared signal arrives.
    does(ActionId::LogClear, [this] { m_log.clear(); });
    does(ActionId::LogFind, [this] {
        m_find->setFocus(Qt::ShortcutFocusReason);
        m_find->selectAll();
    });
    does(ActionId::LogClose, [this] { close(); });

    // Copy from the list copies whole lines, not the one cell the list would copy.
    m_view->installEventFilter(this);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(m_find, 1);
    findRow->addWidget(previous);
    findRow->addWidget(next);
    findRow->addWidget(m_matches);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_status, 1);
    bottomRow->addWidget(m_follow);
    bottomRow->addWidget(copyButton);
    bottomRow->addWidget(save);
    bottomRow->addWidget(clearButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(findRow);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottomRow);
    setTabOrder(m_find, previous);
    setTabOrder(previous, next);
    setTabOrder(next, m_view);
    setTabOrder(m_view, m_follow);
    setTabOrder(m_follow, copyButton);
    setTabOrder(copyButton, save);
    setTabOrder(save, clearButton);
}

bool BoardLogWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The view's copy key is always consumed, even with Copy disabled, so the view's own one-cell
    // copy never runs.
    if (watched == m_view && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (m_copy->isEnabled())
            copy();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool BoardLogWindow::following() const
{
    return m_follow->isChecked();
}

void BoardLogWindow::setFollowing(bool on)
{
    m_follow->setChecked(on);
}

std::string BoardLogWindow::needle() const
{
    const QByteArray bytes = m_find->text().toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void BoardLogWindow::caughtUp()
{
    m_status->setFullText(statusText());
    if (!m_find->text().isEmpty())
        countMatches();
    if (following())
        m_view->scrollToBottom();
}

QString BoardLogWindow::statusText() const
{
    if (m_lineLeft)
        return m_log.keptNote() + QStringLiteral(": the line you were reading has left, as older lines do to make room");
    return m_log.keptNote();
}

void BoardLogWindow::noteTopLine()
{
    // While following, nothing is noted, because the view goes to the bottom anyway.
    if (following()) {
        m_topRow.reset();
        return;
    }
    // rowAt(0) is the row at the viewport's top, and m_topHidden is how many pixels of it lie
    // above the viewport.
    const int top = m_view->rowAt(0);
    m_topRow = top >= 0 ? std::optional(top) : std::nullopt;
    m_topHidden = top >= 0 ? -m_view->rowViewportPosition(top) : 0;
}

void BoardLogWindow::keepTopLine(int removed)
{
    // exchange clears the note, so a removal with no note before it leaves the view alone.
    const std::optional<int> top = std::exchange(m_topRow, std::nullopt);
    if (!top || following())
        return;
    // For example, a top row of 500 with 200 rows removed becomes row 300; with 600 removed it
    // would be -100, meaning the line itself has gone.
    const int now = *top - removed;
    if (now < 0) {
        // The line read has gone; the view holds the oldest line kept.
        showLineLeft(true);
        m_view->verticalScrollBar()->setValue(0);
        return;
    }
    QScrollBar* bar = m_view->verticalScrollBar();
    // In per-item mode the bar counts rows; in per-pixel mode it counts pixels, so the fixed row
    // height times the row, plus the hidden part, restores the exact position.
    if (m_view->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(now);
    else
        bar->setValue(now * m_view->verticalHeader()->defaultSectionSize() + m_topHidden);
}

void BoardLogWindow::showLineLeft(bool left)
{
    // The status is rewritten only when this state changes.
    if (m_lineLeft == left)
        return;
    m_lineLeft = left;
    m_status->setFullText(statusText());
}

QString BoardLogWindow::matchText() const
{
    return m_matches->text();
}

void BoardLogWindow::countMatches()
{
    if (m_find->text().isEmpty()) {
        m_matches->clear();
        return;
    }
    // The find text is passed as UTF-8 bytes, and the count covers every line the log keeps.
    const std::size_t count = m_log.matchCount(needle());
    m_matches->setText(count == 0 ? QStringLiteral("no match")
                       : count == 1
                           ? QStringLiteral("1 match")
                           : QStringLiteral("%1 matches").arg(countText(count)));
}

void BoardLogWindow::findNext()
{
    find(true);
}

void BoardLogWindow::findPrevious()
{
    find(false);
}

void BoardLogWindow::find(bool forward)
{
    // Rows and lines agree once the view has heard everything.
    m_model->catchUp();
    // After the catch-up, the current row number equals its log line, so it serves as the starting
    // line; with no current row the search starts with no line given.
    const QModelIndex current = m_view->currentIndex();
    const std::optional<std::size_t> from =
        current.isValid() ? std::optional(static_cast<std::size_t>(current.row())) : std::nullopt;
    const std::optional<std::size_t> found = forward ? m_log.next(needle(), from) : m_log.previous(needle(), from);
    if (!found)
        return;
    // Following is turned off so the next catch-up does not scroll away from the match.
    setFollowing(false);
    const QModelIndex row = m_model->index(static_cast<int>(*found), BoardLogModel::Line);
    m_view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(row, QAbstractItemView::PositionAtCenter);
}

std::string BoardLogWindow::selectedText() const
{
    // A set sorts the rows and keeps one entry per row, so lines are copied in log order whatever
    // order they were selected in.
    std::set<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows.insert(index.row());
    std::string text;
    for (const int row : rows)
        if (const std::optional<std::size_t> line = m_model->lineOf(row))
            text += BoardLog::savedLine(m_log[*line]) + "\n";
    return text;
}

void BoardLogWindow::copy()
{
    const std::string text = selectedText();
    // The text is handed to the clipboard as UTF-8.
    QApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool BoardLogWindow::saveTo(const QString& path)
{
    // The chosen path is turned into a file path through namedFile from its UTF-8 bytes.
    const std::filesystem::path file = namedFile(path.toUtf8().toStdString());
    const FileResult<void> saved = m_log.save(file);
    // Not modal: the lines keep coming, and the main window goes on, while it is up.
    if (!saved)
        showWindowMessage(*this, windowTitle(), QMessageBox::Warning, QStringLiteral("BoardLogProblem"),
                          fileProblemText(QStringLiteral("save"), file, saved.error()));
    // Reports whether the log was written; a failure is shown in a message box that does not
    // block.
    return saved.ok();
}

void BoardLogWindow::askForFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the board log"),
                                                      QStringLiteral("board-log.txt"),
                                                      QStringLiteral("Text files (*.txt);;All files (*)"));
    // An empty path means the dialog was cancelled, so nothing is written.
    if (!path.isEmpty())
        saveTo(path);
}

}  // namespace nubric
