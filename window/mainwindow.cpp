#include "window/mainwindow.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <chrono>
#include <cstdio>

#include "common/hextext.h"
#include "common/printabletext.h"
#include "common/textlines.h"
#include "files/filenametext.h"
#include "files/fileproblem.h"
#include "files/programfile.h"
#include "files/programfolder.h"
#include "link/lentserialport.h"
#include "link/portsettings.h"
#include "link/qtserialport.h"
#include "link/systemportfacts.h"
#include "plot/plotwindow.h"
#include "window/accessiblenames.h"
#include "window/caption.h"
#include "window/colours.h"
#include "window/controlnames.h"
#include "window/focusring.h"
#include "window/growinglayout.h"
#include "window/keys.h"
#include "window/logo.h"
#include "window/boardlogmenu.h"
#include "window/boardlogwindow.h"
#include "window/plotmenu.h"
#include "window/programlistmodel.h"
#include "window/returnpressesbutton.h"
#include "window/taborder.h"
#include "window/terminalmenu.h"
#include "window/windowgeometry.h"

namespace nubric {

namespace {

constexpr int kFontPixels = 11;
const QString kLogoFile = QStringLiteral("Nubi.bmp");
constexpr Box kBoxes[] = {Box::Registers, Box::Ports,    Box::PwmAndLogic, Box::Delays,
                          Box::Labels,    Box::Branches, Box::Remark};

QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toBytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

// A palette with every colour set: a widget given it keeps it as it is instead
// of resolving a copy of its own against its parent's.
QPalette fullySet(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled, QPalette::Inactive}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(group, colorRole, palette.brush(group, colorRole));
        }
    }
    return palette;
}

