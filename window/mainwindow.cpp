#include "window/mainwindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <stdexcept>

#include "actions/actionregistry.h"
#include "board/programlisting.h"
#include "common/pointhistory.h"
#include "document/breakpoints.h"
#include "document/programdocument.h"
#include "editor/boxreading.h"
#include "editor/editor.h"
#include "editor/programline.h"
#include "files/filenametext.h"
#include "files/fileproblem.h"
#include "files/programfolder.h"
#include "port/portsettings.h"
#include "port/systemportfacts.h"
#include "link/terminal.h"
#include "session/boardsession.h"
#include "session/modelprogram.h"
#include "session/modelrunner.h"
#include "plot/plotwindow.h"
#include "window/boardlogwindow.h"
#include "window/boardmodelwindow.h"
#include "window/buttonpalette.h"
#include "window/caption.h"
#include "window/closequestion.h"
#include "window/colours.h"
#include "window/controltable.h"
#include "window/controltexts.h"
#include "window/deferredstartup.h"
#include "window/focusring.h"
#include "window/growinglayout.h"
#include "window/helpwindow.h"
#include "window/logo.h"
#include "window/noticebar.h"
#include "window/numberboxes.h"
#include "window/otherportdialog.h"
#include "window/programfilelist.h"
#include "window/programlinedelegate.h"
#include "window/programlistmodel.h"
#include "window/returnpressesbutton.h"
#include "window/taborder.h"
#include "window/terminalbox.h"
#include "window/terminalmenu.h"
#include "window/tooltiptext.h"
#include "window/windowgeometry.h"
#include "window/windowmessage.h"
#include "window/windowrole.h"
#include "window/zoomactions.h"

