/*
 * Builds the plot window around one PlotView and wires its controls to the shared BoardPoints and
 * PointRecording. Arriving points start a single-shot timer, so a burst of points causes at most
 * one redraw per interval, and only while the window is visible. Pausing points the view at a
 * still view of the history taken at that moment (m_frozen). The view, the CSV saver and the
 * status line all read shownPoints, so they agree on what is shown. The series controls, the Y
 * range fields and the history size each write into the points, the viewport or a SeriesLook and
 * then repaint, while file problems are reported in message boxes.
 */
#include "plot/plotwindow.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QMessageBox>
#include <QPainter>
#include <QAccessible>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <filesystem>
#include <limits>

#include "actions/actionregistry.h"
#include "common/version.h"
#include "files/filenametext.h"
#include "files/fileproblem.h"
#include "files/pointcsv.h"
#include "files/wholefile.h"
#include "link/counttext.h"
#include "plot/plotpainter.h"
#include "plot/plotview.h"
#include "plot/zoomedfont.h"

namespace nubric {

namespace {

// The range a typed Y bound may take.
constexpr double kLargestBound = 1e12;
// Used as the tooltip and the accessible description: a longer form of the label's short text.
const QString kRangeProblem = QStringLiteral("The bottom of the Y range must be below its top: Y is fitted to the points");
// The step of the Keep box's arrows.
constexpr int kHistoryStep = 10'000;

std::filesystem::path toPath(const QString& path)
{
    // The chosen name is handed on to namedFile as UTF-8 bytes.
    return namedFile(path.toUtf8().toStdString());
}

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

PlotWindow::PlotWindow(BoardPoints& points, PointRecording& recording, QWidget* parent)
    : QWidget(parent, Qt::Window), m_points(points), m_recording(recording)
{
    setObjectName(QStringLiteral("Plot"));
    // kVersion is read with its explicit length, not up to a terminator.
    setWindowTitle(QStringLiteral("Nubric %1  Plot").arg(QString::fromLatin1(kVersion.data(),
                                                                              static_cast<qsizetype>(kVersion.size()))));
    // Must run first: the connections and calls below use m_view, m_actions and the controls it
    // creates.
    buildControls();
    m_view->setPoints(m_points.history());
    connect(&m_points, &BoardPoints::appended, this, &PlotWindow::pointArrived);
    connect(&m_points, &BoardPoints::cleared, this, &PlotWindow::pointsCleared);
    // A recording that fails by itself is reported twice: a lasting note under Record and a
    // message box.
    connect(&m_recording, &PointRecording::failed, this,
            [this](const std::filesystem::path& file, const FileError& error) {
                const QString kept = QStringLiteral("The file keeps every whole line written before.");
                showRecordingProblem(QStringLiteral("The recording stopped: \"%1\" could not be written: %2. %3")
                                         .arg(shownFileName(file.native()), fileErrorReason(error), kept));
                reportProblem(fileProblemText(QStringLiteral("record to"), file, error)
                              + QStringLiteral("\nThe recording stopped. ") + kept);
            });
    connect(&m_recording, &PointRecording::switched, this, &PlotWindow::recordingSwitched);
    // Brings the view's look and the Record button into line with the current state before the
    // first paint.
    applySeries();
    recordingSwitched(m_recording.recording());

    // Started by the first point after a redraw: no redraw without news.
    m_redraw.setInterval(kRedrawMilliseconds);
    // Single-shot: pointArrived starts it only while it is idle, so at most one redraw is ever
    // waiting.
    m_redraw.setSingleShot(true);
    connect(&m_redraw, &QTimer::timeout, this, &PlotWindow::redraw);
    // Mouse and key moves of the viewport tick or untick Follow through showViewport.
    connect(m_view, &PlotView::viewportChanged, this, &PlotWindow::showViewport);
    showViewport();
    showStatus();
    connect(&m_actions->action(ActionId::PlotClose), &QAction::triggered, this, &QWidget::close);
}

PlotWindow::~PlotWindow() = default;

void PlotWindow::setZoom(int percent)
{
    // The controls' font and the drawing's scale grow together.
    setZoomedFont(*this, percent);
    m_view->setZoom(percent);
}

void PlotWindow::buildControls()
{
    m_view = new PlotView(this);
    m_actions = new ActionRegistry(*this, ActionWindow::Plot);

    QPushButton* pause = button("Pause", *m_actions, ActionId::PlotPause, this);
    // toggled also fires for setPaused's own setChecked call, and the early return there stops it
    // from going round again.
    connect(&m_actions->action(ActionId::PlotPause), &QAction::toggled, this, &PlotWindow::setPaused);

    QPushButton* clearButton = button("Clear", *m_actions, ActionId::PlotClear, this);
    connect(&m_actions->action(ActionId::PlotClear), &QAction::triggered, this, &PlotWindow::clear);

    m_follow = new QCheckBox(QStringLiteral("Follow"), this);
    m_follow->setObjectName(QStringLiteral("Follow"));
    m_follow->setToolTip(QStringLiteral("Keep the newest points in view"));
    connect(m_follow, &QCheckBox::toggled, this, [this](bool on) {
        // Freezes or resumes from the points on screen, which are the still view while paused.
        m_view->viewport().setFollowing(on, shownPoints());
        m_view->update();
    });

    QPushButton* all = button("ShowAll", *m_actions, ActionId::PlotShowAll, this);
    connect(&m_actions->action(ActionId::PlotShowAll), &QAction::triggered, this, [this] {
        m_view->viewport().showAll();
        m_view->update();
        // Show all turns follow on, and the Follow box is set to match.
        showViewport();
    });

    m_autoValues = new QCheckBox(QStringLiteral("Auto Y"), this);
    m_autoValues->setObjectName(QStringLiteral("AutoY"));
    m_autoValues->setChecked(true);
    m_autoValues->setToolTip(QStringLiteral("Fit the vertical axis to the points in view, or use the range typed beside"));
    // Both Y fields start disabled because Auto Y starts checked. With keyboard tracking off, a
    // typed value applies on Enter or on leaving the field, not on each digit.
    const auto bound = [this](const char* name, double value, const QString& tip) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(-kLargestBound, kLargestBound);
        box->setDecimals(2);
        box->setValue(value);
        box->setEnabled(false);
        box->setKeyboardTracking(false);
        box->setToolTip(tip);
        connect(box, &QDoubleSpinBox::valueChanged, this, &PlotWindow::applyValueRange);
        return box;
    };
    m_low = bound("YMin", 0, QStringLiteral("Bottom of the vertical axis"));
    m_high = bound("YMax", 255, QStringLiteral("Top of the vertical axis"));
    m_low->setAccessibleName(QStringLiteral("Bottom of the vertical axis"));
    m_high->setAccessibleName(QStringLiteral("Top of the vertical axis"));
    m_rangeProblem = new QLabel(QStringLiteral("Bottom must be below top; Y fits the points"), this);
    m_rangeProblem->setObjectName(QStringLiteral("YRangeProblem"));
    m_rangeProblem->setToolTip(kRangeProblem);
    m_rangeProblem->setAccessibleDescription(kRangeProblem);
    // Hidden until a typed range is refused.
    m_rangeProblem->hide();
    connect(m_autoValues, &QCheckBox::toggled, this, [this](bool on) {
        m_low->setEnabled(!on);
        m_high->setEnabled(!on);
        // Applied at once, so unticking Auto Y with a bad range in the fields shows the problem
        // straight away.
        applyValueRange();
    });