// Fusion caches the button faces it draws by palette, and each child resolves
// a palette copy of its own: the window's colours, shared, let the 65 buttons
// draw from a few cached faces instead of one each.
void shareButtonPalette(QWidget& form)
{
    const QPalette shared = fullySet(form.palette());
    for (QPushButton* button : form.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        button->setPalette(shared);
}

// Qt's modified mark: shown as "*" while the window is modified, else nothing.
const QString kModifiedMark = QStringLiteral("[*]");

QString withKey(const QString& toolTip, KeyAction action)
{
    return QStringLiteral("%1 (%2)").arg(toolTip, keyName(action));
}

QString toolTipOf(const Command& command)
{
    const QString opcode = QStringLiteral("0x") + fromBytes(hexText(command.opcode(), 2));
    const QString box = fromBytes(boxName(command.box));
    switch (command.kind) {
    case CommandKind::Constant:
        return QStringLiteral("Opcode %1, value from %2").arg(opcode, box);
    case CommandKind::Jump:
        return QStringLiteral("Opcode %1, label number from %2").arg(opcode, box);
    case CommandKind::Fixed:
        return QStringLiteral("Opcode %1, no operand").arg(opcode);
    case CommandKind::Label:
        return QStringLiteral("New label line, numbered one above %1").arg(box);
    case CommandKind::Remark:
        return QStringLiteral("Remark line with the text of %1").arg(box);
    }
    return {};
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<SerialPort> port, std::unique_ptr<PortFacts> facts, QWidget* parent)
    : QWidget(parent),
      m_document(new ProgramDocument(this))
{
    setObjectName(QStringLiteral("Form1"));
    m_returnPresses = new ReturnPressesButton(this);
    fixColours(*this, QPalette::Window, QPalette::WindowText, windowColours());
    keepSelectionReadable(*this);
    setAutoFillBackground(true);
    // It opens at the size of the design and may grow, never shrink.
    setMinimumSize(defaultWindowSize());
    resize(defaultWindowSize());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixels);
    setFont(font);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Picture1"));
    m_logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_logo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(m_logo);

    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File1"));
    place(m_files);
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
    connect(m_files, &QListWidget::itemClicked, this,
            [takeName](const QListWidgetItem* item) { takeName(item->text()); });

    m_program = new QListView(this);
    m_program->setObjectName(QStringLiteral("List1"));
    m_program->setSelectionMode(QAbstractItemView::SingleSelection);
    m_program->setUniformItemSizes(true);
    // A child of the document it reads, so that it never outlives it.
    m_programModel = new ProgramListModel(*m_document, m_document);
    m_program->setModel(m_programModel);
    place(m_program);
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

    connect(addButton("Command61", QStringLiteral("New"),
                      withKey(QStringLiteral("Start an empty program"), KeyAction::New)),
            &QPushButton::clicked, this, &MainWindow::newProgram);
    connect(addButton("Command9", QStringLiteral("Delete"),
                      withKey(QStringLiteral("Delete the selected line"), KeyAction::DeleteLine)),
            &QPushButton::clicked, this, &MainWindow::deleteLine);
    connect(addButton("Command10", QStringLiteral("Insert"),
                      withKey(QStringLiteral("Open a gap before the selected line"), KeyAction::InsertLine)),
            &QPushButton::clicked, this, &MainWindow::insertLine);

    for (const Command& command : commandTable()) {
        QPushButton* button = addButton(buttonName(command.op), fromBytes(command.caption));
        button->setToolTip(toolTipOf(command));
        connect(button, &QPushButton::clicked, this, [this, &command] { clickCommand(command); });
    }

    for (const Box box : kBoxes)
        m_boxes[box] = addBox(boxName(box), fromBytes(BoxTexts::startText(box)));

    m_fileName = addBox("Text9", QStringLiteral("Test1"));
    m_document->setFileName(fileNameText());
    connect(m_fileName, &QLineEdit::textChanged, this, [this] { m_document->setFileName(fileNameText()); });
    connect(m_document, &ProgramDocument::fileNameChanged, this, [this](const std::string& name) {
        m_fileName->setText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    });
    connect(m_fileName, &QLineEdit::returnPressed, this, &MainWindow::openProgram);
    connect(addButton("Command63", QStringLiteral("Open"),
                      withKey(QStringLiteral("Open the program named in the box"), KeyAction::Open)),
            &QPushButton::clicked, this, &MainWindow::openProgram);
    connect(addButton("Command60", QStringLiteral("Run"),
                      withKey(QStringLiteral("Send the program to the board and run it"), KeyAction::Run)),
            &QPushButton::clicked, this, [this] { download(Destination::Run); });
    connect(addButton("Command62", QStringLiteral("Save"),
                      withKey(QStringLiteral("Save the program under the name in the box"), KeyAction::Save)),
            &QPushButton::clicked, this, [this] { saveProgram(); });
    connect(addButton("Command65", QStringLiteral("EEPROM"),
                      withKey(QStringLiteral("Store the program in the board's EEPROM"), KeyAction::Eeprom)),
            &QPushButton::clicked, this, [this] { download(Destination::Eeprom); });

    shareButtonPalette(*this);

    m_terminalWidget = new QPlainTextEdit(this);
    m_terminalWidget->setObjectName(QStringLiteral("Text8"));
    m_terminalWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fixColours(*m_terminalWidget, QPalette::Base, QPalette::Text, terminalColours());
    place(m_terminalWidget);
    m_terminalWidget->viewport()->installEventFilter(this);
    m_terminalWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_terminalWidget, &QPlainTextEdit::customContextMenuRequested, this, &MainWindow::showTerminalMenu);
    // Tab leaves the box: the board never asks for a tab character.
    m_terminalWidget->setTabChangesFocus(true);
    m_terminalBox = std::make_unique<TerminalBox>(*m_terminalWidget);
    m_terminalBox->setRestingTip(QStringLiteral("Click into the box or press %1 to connect to the board; "
                                                "right-click for the port and the plot")
                                     .arg(keyName(KeyAction::Connect)));
    m_terminalBox->setText(" \r\n");

    addKeys();
    nameForAccessibility(*this);
    setReadingTabOrder(*this);
    new FocusRing(*this);

    const std::filesystem::path settings(kSettingsFileName);
    // A port given is a test double, bound to no thread: the sends borrow it.
    ProgramSend::PortMaker sendPorts = ProgramSend::systemPort;
    if (SerialPort* const given = port.get())
        sendPorts = [given] { return std::make_unique<LentSerialPort>(*given); };
    m_session = new BoardSession(port ? std::move(port) : std::make_unique<QtSerialPort>(),
                                 facts ? std::move(facts) : std::make_unique<SystemPortFacts>(), *m_terminalBox,
                                 settings, std::move(sendPorts), steadyClock(), this);
    auto* plotKey = new QShortcut(plotShortcut(), this);
    connect(plotKey, &QShortcut::activated, this, &MainWindow::openPlot);
    connect(new QShortcut(boardLogShortcut(), this), &QShortcut::activated, this, &MainWindow::openBoardLog);

    // Start-up: caption from the settings file, serial timing, the program's
    // one empty line, the logo.
    const PortResult<std::string> portItem = readPortSetting(settings);
    showCaption(portItem ? portItem.value() : "");
    const QPixmap logo = loadLogo(kLogoFile, m_logo->contentsRect().size(), devicePixelRatioF());
    m_logo->setPixmap(logo);
    setWindowIcon(logoIcon());
    refreshFiles();
    // What can wait until the window is up: start-up stays quick.
    QTimer::singleShot(0, this, &MainWindow::startUpLater);
}