namespace nubric {

namespace {

// The mark of a jump to a label no line defines, within a row's height.
constexpr int kMarkPixels = 12;
const QString kLogoFile = QStringLiteral("Nubi.bmp");

QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's modified mark: shown as "*" while the window is modified, else nothing.
const QString kModifiedMark = QStringLiteral("[*]");

}  // namespace

MainWindow::MainWindow(PortMaker ports, std::unique_ptr<PortFacts> facts, QWidget* parent)
    : QWidget(parent),
      m_document(new ProgramDocument(this))
{
    setObjectName(QStringLiteral("Form1"));
    announceWindowsAsWindows();
    m_zoom = new Zoom(this);
    // Never larger than the screen: a window wider than it could not be made smaller again.
    if (const QScreen* shown = screen())
        m_zoom->setLargest(largestZoomFitting(shown->availableSize()));
    m_returnPresses = new ReturnPressesButton(this);
    keepToolColours(*this, windowColours());
    setAutoFillBackground(true);
    // It opens at the size of the design and may grow, never shrink.
    setMinimumSize(defaultWindowSize(m_zoom->percent()));
    resize(defaultWindowSize(m_zoom->percent()));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(windowFontPixels(m_zoom->percent()));
    setFont(font);

    // Before the buttons that show them.
    m_actions = new ActionRegistry(*this, ActionWindow::Main);
    for (const Control& control : controlTable())
        addControl(control);
    shareButtonPalette(*this);
    m_actions->giveKeysTo(ActionId::DeleteLine, *m_program);
    m_actions->giveKeysTo(ActionId::InsertLine, *m_program);
    m_actions->giveKeysTo(ActionId::ToggleBreakpoint, *m_program);
    // Enter reaches the file list as a key, not as a shortcut: a shortcut of
    // a list that keeps the focus behind a question would answer it.
    m_files->installEventFilter(this);

    setReadingTabOrder(*this);
    new FocusRing(*this);
    m_notice = new NoticeBar(*this);
    m_notice->setZoom(m_zoom->percent());
    connect(m_notice, &NoticeBar::roomChanged, this, &MainWindow::placeControls);
    connectZoomActions(*m_actions, *m_zoom);
    connect(m_zoom, &Zoom::changed, this, [this, before = m_zoom->percent()](int) mutable {
        applyZoom(before);
        before = m_zoom->percent();
    });

    const std::filesystem::path settings = workingSettingsFile();
    m_session = new BoardSession(ports ? std::move(ports) : PortMaker(makeSystemPort),
                                 facts ? std::move(facts) : std::make_unique<SystemPortFacts>(), *m_terminalBox,
                                 settings, steadyClock(), this);
    // What the user types into the box is the terminal's text.
    m_session->edited(m_terminalBox->text());
    m_terminalBox->setEditListener([this](std::string text) { m_session->edited(std::move(text)); });
    // What became of a typed answer, said where the user looks, covering nothing.
    const Terminal& terminal = m_session->terminal();
    connect(&terminal, &Terminal::answerRefused, this, [this](const std::string& typed) {
        m_notice->showNotice(NoticeBar::Level::Warning,
                             fromBytes("Not sent: " + Terminal::tooLongText(typed) + ". The next answer goes out."));
    });
    connect(&terminal, &Terminal::readDifferently, this, [this](const std::string& note) {
        m_notice->showNotice(NoticeBar::Level::Information, fromBytes(note));
    });
    connectActions();

    // Start-up: caption from the settings file, the logo, the file list.
    showCaption(portSettingInUse(settings));
    showLogo();
    refreshFiles();
    m_startUp = std::make_unique<DeferredStartUp>(*this, *m_document, m_boxes, settings, m_caption);
    connect(m_startUp.get(), &DeferredStartUp::folderChanged, this, &MainWindow::refreshFiles);
    connect(m_startUp.get(), &DeferredStartUp::settingsChanged, this, &MainWindow::followSettings);
}

const Editor& MainWindow::editor() const
{
    return m_document->editor();
}

const Terminal& MainWindow::terminal() const
{
    return m_session->terminal();
}

const PointHistory& MainWindow::points() const
{
    return m_session->points().history();
}

MainWindow::~MainWindow()
{
    // Before the points it shows, and the session before the box it writes to.
    delete m_plot;
    delete m_boardLog;
    // The model's window before the model, the model before the document it follows.
    delete m_modelWindow;
    delete m_modelProgram;
    delete m_modelRunner;
    delete m_breakpoints;
    m_terminalBox->setEditListener(nullptr);
    delete m_session;
}

QWidget* MainWindow::addControl(const Control& control)
{
    QWidget* widget = makeWidget(control);
    widget->setObjectName(fromBytes(control.name));
    widget->setToolTip(toolTipText(toolTipOf(control)));
    widget->setAccessibleName(accessibleNameOf(control));
    widget->setAccessibleDescription(accessibleDescriptionOf(control));
    widget->setGeometry(geometryOf(control, size(), m_zoom->percent()));
    m_placed.emplace_back(&control, widget);
    connectControl(control, widget);
    return widget;
}

QWidget* MainWindow::makeWidget(const Control& control)
{
    switch (control.kind) {
    case ControlKind::Logo:
        return m_logo = new QLabel(this);
    case ControlKind::FileList:
        return m_files = new QListWidget(this);
    case ControlKind::ProgramList:
        return m_program = new QListView(this);
    case ControlKind::Button:
    case ControlKind::CommandButton:
        return new QPushButton(captionOf(control), this);
    case ControlKind::NumberBox: {
        auto* box = new QLineEdit(captionOf(control), this);
        m_boxes.add(control.box, *box);
        return box;
    }
    case ControlKind::FileNameBox:
        return m_fileName = new QLineEdit(captionOf(control), this);
    case ControlKind::Terminal:
        return m_terminalWidget = new QPlainTextEdit(this);
    }
    throw std::logic_error("MainWindow: a control of no kind");
}

void MainWindow::connectControl(const Control& control, QWidget* widget)
{
    switch (control.kind) {
    case ControlKind::Logo:
        m_logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_logo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case ControlKind::FileList: {
        // A click, or choosing a name with the keys, puts the name into the file
        // name box. Only a chosen (selected) name: the list makes its first name
        // current when it gets the focus, and that must not change what Save writes.
        const auto takeName = [this](const QString& name) {
            if (!name.isEmpty())
                m_fileName->setText(name);
        };
        connect(m_files, &QListWidget::itemSelectionChanged, this, [this, takeName] {
            const QList<QListWidgetItem*> chosen = m_files->selectedItems();
            if (!chosen.isEmpty())
                takeName(chosen.front()->text());
        });
        connect(m_files, &QListWidget::itemClicked, this, [takeName](const QListWidgetItem* item) {
            // The word of a folder that cannot be listed names no program.
            if (item->flags().testFlag(Qt::ItemIsEnabled))
                takeName(item->text());
        });
        // A double-click opens the name, as Enter does (OpenChosenFile).
        connect(m_files, &QListWidget::itemDoubleClicked, this, [this](const QListWidgetItem* item) {
            if (item->flags().testFlag(Qt::ItemIsEnabled))
                openProgramNamed(item->text());
        });
        break;
    }
    case ControlKind::ProgramList:
        m_program->setSelectionMode(QAbstractItemView::SingleSelection);
        m_program->setUniformItemSizes(true);
        m_program->setIconSize(QSize(kMarkPixels, kMarkPixels) * m_zoom->factor());
        // A child of the document it reads, so that it never outlives it.
        m_programModel = new ProgramListModel(*m_document, m_document);
        m_program->setModel(m_programModel);
        // The document ignores a selection fed back while it changes.
        connect(m_program->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            const QModelIndexList selected = m_program->selectionModel()->selectedRows();
            if (selected.isEmpty())
                m_document->select(std::nullopt);
            else
                m_document->select(static_cast<std::size_t>(selected.front().row()));
        });
        // The list follows the lines by itself; the selection and the modified
        // mark follow each change.
        connect(m_document, &ProgramDocument::changed, this, &MainWindow::showSelection);
        connect(m_document, &ProgramDocument::modifiedChanged, this, &QWidget::setWindowModified);
        // A line longer than the list is wide is scrolled to, never cut.
        m_program->setItemDelegate(new ProgramLineDelegate(*m_program));
        // A right-click undoes, edits, sets breakpoints and opens the board model.
        m_program->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_program, &QListView::customContextMenuRequested, this, &MainWindow::showProgramMenu);
        break;
    case ControlKind::Button:
        // A button pressed with the mouse keeps no focus that Enter would
        // press again unseen; Tab still reaches it, framed.
        widget->setFocusPolicy(Qt::TabFocus);
        widget->installEventFilter(m_returnPresses);
        if (control.action)
            m_actions->bind(*static_cast<QPushButton*>(widget), *control.action);
        break;
    case ControlKind::CommandButton:
        widget->setFocusPolicy(Qt::TabFocus);
        widget->installEventFilter(m_returnPresses);
        connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                [this, &command = command(control.op)] { clickCommand(command); });
        break;
    case ControlKind::NumberBox:
        break;
    case ControlKind::FileNameBox:
        m_document->setFileName(fileNameText());
        connect(m_fileName, &QLineEdit::textChanged, this, [this] { m_document->setFileName(fileNameText()); });
        connect(m_document, &ProgramDocument::fileNameChanged, this, [this](const std::string& name) {
            m_fileName->setText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        });
        connect(m_fileName, &QLineEdit::returnPressed, this, [this, action = control.action] {
            if (action)
                m_actions->action(*action).trigger();
        });
        break;
    case ControlKind::Terminal:
        m_terminalWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        fixColours(*m_terminalWidget, QPalette::Base, QPalette::Text, terminalColours());
        // A click into it connects (eventFilter); a right-click opens its menu.
        m_terminalWidget->viewport()->installEventFilter(this);
        m_terminalWidget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_terminalWidget, &QPlainTextEdit::customContextMenuRequested, this,
                &MainWindow::showTerminalMenu);
        // Tab leaves the box: the board never asks for a tab character.
        m_terminalWidget->setTabChangesFocus(true);
        m_terminalBox = std::make_unique<TerminalBox>(
            *m_terminalWidget, [this](const QString& reason, bool failure) { showPortReason(reason, failure); });
        m_terminalBox->setRestingTip(m_terminalWidget->toolTip());
        m_terminalBox->setText(" \r\n");
        break;
    }
}