    QPushButton* saveCsv = button("SaveCsv", *m_actions, ActionId::PlotSaveCsv, this);
    connect(&m_actions->action(ActionId::PlotSaveCsv), &QAction::triggered, this, &PlotWindow::askForPointsFile);
    QPushButton* savePicture = button("SavePicture", *m_actions, ActionId::PlotSavePicture, this);
    connect(&m_actions->action(ActionId::PlotSavePicture), &QAction::triggered, this,
            &PlotWindow::askForPictureFile);
    m_record = button("Record", *m_actions, ActionId::PlotRecord, this);
    // Clicked, not toggled: a recording that cannot start turns it off again.
    connect(&m_actions->action(ActionId::PlotRecord), &QAction::triggered, this, &PlotWindow::switchRecording);
    // Why a recording stopped by itself, until the next one starts.
    m_recordProblem = new QLabel(this);
    m_recordProblem->setObjectName(QStringLiteral("RecordingProblem"));
    m_recordProblem->setWordWrap(true);
    // Selectable, so the reason can be copied.
    m_recordProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_recordProblem->hide();

    auto* historyLabel = new QLabel(QStringLiteral("Keep"), this);
    m_historySize = new QSpinBox(this);
    m_historySize->setObjectName(QStringLiteral("History"));
    // The box can only ask for capacities the history accepts.
    m_historySize->setRange(static_cast<int>(PointHistory::kMinCapacity),
                            static_cast<int>(PointHistory::kMaxCapacity));
    m_historySize->setSingleStep(kHistoryStep);
    m_historySize->setGroupSeparatorShown(true);
    m_historySize->setSuffix(QStringLiteral(" points"));
    // Starts at the history's capacity; showEvent sets it again each time the window shows.
    m_historySize->setValue(static_cast<int>(m_points.history().capacity()));
    m_historySize->setKeyboardTracking(false);
    m_historySize->setToolTip(QStringLiteral("How many points are kept; the oldest go first"));
    m_historySize->setAccessibleName(QStringLiteral("Points kept"));
    historyLabel->setBuddy(m_historySize);
    // applyHistorySize ignores the signal's value and reads the box itself.
    connect(m_historySize, &QSpinBox::valueChanged, this, &PlotWindow::applyHistorySize);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PlotStatus"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // One row of controls; a problem with the typed range shows under its fields.
    auto* top = new QGridLayout;
    // Columns: the four buttons at 0–3, a 16-wide gap at 4, Auto Y and the two bounds at 5–7, a
    // stretch at 8, then the three file buttons at 9–11.
    int column = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{pause, clearButton, m_follow, all})
        top->addWidget(w, 0, column++);
    top->setColumnMinimumWidth(column++, 16);
    const int rangeColumn = column;
    for (QWidget* w : std::initializer_list<QWidget*>{m_autoValues, m_low, m_high})
        top->addWidget(w, 0, column++);
    // The range problem sits in row 1 under exactly the three range columns, 5 to 7.
    top->addWidget(m_rangeProblem, 1, rangeColumn, 1, column - rangeColumn);
    top->setColumnStretch(column++, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{saveCsv, savePicture, m_record})
        top->addWidget(w, 0, column++);
    // The recording problem takes all of row 2, under all twelve columns.
    top->addWidget(m_recordProblem, 2, 0, 1, column);