MainWindow::~MainWindow()
{
    // Before the points it shows, and the session before the box it writes to.
    delete m_plot;
    delete m_boardLog;
    delete m_session;
}

QPushButton* MainWindow::addButton(std::string_view name, const QString& caption, const QString& toolTip)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(fromBytes(name));
    button->setToolTip(toolTip);
    button->installEventFilter(m_returnPresses);
    place(button);
    return button;
}

void MainWindow::showCaption(const std::string& portItem)
{
    m_caption = QString::fromLocal8Bit(windowCaption(portItem).c_str());
    // Qt shows the mark as "*" only while the program is modified.
    setWindowTitle(m_caption + kModifiedMark);
}

void MainWindow::addKeys()
{
    for (const KeyBinding& binding : keyBindings()) {
        QWidget* scope = binding.inProgramList ? static_cast<QWidget*>(m_program) : this;
        auto* shortcut = new QShortcut(binding.keys, scope);
        shortcut->setContext(binding.inProgramList ? Qt::WidgetShortcut : Qt::WindowShortcut);
        shortcut->setAutoRepeat(binding.repeats);
        connect(shortcut, &QShortcut::activated, this, [this, action = binding.action] {
            switch (action) {
            case KeyAction::Undo: undo(); break;
            case KeyAction::Redo: redo(); break;
            case KeyAction::Save: saveProgram(); break;
            case KeyAction::Open: openProgram(); break;
            case KeyAction::New: newProgram(); break;
            case KeyAction::Run: download(Destination::Run); break;
            case KeyAction::Eeprom: download(Destination::Eeprom); break;
            case KeyAction::DeleteLine: deleteLine(); break;
            case KeyAction::InsertLine: insertLine(); break;
            case KeyAction::Connect: connectByKey(); break;
            }
        });
    }
}

void MainWindow::startUpLater()
{
    if (const std::filesystem::path folder = RecoveryFolder::defaultFolder(); !folder.empty()) {
        m_recovery = new ProgramRecovery(*m_document, RecoveryFolder(folder, std::filesystem::current_path()));
        connect(m_recovery, &ProgramRecovery::writeFailed, this, &MainWindow::reportRecoveryProblem);
    }
    offerRecovery();
    // Setting up the watch costs more than the rest of start-up after the
    // window is shown, and nobody copies a program in within the first moment.
    QTimer::singleShot(kFolderWatchDelayMilliseconds, this, &MainWindow::watchFolder);
}

void MainWindow::watchFolder()
{
    // The file list follows the folder: a program copied in appears.
    m_folderWatch = new QFileSystemWatcher(this);
    // "." rather than the folder's path, which Qt would read as UTF-8: a
    // folder named in Latin-1 is watched as well.
    m_folderWatch->addPath(QStringLiteral("."));
    connect(m_folderWatch, &QFileSystemWatcher::directoryChanged, this, &MainWindow::refreshFiles);
    refreshFiles();  // what came or went before the watch began
}

QLineEdit* MainWindow::addBox(std::string_view name, const QString& text)
{
    auto* box = new QLineEdit(text, this);
    box->setObjectName(fromBytes(name));
    place(box);
    return box;
}

void MainWindow::place(QWidget* widget)
{
    const auto where = geometryAt(widget->objectName().toStdString(), size());
    // Every control has its cell; one without would be a slip in the table,
    // which the layout tests catch. A release build must not dereference it.
    if (!where) {
        qWarning("nubric: no place in the layout for %s", qPrintable(widget->objectName()));
        return;
    }
    widget->setGeometry(*where);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const auto where = geometryAt(widget->objectName().toStdString(), size()))
            widget->setGeometry(*where);
    }
    QWidget::resizeEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    // The buttons' palette is set, so it no longer follows the window's by itself.
    if (event->type() == QEvent::PaletteChange) {
        keepSelectionReadable(*this);
        shareButtonPalette(*this);
    }
    QWidget::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A right-click opens the box's menu and leaves the terminal as it is.
    if (watched == m_terminalWidget->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        startTerminal();
    return QWidget::eventFilter(watched, event);
}

BoxTexts MainWindow::boxTexts() const
{
    BoxTexts boxes;
    for (const auto& [box, widget] : m_boxes)
        boxes.set(box, toBytes(widget->text()));
    return boxes;
}

void MainWindow::showBoxes(const BoxTexts& boxes)
{
    for (const auto& [box, widget] : m_boxes) {
        const QString text = fromBytes(boxes[box]);
        // Untouched boxes keep their cursor and their own undo.
        if (widget->text() != text)
            widget->setText(text);
    }
}