void MainWindow::connectActions()
{
    const auto on = [this](ActionId id, auto does) { connect(&m_actions->action(id), &QAction::triggered, this, does); };
    on(ActionId::New, [this] { newProgram(); });
    on(ActionId::DeleteLine, [this] { m_document->deleteLine(); });
    on(ActionId::InsertLine, [this] { m_document->insert(); });
    on(ActionId::Open, [this] { openProgram(); });
    on(ActionId::Run, [this] { send(Destination::Run); });
    on(ActionId::Save, [this] { saveProgram(); });
    on(ActionId::Eeprom, [this] { send(Destination::Eeprom); });
    on(ActionId::Undo, [this] { undo(); });
    on(ActionId::Redo, [this] { redo(); });
    on(ActionId::Connect, [this] { connectByKey(); });
    on(ActionId::OpenPlot, [this] { openPlot(); });
    on(ActionId::OpenBoardLog, [this] { openBoardLog(); });
    on(ActionId::OpenBoardModel, [this] { openBoardModel(); });
    on(ActionId::ToggleBreakpoint, [this] { toggleBreakpoint(); });
    on(ActionId::OtherPort, [this] { typeOtherPort(); });
    on(ActionId::OpenChosenFile, [this] { openChosenFile(); });
    on(ActionId::Help, [this] { openHelp(); });
    // Undo and Redo are offered while there is something to take back or make again.
    connect(m_document, &ProgramDocument::changed, this, &MainWindow::showHistory);
    showHistory();
    connect(m_session, &BoardSession::sendStarted, this, &MainWindow::showSending);
    connect(m_session, &BoardSession::sendEnded, this, &MainWindow::showSending);
    // A board plugged in again may have lost what it ran: offer Run, and send nothing by itself.
    connect(m_session, &BoardSession::boardBack, this, [this] {
        if (!m_portNotice.isEmpty())
            showPortReason(m_portNotice + QStringLiteral(". Press Run (%1) to send it the program again; nothing is "
                                                         "sent until you do.")
                                              .arg(keyName(ActionId::Run)),
                           false);
    });
}