    auto* seriesLabel = new QLabel(QStringLiteral("Values"), this);
    m_seriesCount = new QSpinBox(this);
    m_seriesCount->setObjectName(QStringLiteral("SeriesCount"));
    m_seriesCount->setRange(1, PointSeries::kMaxCount);
    m_seriesCount->setValue(m_points.series().count());
    m_seriesCount->setToolTip(QStringLiteral("How many values the board prints in turn: the first number "
                                             "goes to the first curve, the next to the second, and so on"));
    seriesLabel->setBuddy(m_seriesCount);
    m_seriesCount->setAccessibleName(QStringLiteral("Values printed in turn"));
    connect(m_seriesCount, &QSpinBox::valueChanged, this, [this](int count) {
        // The count goes to the points first; applySeries then reads the count to draw back from
        // the points.
        m_points.series().setCount(count);
        applySeries();
    });
    m_seriesPanel = buildSeriesPanel();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(seriesLabel);
    bottom->addWidget(m_seriesCount);
    bottom->addSpacing(16);
    bottom->addWidget(historyLabel);
    bottom->addWidget(m_historySize);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_seriesPanel);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);
}

QWidget* PlotWindow::buildSeriesPanel()
{
    // Only there with more than one value: one value looks as it always did.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SeriesPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Four entries to a row: entry index i sits at row i / 4, column i % 4, so index 4 opens the
    // second row.
    constexpr int kPerRow = 4;
    const SeriesLook defaults;
    // Every possible series gets its box and name now; applySeries only hides those past the
    // count.
    for (int i = 0; i < PointSeries::kMaxCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString number = QString::number(i + 1);
        QPixmap swatch(14, 14);
        // The swatch in the series' colour shows which curve the box belongs to.
        swatch.fill(seriesColour(i));
        auto* shown = new QCheckBox(panel);
        shown->setObjectName(QStringLiteral("SeriesShown") + number);
        shown->setIcon(QIcon(swatch));
        shown->setChecked(true);
        shown->setToolTip(QStringLiteral("Show this curve"));
        shown->setAccessibleName(QStringLiteral("Show value %1").arg(number));
        auto* name = new QLineEdit(defaults.name(i), panel);
        name->setObjectName(QStringLiteral("SeriesName") + number);
        name->setToolTip(QStringLiteral("The name of this value in the legend"));
        name->setAccessibleName(QStringLiteral("Name of value %1").arg(number));
        name->setMaxLength(40);
        connect(shown, &QCheckBox::toggled, this, &PlotWindow::applySeries);
        connect(name, &QLineEdit::textChanged, this, &PlotWindow::applySeries);
        // Indexed by series; applySeries reads all of them, hidden ones included.
        m_seriesShown[at] = shown;
        m_seriesNames[at] = name;
        auto* entry = new QHBoxLayout;
        entry->setSpacing(2);
        entry->addWidget(shown);
        entry->addWidget(name, 1);
        grid->addLayout(entry, i / kPerRow, i % kPerRow);
    }

    m_resync = new QCheckBox(QStringLiteral("Re-sync after a pause of"), panel);
    m_resync->setObjectName(QStringLiteral("Resync"));
    m_resync->setToolTip(QStringLiteral("After a pause between numbers longer than this, the next number "
                                        "goes to the first curve again, as when the board restarts"));
    m_resyncGap = new QDoubleSpinBox(panel);
    m_resyncGap->setObjectName(QStringLiteral("ResyncGap"));
    m_resyncGap->setRange(0.05, 60);
    m_resyncGap->setDecimals(2);
    m_resyncGap->setSingleStep(0.1);
    m_resyncGap->setSuffix(QStringLiteral(" s"));
    m_resyncGap->setValue(PointSeries::kDefaultResyncGap);
    // Disabled like the unchecked Re-sync box beside it.
    m_resyncGap->setEnabled(false);
    m_resyncGap->setKeyboardTracking(false);
    m_resyncGap->setToolTip(m_resync->toolTip());
    m_resyncGap->setAccessibleName(QStringLiteral("Pause before a re-sync"));
    connect(m_resync, &QCheckBox::toggled, this, &PlotWindow::applyResync);
    connect(m_resyncGap, &QDoubleSpinBox::valueChanged, this, &PlotWindow::applyResync);
    m_xy = new QCheckBox(QStringLiteral("XY: second over first"), panel);
    m_xy->setObjectName(QStringLiteral("XY"));
    m_xy->setToolTip(QStringLiteral("With two values, draw the second against the first"));
    connect(m_xy, &QCheckBox::toggled, this, &PlotWindow::applySeries);

    auto* options = new QHBoxLayout;
    options->addWidget(m_resync);
    options->addWidget(m_resyncGap);
    options->addSpacing(16);
    options->addWidget(m_xy);
    options->addStretch(1);
    // The options go below the last row of entries: the division rounds up, so five entries fill
    // rows 0–1 and the options take row 2.
    grid->addLayout(options, (PointSeries::kMaxCount + kPerRow - 1) / kPerRow, 0, 1, kPerRow);
    return panel;
}

