/*
 * Builds the tool's window from fixed placements, connects each button to the editor, file and
 * serial code, and keeps the widgets in step with the editor. Each control is created by name and
 * given the rectangle placeOf holds for that name, converted from twips; the command buttons come
 * from commandTable. A handler reads the boxes as Latin-1 bytes, calls the editor or a file
 * function, then calls showProgram. That rewrites only the changed rows of List1 and restores the
 * editor's selection with the list's signals blocked. A 10 ms timer polls the terminal, running
 * only while the terminal reports that it is polling.
 */
#include "window/form1.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <algorithm>

#include "files/programfile.h"
#include "files/programfolder.h"
#include "link/portsettings.h"
#include "link/qtserialport.h"
#include "window/layout.h"
#include "window/logo.h"

namespace nubric {

namespace {

const QColor kBackground(192, 255, 255);
constexpr int kFontPixels = 11;
constexpr int kTimerMilliseconds = 10;
const QString kLogoFile = QStringLiteral("Nubi.bmp");

QString fromBytes(std::string_view text)
{
    // Latin-1 maps each byte to one character, so toBytes(fromBytes(s)) gives back s for any
    // bytes; characters above 255 do not survive toBytes.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toBytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

// A list row shows a line on one row: the LF CR that ends an "A = " line stays
// in the line but is not drawn.
QString rowText(const std::string& line)
{
    // A line "A = 5" ending in LF CR shows as "A = 5".
    QString row = fromBytes(line);
    row.remove(QChar('\n'));
    row.remove(QChar('\r'));
    return row;
}

// A palette with every colour set: a widget given it keeps it as it is instead
// of resolving a copy of its own against its parent's.
QPalette fullySet(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled, QPalette::Inactive}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            // Setting each brush to the value it already resolves to marks every role as set,
            // though no colour changes.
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

QRect pixels(const Place& place)
{
    // Integer division drops any fraction of a pixel, rounding toward zero.
    return {place.left / kTwipsPerPixel, place.top / kTwipsPerPixel,
            place.width / kTwipsPerPixel, place.height / kTwipsPerPixel};
}

QString toolTipOf(const Command& command)
{
    // Two upper-case hex digits: opcode 10 becomes "0x0A".
    const QString opcode =
        QStringLiteral("0x") + QString::number(command.opcode, 16).toUpper().rightJustified(2, QChar('0'));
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
    // Reached only for a kind outside the switch; that button then gets an empty tooltip.
    return {};
}

}  // namespace

Form1::Form1(std::unique_ptr<SerialPort> port, QWidget* parent)
    : QWidget(parent), m_port(port ? std::move(port) : std::make_unique<QtSerialPort>())
{
    setObjectName(QStringLiteral("Form1"));
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setAutoFillBackground(true);
    // The window cannot be resized; its size is the client area's, in pixels.
    setFixedSize(pixels(kClientArea).size());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixels);
    setFont(font);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(m_picture);

    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File1"));
    place(m_files);
    // A click, or choosing a name with the keys, puts the name into Text9.
    const auto takeName = [this](const QString& name) {
        if (!name.isEmpty())
            m_text9->setText(name);
    };
    // currentTextChanged covers moves by key; itemClicked covers a click on the row already
    // current, which changes no text. An empty name leaves Text9 as it was.
    connect(m_files, &QListWidget::currentTextChanged, this, takeName);
    connect(m_files, &QListWidget::itemClicked, this,
            [takeName](const QListWidgetItem* item) { takeName(item->text()); });

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    place(m_list);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        // An empty selection clears the editor's; otherwise the list row is the editor's line
        // index.
        if (selected.isEmpty())
            m_editor.select(std::nullopt);
        else
            m_editor.select(static_cast<std::size_t>(m_list->row(selected.front())));
    });

    connect(addButton(QStringLiteral("Command61"), QStringLiteral("New")), &QPushButton::clicked,
            this, &Form1::newProgram);
    connect(addButton(QStringLiteral("Command9"), QStringLiteral("Delete")),
            &QPushButton::clicked, this, &Form1::deleteLine);
    connect(addButton(QStringLiteral("Command10"), QStringLiteral("Insert")),
            &QPushButton::clicked, this, &Form1::insertLine);

    for (const Command& command : commandTable()) {
        QPushButton* button = addButton(fromBytes(command.button), fromBytes(command.caption));
        button->setToolTip(toolTipOf(command));
        // The table entry is captured by reference, so it must stay alive as long as the button.
        connect(button, &QPushButton::clicked, this, [this, &command] { runCommand(command); });
    }

    // Text1 to Text7, in order: boxText reads Box n from index n - 1, so this order must follow
    // the Box numbering.
    const std::pair<const char*, const char*> boxes[] = {
        {"Text1", "1"}, {"Text2", "255"}, {"Text3", "1"}, {"Text4", "100"},
        {"Text5", "0"}, {"Text6", "1"},   {"Text7", "Name"},
    };
    for (const auto& [name, text] : boxes)
        m_boxes.push_back(addBox(QString::fromLatin1(name), QString::fromLatin1(text)));
    // Kept apart because label commands, New and Open write into them.
    m_text5 = m_boxes[4];
    m_text6 = m_boxes[5];

    m_text9 = addBox(QStringLiteral("Text9"), QStringLiteral("Test1"));
    connect(addButton(QStringLiteral("Command63"), QStringLiteral("Open")),
            &QPushButton::clicked, this, &Form1::openProgram);
    // Run and EEPROM differ only in the letter handed to Download::run.
    connect(addButton(QStringLiteral("Command60"), QStringLiteral("Run")), &QPushButton::clicked,
            this, [this] { download('p'); });
    connect(addButton(QStringLiteral("Command62"), QStringLiteral("Save")),
            &QPushButton::clicked, this, &Form1::saveProgram);
    connect(addButton(QStringLiteral("Command65"), QStringLiteral("EEPROM")),
            &QPushButton::clicked, this, [this] { download('e'); });

    // Called after every button exists; changeEvent shares the palette again when the window's
    // palette changes.
    shareButtonPalette(*this);

    m_text8 = new QPlainTextEdit(this);
    m_text8->setObjectName(QStringLiteral("Text8"));
    m_text8->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette white = m_text8->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_text8->setPalette(white);
    place(m_text8);
    // A mouse release in Text8's text area starts the terminal, through eventFilter.
    m_text8->viewport()->installEventFilter(this);
    m_terminalBox = std::make_unique<TerminalBox>(*m_text8);
    m_terminalBox->setText(" \r\n");

    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setParent(this);
    m_timer.setInterval(kTimerMilliseconds);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Form1::tick);

    const std::filesystem::path settings(kSettingsFileName);
    m_terminal = std::make_unique<Terminal>(*m_port, *m_terminalBox, settings);
    // Download takes the Terminal, so it is made after it. The members are declared in this order,
    // so each is destroyed before what it refers to.
    m_download = std::make_unique<Download>(*m_port, *m_terminal, *m_terminalBox, settings);

    // Start-up: caption from the settings file, serial timing, the program's
    // one empty line, the logo.
    const PortSetting setting = readPortSetting(settings);
    setWindowTitle(QString::fromLocal8Bit(windowCaption(setting.port).c_str()));
    m_port->TIMEINIT();
    showProgram();
    // Comes after place(m_picture), since the size is read from the label's contents rectangle.
    const QPixmap logo = loadLogo(kLogoFile, m_picture->contentsRect().size());
    m_picture->setPixmap(logo);
    setWindowIcon(builtInLogo(QSize(64, 64)));
    refreshFiles();
}