void MainWindow::clickCommand(const Command& command)
{
    BoxTexts boxes = boxTexts();
    m_document->click(command, boxes);
    showBoxes(boxes);
}

void MainWindow::newProgram()
{
    BoxTexts boxes = boxTexts();
    m_document->newProgram(boxes);
    showBoxes(boxes);
}

void MainWindow::deleteLine()
{
    m_document->deleteLine();
}

void MainWindow::insertLine()
{
    m_document->insert();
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

void MainWindow::reportRecoveryProblem(const std::filesystem::path& folder, const FileError& error)
{
    // Said once a session (ProgramRecovery): the editing goes on, only the safety net is missing.
    const QString where = shownFileName(folder.native());
    const QString reason = fileErrorReason(error);
    std::fprintf(stderr, "Could not keep a recovery copy in %s: %s\n", qPrintable(where), qPrintable(reason));
    auto* box = new QMessageBox(QMessageBox::Warning, m_caption,
                                QStringLiteral("Could not keep a recovery copy of the unsaved "
                                               "program in \"%1\":\n%2\n\nSave often until this is mended.")
                                    .arg(where, reason),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("RecoveryProblem"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void MainWindow::offerRecovery()
{
    std::optional<RecoveryCopy::Found> found;
    if (m_recovery)
        found = m_recovery->nextOffer();
    if (!found)
        return;
    const auto written = std::chrono::duration_cast<std::chrono::milliseconds>(
        found->written.time_since_epoch());
    const QString when =
        QLocale().toString(QDateTime::fromMSecsSinceEpoch(written.count()), QLocale::ShortFormat);
    auto* box = new QMessageBox(QMessageBox::Question, m_caption,
                                QStringLiteral("Restore the unsaved program from %1?").arg(when),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("RecoveryOffer"));
    QString more = found->folder ? QStringLiteral("It was not saved when the tool last stopped in this "
                                                  "folder. Discard deletes it.")
                                 : QStringLiteral("It was not saved when the tool last stopped; its folder is "
                                                  "unknown, as the note naming it is missing or unreadable. "
                                                  "Discard deletes it.");
    if (const std::size_t waiting = m_recovery->offersWaiting(); waiting == 1)
        more += QStringLiteral(" One more unsaved program follows; after Restore it waits for the next "
                               "window started in this folder.");
    else if (waiting > 1)
        more += QStringLiteral(" %1 more unsaved programs follow; after Restore they wait for the next "
                               "window started in this folder.")
                    .arg(waiting);
    box->setInformativeText(more);
    QPushButton* restore = box->addButton(QStringLiteral("Restore"), QMessageBox::AcceptRole);
    box->addButton(QMessageBox::Discard);
    box->setDefaultButton(restore);
    // Escape and the window's close button keep the work: a restored program can still be undone.
    box->setEscapeButton(restore);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this,
            [this, box, restore, copy = std::make_shared<RecoveryCopy::Found>(std::move(*found))] {
                if (box->clickedButton() != restore) {
                    m_recovery->discardOffer();
                    offerRecovery();
                    return;
                }
                // An edit like Open, but not saved: Save writes it, Ctrl+Z takes it back.
                BoxTexts boxes = boxTexts();
                m_recovery->restoreOffer(std::move(*copy), boxes);
                showBoxes(boxes);
            });
    box->open();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_document->isModified() && !askToSaveBeforeClosing()) {
        event->ignore();
        return;
    }
    m_document->close();
    keepWindowGeometry(*this);
    event->accept();
}

bool MainWindow::askToSaveBeforeClosing()
{
    QMessageBox box(QMessageBox::Warning, m_caption,
                    QStringLiteral("The program has changes that are not saved."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("CloseQuestion"));
    box.setInformativeText(
        m_document->namesProgram()
            ? QStringLiteral("Save them as \"%1\"?").arg(shownFileName(m_document->filePath().native()))
            : QStringLiteral("To save them, type a name into the file name box first."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return saveProgram();
    case QMessageBox::Discard:
        m_document->discard();
        return true;
    default:
        return false;
    }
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
    const FileResult<void> saved = m_document->save();
    refreshFiles();
    if (!saved) {
        reportFileProblem(QStringLiteral("save"), m_document->filePath(), saved.error());
        return false;
    }
    return true;
}

void MainWindow::openProgram()
{
    if (!m_document->namesProgram()) {
        askForFileName(QStringLiteral("open"));
        return;
    }
    BoxTexts boxes = boxTexts();
    if (const FileResult<void> opened = m_document->open(boxes); !opened) {
        reportFileProblem(QStringLiteral("open"), m_document->filePath(), opened.error());
        return;
    }
    showBoxes(boxes);
}

void MainWindow::openProgramNamed(const QString& name)
{
    m_fileName->setText(name);
    openProgram();
}

void MainWindow::askForFileName(const QString& action)
{
    showMessage(QMessageBox::Information, QStringLiteral("NoFileName"),
                QStringLiteral("Type the name of the program to %1 into the file name box.").arg(action));
}

void MainWindow::reportFileProblem(const QString& action, const std::filesystem::path& path,
                                   const FileError& error)
{
    showMessage(QMessageBox::Warning, QStringLiteral("FileProblem"), fileProblemText(action, path, error));
}

void MainWindow::showMessage(QMessageBox::Icon icon, const QString& name, const QString& text)
{
    // Not modal: the window goes on, and the program in it is untouched.
    auto* box = new QMessageBox(icon, m_caption, text, QMessageBox::Ok, this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void MainWindow::download(Destination destination)
{
    m_session->download(destination, m_document->editor());
}

void MainWindow::startTerminal()
{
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
    if (m_plot == nullptr)
        m_plot = new PlotWindow(m_session->points(), this);
    m_plot->show();
    m_plot->raise();
    m_plot->activateWindow();
}

void MainWindow::openBoardLog()
{
    if (m_boardLog == nullptr)
        m_boardLog = new BoardLogWindow(m_session->log(), this);
    m_boardLog->show();
    m_boardLog->raise();
    m_boardLog->activateWindow();
}

void MainWindow::showTerminalMenu(const QPoint& at)
{
    // Read afresh each time the menu opens: no list is kept up to date in the background.
    PortChoices choices{likelyBoardsFirst(m_session->facts().ports()), {}};
    if (const PortResult<SerialSettings> settings = boardSettings(std::string(kSettingsFileName)))
        choices.currentDevice = settings.value().device;
    const TerminalMenuActions actions{
        [this](const std::string& device) { choosePort(device); },
        [this] { typeOtherPort(); },
        [this] { openPlot(); },
        [this] { openBoardLog(); },
    };
    QMenu* menu = makeTerminalMenu(*m_terminalWidget, choices, actions);
    menu->setParent(this, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_terminalWidget->viewport()->mapToGlobal(at));
}

void MainWindow::choosePort(const std::string& item)
{
    const FileResult<void> written = m_session->choosePort(item);
    if (!written) {
        const std::filesystem::path shown = std::filesystem::absolute(m_session->settingsFile());
        reportPortProblem(QStringLiteral("Could not save the port in \"%1\":\n%2\nThe file is unchanged, "
                                         "and the tool keeps using the port it names.")
                              .arg(shownFileName(shown.native()),
                                   fileErrorReason(written.error())));
        return;
    }
    // The port held so far is let go: the next click into the box, or the
    // next download, opens the new one.
    showCaption(item);
}

void MainWindow::typeOtherPort()
{
    const PortResult<std::string> current = readPortSetting(std::string(kSettingsFileName));
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("OtherPort"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Port"));
    dialog->setLabelText(QStringLiteral("Port number (such as 3 or COM3) or device path (such as /dev/ttyUSB0):"));
    dialog->setTextValue(current ? QString::fromStdString(printableText(current.value())) : QString());
    connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& typed) {
        const QByteArray bytes = QFile::encodeName(typed);
        const std::string item(trimBlanks(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        if (const PortResult<std::string> device = portDevice(item); !device) {
            reportPortProblem(QStringLiteral("%1\nNubric.ini is unchanged.")
                                  .arg(QString::fromStdString(portErrorText(device.error()))));
            return;
        }
        choosePort(item);
    });
    dialog->open();
}

void MainWindow::reportPortProblem(const QString& text)
{
    showMessage(QMessageBox::Warning, QStringLiteral("PortProblem"), text);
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
    QStringList names;
    for (const std::string& name : listProgramFiles("."))
        names << shownFileName(name);
    QStringList shown;
    for (int row = 0; row < m_files->count(); ++row)
        shown << m_files->item(row)->text();
    if (names == shown)
        return;

    const QListWidgetItem* current = m_files->currentItem();
    const QString chosen = current != nullptr ? current->text() : QString();
    // The file name box keeps what it holds: the list only follows the folder.
    const QSignalBlocker blocker(m_files);
    m_files->clear();
    m_files->addItems(names);
    if (const int row = static_cast<int>(names.indexOf(chosen)); !chosen.isEmpty() && row >= 0)
        m_files->setCurrentRow(row);
}

}  // namespace nubric