void PlotWindow::applySeries()
{
    SeriesLook look;
    // The count to draw comes from the points, not from the spin box.
    look.count = m_points.seriesShown();
    for (std::size_t i = 0; i < look.names.size(); ++i) {
        look.names[i] = m_seriesNames[i]->text();
        look.shown[i] = m_seriesShown[i]->isChecked();
        // Entries past the count are hidden but keep their names and ticks, which come back when
        // the count grows.
        const bool there = static_cast<int>(i) < look.count;
        m_seriesShown[i]->setVisible(there);
        m_seriesNames[i]->setVisible(there);
    }
    // XY needs exactly two series; while disabled the box keeps its tick, and look.xy still
    // carries it.
    m_xy->setEnabled(look.count == 2);
    look.xy = m_xy->isChecked();
    m_seriesPanel->setVisible(look.count > 1);
    // With several series the CSV tooltip describes the series,value line layout; with one, the
    // action's own tooltip comes back.
    m_actions->action(ActionId::PlotSaveCsv)
        .setToolTip(look.count > 1 ? QStringLiteral("Save every point kept as time_s,series,value lines")
                                   : toolTipOf(actionRow(ActionId::PlotSaveCsv)));
    m_view->setSeriesLook(look);
}

void PlotWindow::applyResync()
{
    m_resyncGap->setEnabled(m_resync->isChecked());
    // Unchecked passes nullopt, turning re-sync off while the typed gap stays in its field.
    m_points.series().setResyncGap(m_resync->isChecked() ? std::optional<double>(m_resyncGap->value())
                                                         : std::nullopt);
}