Form1::~Form1() = default;

QPushButton* Form1::addButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    place(button);
    return button;
}

QLineEdit* Form1::addBox(const QString& name, const QString& text)
{
    auto* box = new QLineEdit(text, this);
    box->setObjectName(name);
    place(box);
    return box;
}

void Form1::place(QWidget* widget)
{
    const auto where = placeOf(widget->objectName().toStdString());
    // Every name passed to place must have an entry in the layout table.
    Q_ASSERT(where);
    widget->setGeometry(pixels(*where));
}

void Form1::changeEvent(QEvent* event)
{
    // The buttons' palette is set, so it no longer follows the window's by itself.
    if (event->type() == QEvent::PaletteChange)
        shareButtonPalette(*this);
    QWidget::changeEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // The release is not consumed, so the text box still handles it.
    if (watched == m_text8->viewport() && event->type() == QEvent::MouseButtonRelease)
        startTerminal();
    return QWidget::eventFilter(watched, event);
}

std::string Form1::boxText(Box box) const
{
    if (box == Box::None)
        return {};
    // Box values count from 1: Box::Text1 reads m_boxes[0], and at throws for a value past Text7.
    return toBytes(m_boxes.at(static_cast<std::size_t>(box) - 1)->text());
}

void Form1::runCommand(const Command& command)
{
    switch (command.kind) {
    case CommandKind::Label:
        // Only when the editor returns a number do Text5 and Text6 show it.
        if (const auto number = m_editor.label(boxText(Box::Text5))) {
            m_text5->setText(fromBytes(*number));
            m_text6->setText(fromBytes(*number));
        }
        break;
    case CommandKind::Remark:
        m_editor.remark(boxText(Box::Text7));
        break;
    case CommandKind::Constant:
    case CommandKind::Jump:
    case CommandKind::Fixed:
        m_editor.instruction(command, boxText(command.box));
        break;
    }
    // Each kind ends here, so List1 shows the edit.
    showProgram();
}