void MainWindow::send(Destination destination)
{
    followSettings();
    warnOfUndefinedLabels();
    m_session->download(destination, m_document->editor());
}

void MainWindow::showSending()
{
    const bool sending = m_session->sending();
    for (const auto& [control, widget] : m_placed) {
        const bool sends = control->action == ActionId::Run || control->action == ActionId::Eeprom;
        // Qt would hand the focus of a button greyed to the next one, Save,
        // which Enter would then press unseen: the box shows the send instead.
        if (sending && sends && widget->hasFocus())
            m_terminalWidget->setFocus(Qt::OtherFocusReason);
    }
    for (const ActionId id : {ActionId::Run, ActionId::Eeprom}) {
        if (sending)
            m_actions->disable(id, QStringLiteral("Unavailable while a program is being sent to the board"));
        else
            m_actions->enable(id);
    }
}

void MainWindow::showCaption(const PortResult<PortSetting>& inUse)
{
    std::string caption = windowCaption(inUse);
    if (!m_caption.isEmpty() && caption == m_captionPort)
        return;
    m_captionPort = std::move(caption);
    m_caption = QString::fromLocal8Bit(m_captionPort.c_str());
    // Qt shows the mark as "*" only while the program is modified.
    setWindowTitle(m_caption + kModifiedMark);
}

void MainWindow::followSettings()
{
    showCaption(portSettingInUse(m_session->settingsFile()));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    placeControls();
    QWidget::resizeEvent(event);
}

void MainWindow::placeControls()
{
    const NoticeRoom room = m_notice != nullptr ? m_notice->room() : NoticeRoom{};
    for (const auto& [control, widget] : m_placed)
        widget->setGeometry(geometryOf(*control, size(), room, m_zoom->percent()));
    if (m_notice != nullptr)
        m_notice->place();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        keepColours();
    // Back from another window, which may have chosen another port.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_session != nullptr)
        followSettings();
    QWidget::changeEvent(event);
}