const SeriesLook& PlotWindow::seriesLook() const
{
    return m_view->seriesLook();
}

void PlotWindow::pointArrived()
{
    // A hidden window starts no timer; it is painted anyway when it is shown.
    if (isVisible() && !m_redraw.isActive())
        m_redraw.start();
}

void PlotWindow::recordingSwitched(bool recording)
{
    // setChecked fires toggled, not triggered, so switchRecording is not called again when a
    // recording stops by itself.
    m_actions->action(ActionId::PlotRecord).setChecked(recording);
    // A file's lines keep the layout its header promised.
    m_seriesCount->setEnabled(!recording);
    showStatus();
}

void PlotWindow::setPaused(bool paused)
{
    if (paused == this->paused())
        return;
    if (paused)
        m_frozen = PointHistory::stillView(m_points.history());
    else
        m_frozen.reset();
    m_view->setPoints(shownPoints());
    QAction& pause = m_actions->action(ActionId::PlotPause);
    pause.setChecked(paused);  // told back here, where it is paused already
    // Reads Resume while paused, and the action's own text once resumed.
    pause.setText(paused ? QStringLiteral("Resume") : textOf(actionRow(ActionId::PlotPause)));
    showStatus();
}

void PlotWindow::clear()
{
    // Only clears; pointsCleared, reached through the cleared signal, updates the view and the
    // status.
    m_points.clear();
}

void PlotWindow::pointsCleared()
{
    // A still view counts from the clear as well.
    if (m_frozen) {
        m_frozen = PointHistory::stillView(m_points.history());
        m_view->setPoints(*m_frozen);
    }
    // Points of more series than the count are gone with them.
    applySeries();
    m_view->update();
    showStatus();
}

const PointHistory& PlotWindow::shownPoints() const
{
    return m_frozen ? *m_frozen : m_points.history();
}

bool PlotWindow::savePoints(const QString& path)
{
    const std::filesystem::path file = toPath(path);
    // Saves what is shown, the still view while paused, with as many series as are drawn.
    const FileResult<void> saved = savePointsCsv(file, shownPoints(), m_points.seriesShown());
    if (!saved)
        reportProblem(fileProblemText(QStringLiteral("save"), file, saved.error()));
    return saved.ok();
}