void Form1::newProgram()
{
    const LabelBoxes boxes = m_editor.newProgram();
    m_text5->setText(fromBytes(boxes.text5));
    m_text6->setText(fromBytes(boxes.text6));
    showProgram();
}

void Form1::deleteLine()
{
    m_editor.deleteLine();
    showProgram();
}

void Form1::insertLine()
{
    m_editor.insert();
    showProgram();
}

std::filesystem::path Form1::programFilePath() const
{
    // encodeName turns Text9 into bytes in the file-system encoding; programPath makes the path
    // from them.
    return programPath(QFile::encodeName(m_text9->text()).toStdString());
}

void Form1::saveProgram()
{
    const std::filesystem::path path = programFilePath();
    const SaveResult result = nubric::saveProgram(path, m_editor.list());
    if (!result.ok)
        reportFileProblem(QStringLiteral("save"), path, result.reason);
    // Refreshed whether or not the save worked.
    refreshFiles();
}

void Form1::openProgram()
{
    const std::filesystem::path path = programFilePath();
    const OpenResult result = nubric::openProgram(path, m_editor);
    if (!result.ok) {
        reportFileProblem(QStringLiteral("open"), path, result.reason);
        return;
    }
    // Only Text5 is set from the opened program; Text6 keeps its text.
    m_text5->setText(fromBytes(result.text5));
    showProgram();
}

void Form1::reportFileProblem(const QString& action, const std::filesystem::path& path,
                              const std::string& reason)
{
    // Not modal: the window goes on, and the program in it is untouched.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                QStringLiteral("Could not %1 \"%2\":\n%3")
                                    .arg(action, QFile::decodeName(path.c_str()),
                                         QString::fromLocal8Bit(reason.c_str())),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("FileProblem"));
    // Freed once closed, so repeated problems leave no boxes behind.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void Form1::download(char letter)
{
    m_download->run(letter, m_editor);
    // followPolling then starts or stops the timer to match the terminal.
    followPolling();
}

void Form1::startTerminal()
{
    m_terminal->start();
    followPolling();
}

void Form1::tick()
{
    m_terminal->tick();
    // A tick may end the polling, and followPolling then stops the timer.
    followPolling();
}

void Form1::followPolling()
{
    // Starts only when stopped and stops only when running, so each tick does not restart the
    // interval.
    if (m_terminal->polling() && !m_timer.isActive())
        m_timer.start();
    else if (!m_terminal->polling() && m_timer.isActive())
        m_timer.stop();
}

void Form1::showProgram()
{
    const std::vector<std::string>& lines = m_editor.list().lines();
    const std::size_t shown = m_shownLines.size();
    const std::size_t wanted = lines.size();
    // Blocked so row changes do not reach the editor as selection changes.
    const QSignalBlocker blocker(m_list);

    // Only the rows between the unchanged head and tail are touched, so a click
    // in a long program does not rebuild the whole list.
    std::size_t head = 0;
    while (head < shown && head < wanted && m_shownLines[head] == lines[head])
        ++head;
    std::size_t tail = 0;
    // Bounded by what head left, so head and tail never overlap. Shown A B C D, wanted A X Y D:
    // head 1, tail 1, both middles 2, so rows 1 and 2 get new texts. Shown A B C, wanted A C: head
    // 1, tail 1, old middle 1, new middle 0, so row 1 is removed.
    while (tail < shown - head && tail < wanted - head
           && m_shownLines[shown - 1 - tail] == lines[wanted - 1 - tail])
        ++tail;
    const std::size_t oldMiddle = shown - head - tail;
    const std::size_t newMiddle = wanted - head - tail;
    const std::size_t common = std::min(oldMiddle, newMiddle);
    for (std::size_t i = 0; i < common; ++i)
        m_list->item(static_cast<int>(head + i))->setText(rowText(lines[head + i]));
    for (std::size_t i = common; i < oldMiddle; ++i)
        delete m_list->takeItem(static_cast<int>(head + common));
    for (std::size_t i = common; i < newMiddle; ++i)
        m_list->insertItem(static_cast<int>(head + i), rowText(lines[head + i]));
    // Keeps the full lines, LF CR included, so the next comparison matches the editor's own.
    m_shownLines = lines;
    showSelection();
}

void Form1::showSelection()
{
    const QSignalBlocker blocker(m_list);
    if (const auto selected = m_editor.selection()) {
        // In single-selection mode setCurrentRow also selects that row.
        m_list->setCurrentRow(static_cast<int>(*selected));
    } else {
        m_list->selectionModel()->clear();
    }
}

void Form1::refreshFiles()
{
    // Blocked so clearing and refilling do not write names into Text9 through currentTextChanged.
    const QSignalBlocker blocker(m_files);
    m_files->clear();
    for (const std::string& name : listProgramFiles("."))
        m_files->addItem(QFile::decodeName(name.c_str()));
}

}  // namespace nubric