bool MainWindow::event(QEvent* event)
{
    // The window's palette is its own: a change of scheme reaches it only as this.
    if (event->type() == QEvent::ApplicationPaletteChange)
        keepColours();
    return QWidget::event(event);
}

void MainWindow::keepColours()
{
    // The tool keeps its colours, with the scheme's selection colour. The
    // buttons' palette is set, so it no longer follows the window's by
    // itself; the plot and the board log, windows of their own, neither.
    keepToolColours(*this, windowColours());
    shareButtonPalette(*this);
    for (QWidget* own : {static_cast<QWidget*>(m_plot), static_cast<QWidget*>(m_boardLog),
                         static_cast<QWidget*>(m_modelWindow)})
        if (own != nullptr)
            keepToolColours(*own);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_files && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                m_actions->action(ActionId::OpenChosenFile).trigger();
            return true;
        }
    }
    // A right-click opens the box's menu and leaves the terminal as it is.
    if (watched == m_terminalWidget->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        startTerminal();
    return QWidget::eventFilter(watched, event);
}

BoxTexts MainWindow::boxTexts() const
{
    return m_boxes.texts();
}

void MainWindow::showBoxes(const BoxTexts& boxes)
{
    m_boxes.show(boxes);
}

void MainWindow::clickCommand(const Command& command)
{
    BoxTexts boxes = boxTexts();
    const std::string read = boxes[command.box];
    const std::optional<std::string> refusal = m_document->click(command, boxes);
    showBoxes(boxes);
    if (refusal)
        m_notice->showNotice(NoticeBar::Level::Warning, fromBytes(*refusal));
    else if (const std::optional<std::string> note = boxReadingNote(command, read))
        m_notice->showNotice(NoticeBar::Level::Information, fromBytes(*note));
}

void MainWindow::applyZoom(int before)
{
    const int zoom = m_zoom->percent();
    // The notice gives its room back while the window changes size, and takes it again after.
    const bool noticeShown = m_notice->isShown();
    const QString noticeText = m_notice->text();
    const NoticeBar::Level noticeLevel = m_notice->level();
    m_notice->dismiss();
    m_notice->setZoom(zoom);

    // The room the user gave the window beyond its smallest size scales with
    // it, kept at 100 % so that zooming there and back gives the same size: a
    // window at its smallest stays at its smallest, exactly the design's at
    // 100 %. One that fills the screen keeps filling it.
    const QSize smallest = defaultWindowSize(zoom);
    if (size() != m_zoomedSize) {
        const QSize extra = (size() - defaultWindowSize(before)).expandedTo(QSize(0, 0));
        m_designRoom = QSizeF(extra) * Zoom::kNormal / before;
    }
    setMinimumSize(smallest);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QSizeF room = m_designRoom * zoom / Zoom::kNormal;
        resize(smallest + QSize(qRound(room.width()), qRound(room.height())));
    }
    m_zoomedSize = size();
    QFont scaled = font();
    scaled.setPixelSize(windowFontPixels(zoom));
    setFont(scaled);
    m_program->setIconSize(QSize(kMarkPixels, kMarkPixels) * m_zoom->factor());
    placeControls();
    showLogo();
    if (noticeShown)
        m_notice->showNotice(noticeLevel, noticeText);
    if (m_plot != nullptr)
        m_plot->setZoom(zoom);
    if (m_boardLog != nullptr)
        m_boardLog->setZoom(zoom);
    if (m_modelWindow != nullptr)
        m_modelWindow->setZoom(zoom);
    if (m_help != nullptr)
        m_help->setZoom(zoom);
}

void MainWindow::showLogo()
{
    m_logo->setPixmap(loadLogo(kLogoFile, m_logo->contentsRect().size(), devicePixelRatioF(), m_zoom->factor()));
}

void MainWindow::showPortReason(const QString& reason, bool failure)
{
    // Gone once the port opens, unless another notice took its place meanwhile.
    if (reason.isEmpty()) {
        if (m_notice->isShown() && m_notice->text() == m_portNotice)
            m_notice->dismiss();
        m_portNotice.clear();
        return;
    }
    m_portNotice = reason;
    m_notice->showNotice(failure ? NoticeBar::Level::Error : NoticeBar::Level::Information, reason);
}