bool PlotWindow::savePicture(const QString& path)
{
    // Drawn whole in memory first: only the one writer puts it in place, so a
    // picture that finds no room leaves the old file as it was.
    const QSize size = m_view->size();
    QBuffer drawing;
    drawing.open(QIODevice::WriteOnly);
    bool drawn = false;
    // The suffix is compared case-insensitively, so plot.SVG is drawn as SVG; any other name
    // becomes PNG.
    if (QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator svg;
        svg.setOutputDevice(&drawing);
        svg.setSize(size);
        // Size and view box both match the widget, so one SVG unit is one pixel of the view.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        QPainter painter;
        drawn = painter.begin(&svg);
        if (drawn) {
            // Drawn with paintPlot at scale 1 over the whole size, unlike PNG, which goes through
            // picture and so through the window's zoom.
            paintPlot(painter, QRectF(QPointF(0, 0), size), shownPoints(), m_view->viewport(), std::nullopt,
                      m_view->seriesLook());
            // A failure of end counts as not drawn, as a failed begin does.
            drawn = painter.end();
        }
    } else {
        drawn = m_view->picture(size).save(&drawing, "PNG");
    }
    const std::filesystem::path file = toPath(path);
    const QByteArray& bytes = drawing.data();
    const FileResult<void> saved =
        drawn ? writeFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
              : FileResult<void>(FileError{FileErrorKind::System, "The picture could not be drawn"});
    if (!saved)
        reportProblem(fileProblemText(QStringLiteral("save"), file, saved.error()));
    return saved.ok();
}

bool PlotWindow::startRecording(const QString& path)
{
    // Clears the note about the last recording's failure before trying again.
    showRecordingProblem({});
    const std::filesystem::path file = toPath(path);
    // The recording's layout follows the series count now drawn; recordingSwitched then locks the
    // count box.
    const FileResult<void> started = m_recording.start(file, m_points.seriesShown());
    // The Record button follows the real state, so a start that failed unticks it.
    recordingSwitched(m_recording.recording());
    if (!started)
        reportProblem(fileProblemText(QStringLiteral("record to"), file, started.error()));
    return started.ok();
}

void PlotWindow::stopRecording()
{
    m_recording.stop();
    recordingSwitched(false);
}

QString PlotWindow::statusText() const
{
    const PointHistory& points = shownPoints();
    QString text;
    // With points dropped, the status says how many older ones were lost; otherwise it gives the
    // count against the capacity.
    if (points.dropped() > 0)
        text = QStringLiteral("showing the last %1 points (%2 older ones dropped)")
                   .arg(countText(points.size()), countText(points.dropped()));
    else
        text = QStringLiteral("%1 points (up to %2 kept)").arg(countText(points.size()), countText(points.capacity()));
    if (paused())
        text += QStringLiteral("  ·  paused: %1 new points since").arg(countText(m_points.history().received() - std::min(m_points.history().received(), m_frozen->received())));
    if (m_recording.recording())
        text += QStringLiteral("  ·  recording to %1 (%2 points)")
                    .arg(shownFileName(m_recording.path().native()), countText(m_recording.recorded()));
    return text;
}

void PlotWindow::showEvent(QShowEvent* event)
{
    // Brings the Keep box to the history's capacity each time the window shows.
    m_historySize->setValue(static_cast<int>(m_points.history().capacity()));
    showStatus();
    QWidget::showEvent(event);
}

void PlotWindow::hideEvent(QHideEvent* event)
{
    // No redraw runs while the window is hidden.
    m_redraw.stop();
    QWidget::hideEvent(event);
}

void PlotWindow::redraw()
{
    // While paused the view shows the still view, so only the status, with its count of new
    // points, needs renewing.
    if (!paused())
        m_view->update();
    showStatus();
}