void MainWindow::warnOfUndefinedLabels()
{
    if (const std::optional<std::string> warning = undefinedLabelWarning(programListing(m_document->editor())))
        m_notice->showNotice(NoticeBar::Level::Warning, fromBytes(*warning));
}

void MainWindow::newProgram()
{
    if (m_document->hasUnsavedWork() && !keepUnsavedChanges(Replacing::New))
        return;
    BoxTexts boxes = boxTexts();
    m_document->newProgram(boxes);
    showBoxes(boxes);
}

void MainWindow::undo()
{
    BoxTexts boxes = boxTexts();
    if (m_document->undo(boxes))
        showBoxes(boxes);
}

void MainWindow::redo()
{
    BoxTexts boxes = boxTexts();
    if (m_document->redo(boxes))
        showBoxes(boxes);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_document->hasUnsavedWork() && !keepUnsavedChanges(Replacing::Close)) {
        event->ignore();
        return;
    }
    m_document->close();
    // The height a notice took is not the window's own.
    m_notice->dismiss();
    keepWindowGeometry(*this);
    event->accept();
}

bool MainWindow::keepUnsavedChanges(Replacing occasion)
{
    switch (askAboutUnsavedChanges(*this, m_caption, *m_document, occasion)) {
    case UnsavedAnswer::Save:
        // Before Open the name box names the file to open, not this program's.
        return occasion == Replacing::Open ? saveToOwnFile() : saveProgram();
    case UnsavedAnswer::Discard:
        m_document->discard();
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

std::string MainWindow::fileNameText() const
{
    return m_fileName->text().toUtf8().toStdString();
}

bool MainWindow::saveProgram()
{
    if (!m_document->namesProgram()) {
        askForFileName(QStringLiteral("save"));
        return false;
    }
    // A name clicked in the file list, or typed, may be another program's.
    if (m_document->saveReplacesAnotherFile() && !askBeforeReplacing(*this, m_caption, m_document->filePath()))
        return false;
    const FileResult<void> saved = m_document->save();
    refreshFiles();
    if (!saved) {
        reportFileProblem(QStringLiteral("save"), m_document->filePath(), saved.error());
        return false;
    }
    showOwnFile();
    return true;
}

bool MainWindow::saveToOwnFile()
{
    const FileResult<void> saved = m_document->saveToOwnFile();
    refreshFiles();
    if (!saved) {
        reportFileProblem(QStringLiteral("save"), m_document->ownFile().value_or(m_document->filePath()),
                          saved.error());
        return false;
    }
    showOwnFile();
    return true;
}

void MainWindow::openProgram()
{
    if (!m_document->namesProgram()) {
        askForFileName(QStringLiteral("open"));
        return;
    }
    BoxTexts boxes = boxTexts();
    // Asked only once the file is read: a name that opens nothing costs no answer.
    const FileResult<bool> opened = m_document->open(
        boxes, [this] { return !m_document->hasUnsavedWork() || keepUnsavedChanges(Replacing::Open); });
    if (!opened) {
        reportFileProblem(QStringLiteral("open"), m_document->filePath(), opened.error());
        return;
    }
    if (opened.value()) {
        showBoxes(boxes);
        showOwnFile();
    }
}

void MainWindow::openProgramNamed(const QString& name)
{
    m_fileName->setText(name);
    openProgram();
}

void MainWindow::openChosenFile()
{
    if (const QListWidgetItem* chosen = m_files->currentItem())
        openProgramNamed(chosen->text());
}

void MainWindow::showOwnFile()
{
    const std::optional<std::filesystem::path>& own = m_document->ownFile();
    if (!own)
        return;
    // The list holds the working folder's programs only.
    std::error_code error;
    const std::filesystem::path folder = own->has_parent_path() ? own->parent_path() : ".";
    if (!std::filesystem::equivalent(folder, ".", error))
        return;
    const QList<QListWidgetItem*> found = m_files->findItems(shownFileName(own->filename().native()), Qt::MatchExactly);
    if (found.isEmpty())
        return;
    // Highlighted only: the file name box keeps the name as it was typed.
    const QSignalBlocker blocker(m_files);
    m_files->setCurrentItem(found.front());
    m_files->scrollToItem(found.front());
    m_files->viewport()->update();
}

void MainWindow::showHistory()
{
    const Editor& editor = m_document->editor();
    if (editor.canUndo())
        m_actions->enable(ActionId::Undo);
    else
        m_actions->disable(ActionId::Undo, QStringLiteral("Nothing to undo"));
    if (editor.canRedo())
        m_actions->enable(ActionId::Redo);
    else
        m_actions->disable(ActionId::Redo, QStringLiteral("Nothing to redo"));
}

void MainWindow::openHelp()
{
    if (m_help == nullptr) {
        m_help = new HelpWindow(this);
        m_help->setZoom(m_zoom->percent());
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void MainWindow::askForFileName(const QString& action)
{
    showWindowMessage(*this, m_caption, QMessageBox::Information, QStringLiteral("NoFileName"),
                QStringLiteral("Type the name of the program to %1 into the file name box.").arg(action));
}

void MainWindow::reportFileProblem(const QString& action, const std::filesystem::path& path,
                                   const FileError& error)
{
    showWindowMessage(*this, m_caption, QMessageBox::Warning, QStringLiteral("FileProblem"),
                      fileProblemText(action, path, error));
}

void MainWindow::startTerminal()
{
    followSettings();
    m_session->startTerminal();
}

void MainWindow::connectByKey()
{
    // As a click into the box: typed answers go there next.
    m_terminalWidget->setFocus(Qt::ShortcutFocusReason);
    startTerminal();
}

void MainWindow::openPlot()
{
    if (m_plot == nullptr) {
        m_plot = new PlotWindow(m_session->points(), m_session->recording(), this);
        m_plot->setZoom(m_zoom->percent());
        keepToolColours(*m_plot);
    }
    m_plot->show();
    m_plot->raise();
    m_plot->activateWindow();
}

Breakpoints& MainWindow::breakpoints()
{
    if (m_breakpoints == nullptr) {
        m_breakpoints = new Breakpoints(*m_document, this);
        m_programModel->showBreakpoints(*m_breakpoints);
    }
    return *m_breakpoints;
}

void MainWindow::openBoardModel()
{
    if (m_modelWindow == nullptr) {
        m_modelRunner = new ModelRunner(steadyClock(), this);
        // A screen of a higher rate than 60 frames a second still gets no more than 60.
        if (const QScreen* shown = screen(); shown != nullptr && shown->refreshRate() > 0)
            m_modelRunner->setFrameSeconds(1.0 / shown->refreshRate());
        m_modelProgram = new ModelProgram(*m_document, breakpoints(), *m_modelRunner, this);
        m_programModel->showNextLine(*m_modelProgram);
        m_modelWindow = new BoardModelWindow(*m_modelRunner, *m_modelProgram, this);
        m_modelWindow->setZoom(m_zoom->percent());
        keepToolColours(*m_modelWindow);
        m_modelWindow->resize(900, 620);
    }
    m_modelWindow->show();
    m_modelWindow->raise();
    m_modelWindow->activateWindow();
}

void MainWindow::toggleBreakpoint()
{
    const std::optional<std::size_t> line = m_document->editor().selection();
    if (!line) {
        m_notice->showNotice(NoticeBar::Level::Information,
                             QStringLiteral("Select the line the board model should pause before, then press F9."));
        return;
    }
    Breakpoints& marks = breakpoints();
    if (!marks.set(*line, !marks.has(*line))) {
        m_notice->showNotice(NoticeBar::Level::Information,
                             QStringLiteral("Line %1 runs nothing on the board: a breakpoint goes on a line with a "
                                            "code word.")
                                 .arg(*line + 1));
    }
}

void MainWindow::showProgramMenu(const QPoint& at)
{
    // The row clicked becomes the selected line the entries act on.
    const QModelIndex row = m_program->indexAt(at);
    if (row.isValid())
        m_program->setCurrentIndex(row);
    const std::optional<std::size_t> line = m_document->editor().selection();
    QAction& breakpoint = m_actions->action(ActionId::ToggleBreakpoint);
    {
        const QSignalBlocker quiet(&breakpoint);
        breakpoint.setChecked(line && m_breakpoints != nullptr && m_breakpoints->has(*line));
    }
    if (line && isInstructionLine(m_document->lines()[*line]))
        m_actions->enable(ActionId::ToggleBreakpoint);
    else
        m_actions->disable(ActionId::ToggleBreakpoint, QStringLiteral("Only a line with a code word takes one"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ProgramMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_actions->addEntries(*menu, ActionMenu::ProgramList);
    // A key acts on the selected line whatever the menu showed.
    connect(menu, &QMenu::aboutToHide, this, [this] { m_actions->enable(ActionId::ToggleBreakpoint); });
    menu->popup(m_program->viewport()->mapToGlobal(at));
}

void MainWindow::openBoardLog()
{
    if (m_boardLog == nullptr) {
        m_boardLog = new BoardLogWindow(m_session->log(), this);
        m_boardLog->setZoom(m_zoom->percent());
        keepToolColours(*m_boardLog);
    }
    m_boardLog->show();
    m_boardLog->raise();
    m_boardLog->activateWindow();
}

void MainWindow::showTerminalMenu(const QPoint& at)
{
    // Read afresh each time the menu opens: no list is kept up to date in the background.
    PortChoices choices{likelyBoardsFirst(m_session->facts().ports()), {}};
    if (const PortResult<SerialSettings> settings = boardSettings(m_session->settingsFile()))
        choices.currentDevice = settings.value().device;
    QMenu* menu = makeTerminalMenu(*m_terminalWidget, choices, *m_actions,
                                   [this](const std::string& device) { choosePort(device); });
    menu->setParent(this, menu->windowFlags());
    // A popup takes no palette from its window: it is given the window's light one, as the plot is.
    keepToolColours(*menu);
    for (QMenu* submenu : menu->findChildren<QMenu*>())
        keepToolColours(*submenu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_terminalWidget->viewport()->mapToGlobal(at));
}

void MainWindow::choosePort(const std::string& item)
{
    const FileResult<void> written = m_session->choosePort(item);
    // The port held so far is let go where the choice is the port in use
    // now: the next click into the box, or the next download, opens it.
    const PortResult<PortSetting> inUse = portSettingInUse(m_session->settingsFile());
    showCaption(inUse);
    if (!written) {
        const std::filesystem::path shown = std::filesystem::absolute(m_session->settingsFile());
        const bool usedAllTheSame = inUse && inUse.value().origin == PortOrigin::LastChosen;
        reportPortProblem(QStringLiteral("Could not save the port in \"%1\":\n%2\n%3")
                              .arg(shownFileName(shown.native()), fileErrorReason(written.error()),
                                   usedAllTheSame ? QStringLiteral("The tool uses it here all the same, as the port "
                                                                   "you chose last, until a Nubric.ini here names "
                                                                   "another.")
                                                  : QStringLiteral("The file is unchanged, and the tool keeps "
                                                                   "using the port it names.")));
    }
}

void MainWindow::typeOtherPort()
{
    askForOtherPort(
        *this, m_session->settingsFile(), [this](const std::string& item) { choosePort(item); },
        [this](const QString& reason) { reportPortProblem(reason); });
}

void MainWindow::reportPortProblem(const QString& text)
{
    showWindowMessage(*this, m_caption, QMessageBox::Warning, QStringLiteral("PortProblem"), text);
}

void MainWindow::showSelection()
{
    QItemSelectionModel* selection = m_program->selectionModel();
    const QSignalBlocker blocker(selection);
    if (const auto selected = m_document->editor().selection()) {
        const QModelIndex row = m_programModel->index(static_cast<int>(*selected));
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clear();
    }
    // The view paints the selection it is told of only on its next update.
    m_program->viewport()->update();
}

void MainWindow::refreshFiles()
{
    showProgramFiles(*m_files, listProgramFiles("."));
}

}  // namespace nubric