void PlotWindow::showStatus()
{
    m_status->setText(statusText());
}

void PlotWindow::showViewport()
{
    // Blocked so setting the box does not call setFollowing back through its toggled handler.
    const QSignalBlocker blocker(m_follow);
    m_follow->setChecked(m_view->viewport().following());
}

void PlotWindow::applyValueRange()
{
    PlotViewport& viewport = m_view->viewport();
    const bool fixed = !m_autoValues->isChecked();
    // setFixedValues is asked only with Auto Y off; a refused range such as bottom 10, top 5 falls
    // back to auto and shows the problem.
    const bool taken = fixed && viewport.setFixedValues({m_low->value(), m_high->value()});
    if (!taken)
        viewport.setAutoValues();
    showRangeProblem(fixed && !taken);
    m_view->update();
}

QString PlotWindow::problemColour() const
{
    // Reads on the window's ground in a light theme and a dark one alike.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    return dark ? QStringLiteral("#ff8a80") : QStringLiteral("#b00020");
}

void PlotWindow::showRangeProblem(bool problem)
{
    // Said at the fields, where the user is looking: a red frame, a word
    // beside them, and for a screen reader on the fields themselves.
    const QString red = problemColour();
    for (QDoubleSpinBox* box : {m_low, m_high}) {
        box->setStyleSheet(problem ? QStringLiteral("QDoubleSpinBox { border: 2px solid %1; border-radius: 3px; }").arg(red)
                                   : QString());
        box->setAccessibleDescription(problem ? kRangeProblem : QString());
    }
    m_rangeProblem->setStyleSheet(QStringLiteral("color: %1;").arg(red));
    m_rangeProblem->setVisible(problem);
}

void PlotWindow::showRecordingProblem(const QString& text)
{
    // Under the Record button, and on it for a screen reader, which is also
    // told at once: the points go on, only the file no longer follows them.
    m_recordProblem->setText(text);
    m_recordProblem->setStyleSheet(QStringLiteral("color: %1;").arg(problemColour()));
    m_recordProblem->setVisible(!text.isEmpty());
    // With no problem, the action's own accessible description comes back.
    m_record->setAccessibleDescription(text.isEmpty() ? accessibleDescriptionOf(actionRow(ActionId::PlotRecord))
                                                      : text);
    if (!text.isEmpty()) {
        // An Alert event makes screen readers announce the problem at once.
        QAccessibleEvent alert(m_recordProblem, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void PlotWindow::applyHistorySize()
{
    // The spin box's range keeps the value at or above kMinCapacity, so the cast cannot wrap.
    m_points.setCapacity(static_cast<std::size_t>(m_historySize->value()));
    m_view->update();
    showStatus();
}

void PlotWindow::askForPointsFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the points"), QStringLiteral("points.csv"),
                                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty())
        savePoints(path);
}

void PlotWindow::askForPictureFile()
{
    QString filter;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save the picture"), QStringLiteral("plot.png"),
                                                QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"), &filter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A missing or other suffix gets one from the chosen filter: "plot" with the SVG filter
    // becomes plot.svg, and "plot.jpg" becomes plot.jpg.png.
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("svg"))
        path += filter.startsWith(QStringLiteral("SVG")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    savePicture(path);
}

void PlotWindow::switchRecording(bool on)
{
    if (!on) {
        stopRecording();
        return;
    }
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Record the points to"),
                                                      QStringLiteral("recording.csv"),
                                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (path.isEmpty()) {
        // A cancelled dialog unticks Record, which the click had already ticked.
        m_actions->action(ActionId::PlotRecord).setChecked(false);
        return;
    }
    startRecording(path);
}

void PlotWindow::reportProblem(const QString& text)
{
    // Not modal: the points keep coming while the message is up.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("PlotProblem"));
    // Deletes itself when closed, so each report leaves nothing behind.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    // Refreshes the status so it matches the state after the failure, such as a recording that has
    // stopped.
    showStatus();
}

}  // namespace nubric
