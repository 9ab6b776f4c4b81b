/*
 * Builds a window of controls over a ModelRunner and a ModelProgram, then keeps the two in step.
 * Controls write into them: Run and Step go through the program, while speed, instruction time,
 * pin switches and analog sliders go to the runner. Every changed or runningChanged signal leads
 * to redraw(), which reads the model's state back into the labels. Bytes the runner sends are cut
 * into lines at kEndOfNumber and queued in m_unshown; each redraw, or a typed answer, moves them
 * into the serial box in one append. Closing the window pauses the runner.
 */
#include "window/boardmodelwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "actions/actionregistry.h"
#include "common/version.h"
#include "link/terminal.h"
#include "model/boardchoices.h"
#include "plot/zoomedfont.h"
#include "session/modelprogram.h"
#include "session/modelrunner.h"
#include "window/pinleds.h"

namespace nubric {

namespace {

// One switch per input pin. Switch p sets bit p of the byte given to setPins, so this must match
// m_switches' size.
constexpr int kPins = 8;
// The lines the serial line keeps.
constexpr int kPrintedLines = 1000;
// Bytes of data memory shown, B's among them.
constexpr int kMemoryShown = 16;

// Latin-1 maps each byte to exactly one character, so no byte from the model or program is dropped
// or merged, whatever its value.
QString fromBytes(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Auto-default is turned off so the button never becomes one that Enter presses. Clicks reach the
// action through the registry; what the action runs is attached separately by does() in
// buildControls.
QPushButton* button(const char* name, ActionRegistry& actions, ActionId id, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    actions.bind(*b, id);
    return b;
}

// A fixed-width font keeps the hex bytes and bit columns lined up from one redraw to the next.
// Being selectable lets a value be copied.
QLabel* valueLabel(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAccessibleName(accessibleName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

// Decimal right-aligned in three places, then two upper-case hex digits. For example, 10 gives "
// 10 (0x0A)" and 255 gives "255 (0xFF)".
QString byteText(std::uint8_t value)
{
    return QStringLiteral("%1 (0x%2)").arg(value, 3).arg(QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper());
}

// Eight binary digits, zero-padded, highest bit first. For example, 5 gives "00000101".
QString bitsText(std::uint8_t value)
{
    return QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0'));
}

}  // namespace

BoardModelWindow::BoardModelWindow(ModelRunner& runner, ModelProgram& program, QWidget* parent)
    : QWidget(parent, Qt::Window), m_runner(runner), m_program(program)
{
    setObjectName(QStringLiteral("BoardModel"));
    setWindowTitle(QStringLiteral("Nubric %1  Board model")
                       .arg(QString::fromLatin1(kVersion.data(), static_cast<qsizetype>(kVersion.size()))));
    buildControls();
    connect(&runner, &ModelRunner::changed, this, &BoardModelWindow::redraw);
    connect(&runner, &ModelRunner::runningChanged, this, &BoardModelWindow::redraw);
    connect(&program, &ModelProgram::changed, this, &BoardModelWindow::redraw);
    // A number may come split across several sent signals. Its digits wait in m_partLine until the
    // kEndOfNumber byte arrives, and only then become one line in the queue. Nothing reaches the
    // box until the next redraw.
    connect(&runner, &ModelRunner::sent, this, [this](const QByteArray& bytes) {
        for (const char byte : bytes) {
            if (byte == static_cast<char>(BoardModel::kEndOfNumber)) {
                addPrinted(m_partLine);
                m_partLine.clear();
            } else {
                m_partLine += QLatin1Char(byte);
            }
        }
    });
    // Fills every label once at the start, before the runner or program has sent any signal.
    redraw();
}

BoardModelWindow::~BoardModelWindow() = default;

void BoardModelWindow::buildControls()
{
    // The registry has to exist before button() and does() are used below, since both reach
    // actions through it.
    m_actions = new ActionRegistry(*this, ActionWindow::BoardModel);
    // Ties a handler to the action's triggered signal. The button and anything else that triggers
    // the same action then all run the same code.
    const auto does = [this](ActionId id, auto what) {
        connect(&m_actions->action(id), &QAction::triggered, this, what);
    };

    // Whoever looks at it must know it is not the board: what it does is read from the texts.
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("ModelBanner"));
    m_banner->setWordWrap(true);
    m_banner->setText(QStringLiteral(
        "This is a model of the board, not the board: each instruction does what its text says, in simulated "
        "time. Where the text leaves something open the model makes a choice; <a href=\"choices\">what each "
        "instruction does here</a> (F1)."));
    m_banner->setTextFormat(Qt::RichText);
    m_banner->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    m_banner->setAccessibleName(QStringLiteral("About the model"));
    m_banner->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    m_banner->setMargin(6);
    // Any link in the banner opens the choices; the href is not checked.
    connect(m_banner, &QLabel::linkActivated, this, [this] { showChoices(); });
    does(ActionId::ModelChoices, [this] { showChoices(); });
    does(ActionId::ModelClose, [this] { close(); });

    QPushButton* run = button("ModelRun", *m_actions, ActionId::ModelRun, this);
    does(ActionId::ModelRun, [this] {
        // run() gives back the reason it refused, if it did. An empty optional clears any earlier
        // problem from the label.
        const std::optional<std::string> refusal = m_program.run();
        showProblem(refusal ? fromBytes(*refusal) : QString());
    });
    QPushButton* pause = button("ModelPause", *m_actions, ActionId::ModelPause, this);
    does(ActionId::ModelPause, [this] { m_runner.pause(); });
    QPushButton* step = button("ModelStep", *m_actions, ActionId::ModelStep, this);
    does(ActionId::ModelStep, [this] {
        const std::optional<std::string> refusal = m_program.step();
        showProblem(refusal ? fromBytes(*refusal) : QString());
    });
    QPushButton* reset = button("ModelReset", *m_actions, ActionId::ModelReset, this);
    does(ActionId::ModelReset, [this] {
        // The old problem is cleared before the reset, so a refusal from before the reset does not
        // stay on screen.
        showProblem({});
        m_runner.reset();
    });

    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("ModelSpeed"));
    m_speed->setAccessibleName(QStringLiteral("Speed"));
    m_speed->setToolTip(QStringLiteral("How fast the board's time goes against the clock's"));
    for (const ModelSpeed speed : kModelSpeeds)
        m_speed->addItem(fromUtf8(speedName(speed)), static_cast<int>(speed));
    // The current item is chosen before the connect below. That way the initial selection does not
    // call setSpeed back on the runner. Each item's data holds the speed as an int, which the
    // handler turns back into a ModelSpeed.
    m_speed->setCurrentIndex(m_speed->findData(static_cast<int>(m_runner.speed())));
    connect(m_speed, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_runner.setSpeed(static_cast<ModelSpeed>(m_speed->itemData(index).toInt()));
    });
    auto* speedLabel = new QLabel(QStringLiteral("&Speed"), this);
    speedLabel->setBuddy(m_speed);

    m_instructionTime = new QSpinBox(this);
    m_instructionTime->setObjectName(QStringLiteral("ModelInstructionTime"));
    m_instructionTime->setAccessibleName(QStringLiteral("Time of one instruction in microseconds"));
    m_instructionTime->setToolTip(
        QStringLiteral("What each instruction takes of the board's time, delays aside (a choice of the model)"));
    m_instructionTime->setSuffix(QStringLiteral(" \u00B5s"));
    using Micro = std::chrono::microseconds;
    // The range is set before the value, so the runner's current time is not clamped to the spin
    // box's default range. The connect comes last so this initial value is not sent back to the
    // runner.
    m_instructionTime->setRange(
        static_cast<int>(std::chrono::duration_cast<Micro>(BoardModel::kMinInstructionTime).count()),
        static_cast<int>(std::chrono::duration_cast<Micro>(BoardModel::kMaxInstructionTime).count()));
    m_instructionTime->setValue(
        static_cast<int>(std::chrono::duration_cast<Micro>(m_runner.model().instructionTime()).count()));
    connect(m_instructionTime, &QSpinBox::valueChanged, this,
            [this](int micro) { m_runner.setInstructionTime(Micro(micro)); });
    auto* timeLabel = new QLabel(QStringLiteral("&Each instruction"), this);
    timeLabel->setBuddy(m_instructionTime);

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(run), static_cast<QWidget*>(pause), static_cast<QWidget*>(step),
                       static_cast<QWidget*>(reset)})
        buttons->addWidget(w);
    buttons->addSpacing(12);
    buttons->addWidget(speedLabel);
    buttons->addWidget(m_speed);
    buttons->addSpacing(12);
    buttons->addWidget(timeLabel);
    buttons->addWidget(m_instructionTime);
    buttons->addStretch();

    // The problem label starts hidden; showProblem shows it only while it has text.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ModelStatus"));
    m_status->setAccessibleName(QStringLiteral("What the model does"));
    m_status->setWordWrap(true);
    m_edited = new QLabel(this);
    m_edited->setObjectName(QStringLiteral("ModelEdited"));
    m_edited->setAccessibleName(QStringLiteral("Program edited"));
    m_edited->setWordWrap(true);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("ModelProblem"));
    m_problem->setAccessibleName(QStringLiteral("Why the program was not sent"));
    m_problem->setWordWrap(true);
    m_problem->hide();

    // The board's outputs.
    auto* outputs = new QGroupBox(QStringLiteral("Outputs"), this);
    auto* outputLayout = new QFormLayout(outputs);
    m_leds = new PinLeds(outputs);
    m_leds->setObjectName(QStringLiteral("ModelPout"));
    outputLayout->addRow(QStringLiteral("Pout"), m_leds);
    // Each PWM bar covers 0 to 255, and "%v" shows the raw value instead of a percentage.
    for (std::size_t i = 0; i < m_pwm.size(); ++i) {
        auto* bar = new QProgressBar(outputs);
        const QString name = QStringLiteral("PWM%1").arg(i + 1);
        bar->setObjectName(QStringLiteral("ModelPwm%1").arg(i + 1));
        bar->setAccessibleName(name);
        bar->setRange(0, 255);
        bar->setFormat(QStringLiteral("%v"));
        bar->setTextVisible(true);
        bar->setValue(0);
        m_pwm[i] = bar;
        outputLayout->addRow(name, bar);
    }

    // The world outside: switches on the input pins, voltages on the analog inputs.
    auto* inputs = new QGroupBox(QStringLiteral("Inputs"), this);
    auto* inputLayout = new QFormLayout(inputs);
    auto* switchRow = new QHBoxLayout;
    // Boxes are added from pin 7 down to 0, so the row reads like the binary number with pin 0 on
    // the right. Each toggle rebuilds the whole byte from all eight boxes; for example, pins 0 and
    // 3 on gives 9.
    for (int pin = kPins - 1; pin >= 0; --pin) {
        auto* box = new QCheckBox(QString::number(pin), inputs);
        box->setObjectName(QStringLiteral("ModelPin%1").arg(pin));
        box->setAccessibleName(QStringLiteral("Input pin %1").arg(pin));
        box->setToolTip(QStringLiteral("A switch on pin %1: on reads 1 while the pin is an input").arg(pin));
        connect(box, &QCheckBox::toggled, this, [this] {
            std::uint8_t pins = 0;
            for (int p = 0; p < kPins; ++p) {
                if (m_switches[static_cast<std::size_t>(p)]->isChecked())
                    pins = static_cast<std::uint8_t>(pins | (1U << p));
            }
            m_runner.setPins(pins);
        });
        m_switches[static_cast<std::size_t>(pin)] = box;
        switchRow->addWidget(box);
    }
    switchRow->addStretch();
    inputLayout->addRow(QStringLiteral("Pins"), switchRow);
    // Each slider covers 0 to 255 and its label shows the number. The label is given the width of
    // four digits so the row does not jump as the value changes. The channel index is captured so
    // each slider sets its own analog input.
    for (std::size_t channel = 0; channel < m_analog.size(); ++channel) {
        const QString name = QStringLiteral("AD%1").arg(channel);
        auto* slider = new QSlider(Qt::Horizontal, inputs);
        slider->setObjectName(QStringLiteral("ModelAd%1").arg(channel));
        slider->setAccessibleName(name);
        slider->setRange(0, 255);
        slider->setPageStep(16);
        auto* value = new QLabel(QStringLiteral("0"), inputs);
        value->setObjectName(QStringLiteral("ModelAd%1Value").arg(channel));
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        connect(slider, &QSlider::valueChanged, this, [this, channel, value](int v) {
            value->setNum(v);
            m_runner.setAnalog(channel, static_cast<std::uint8_t>(v));
        });
        m_analog[channel] = slider;
        m_analogValues[channel] = value;
        auto* row = new QHBoxLayout;
        row->addWidget(slider, 1);
        row->addWidget(value);
        auto* label = new QLabel(name, inputs);
        label->setBuddy(slider);
        inputLayout->addRow(label, row);
    }

    // Inside the board.
    auto* inside = new QGroupBox(QStringLiteral("Inside"), this);
    auto* insideLayout = new QFormLayout(inside);
    m_registers = valueLabel("ModelRegisters", QStringLiteral("Registers"), inside);
    m_ports = valueLabel("ModelPorts", QStringLiteral("Pin settings"), inside);
    m_stack = valueLabel("ModelStack", QStringLiteral("Return stack"), inside);
    m_memory = valueLabel("ModelMemory", QStringLiteral("Data memory around B"), inside);
    m_time = valueLabel("ModelTime", QStringLiteral("Simulated time"), inside);
    insideLayout->addRow(QStringLiteral("Registers"), m_registers);
    insideLayout->addRow(QStringLiteral("Pins"), m_ports);
    insideLayout->addRow(QStringLiteral("Return stack"), m_stack);
    insideLayout->addRow(QStringLiteral("Memory at B"), m_memory);
    insideLayout->addRow(QStringLiteral("Time"), m_time);

    // The board's serial line, as the terminal box shows a board's.
    auto* line = new QGroupBox(QStringLiteral("Serial line"), this);
    auto* lineLayout = new QVBoxLayout(line);
    // The box drops its oldest lines beyond kPrintedLines. Tab moves focus on instead of being
    // typed into the read-only box.
    m_printed = new QPlainTextEdit(line);
    m_printed->setObjectName(QStringLiteral("ModelPrinted"));
    m_printed->setAccessibleName(QStringLiteral("Printed by the model"));
    m_printed->setReadOnly(true);
    m_printed->setMaximumBlockCount(kPrintedLines);
    m_printed->setTabChangesFocus(true);
    m_answer = new QLineEdit(line);
    m_answer->setObjectName(QStringLiteral("ModelAnswer"));
    m_answer->setAccessibleName(QStringLiteral("Answer to Input A"));
    m_answer->setPlaceholderText(QStringLiteral("An answer to Input A, then Enter"));
    m_answer->setToolTip(QStringLiteral("A number 0 to 255, as the number boxes take it; Enter sends it"));
    // Enter in the answer box is the only way an answer is sent.
    connect(m_answer, &QLineEdit::returnPressed, this, &BoardModelWindow::answer);
    lineLayout->addWidget(m_printed, 1);
    lineLayout->addWidget(m_answer);

    auto* grid = new QGridLayout;
    grid->addWidget(outputs, 0, 0);
    grid->addWidget(inputs, 1, 0);
    grid->addWidget(inside, 0, 1);
    grid->addWidget(line, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_banner);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    layout->addWidget(m_edited);
    layout->addWidget(m_problem);
    layout->addLayout(grid, 1);

    // Sets the order for the button row and the two settings only; the other widgets keep Qt's
    // default focus order.
    setTabOrder(run, pause);
    setTabOrder(pause, step);
    setTabOrder(step, reset);
    setTabOrder(reset, m_speed);
    setTabOrder(m_speed, m_instructionTime);
}

// The zoom is applied to the whole window, so child widgets follow unless they set a font of their
// own.
void BoardModelWindow::setZoom(int percent)
{
    setZoomedFont(*this, percent);
}

void BoardModelWindow::closeEvent(QCloseEvent* event)
{
    // Pausing comes before the base handler, so the model is already stopped when the window
    // hides.
    m_runner.pause();
    QWidget::closeEvent(event);
}

void BoardModelWindow::showChoices()
{
    // The dialog is built on the first call only. Later calls find it by object name and show it
    // again, raised and activated, so there is never more than one. It is not modal.
    auto* dialog = findChild<QDialog*>(QStringLiteral("ModelChoices"));
    if (dialog == nullptr) {
        dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("ModelChoices"));
        dialog->setWindowTitle(QStringLiteral("What each instruction does on the model"));
        auto* text = new QTextBrowser(dialog);
        text->setObjectName(QStringLiteral("ModelChoicesText"));
        text->setAccessibleName(QStringLiteral("What each instruction does on the model"));
        const std::string markdown = "Each instruction does what its text says. Where the text leaves something "
                                     "open, the model makes a choice, marked as one.\n\n"
            + instructionsMarkdown() + "\n\n## The board as a whole\n\n" + boardChoicesMarkdown();
        text->setMarkdown(QString::fromUtf8(markdown.data(), static_cast<qsizetype>(markdown.size())));
        auto* close = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        connect(close, &QDialogButtonBox::rejected, dialog, &QDialog::close);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(text);
        layout->addWidget(close);
        dialog->resize(760, 560);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void BoardModelWindow::answer()
{
    // The typed text gets a CR LF, as a terminal line would, and Terminal::answerTo turns it into
    // the bytes to send. An empty result means the answer is too long; nothing is then sent and
    // the box keeps its text.
    const QByteArray typed = m_answer->text().toLatin1() + "\r\n";
    const std::optional<std::string> answer = Terminal::answerTo(std::string_view(typed.data(), typed.size()));
    if (!answer) {
        showProblem(QStringLiteral("An answer that long is not sent."));
        return;
    }
    showProblem({});
    // The runner gets the answer ended by kEndOfNumber, the same end byte the sent handler looks
    // for in the model's output.
    m_runner.receive(*answer + static_cast<char>(BoardModel::kEndOfNumber));
    // The echo goes after any lines already queued. showPrinted() then puts them in at once rather
    // than waiting for the next redraw.
    addPrinted(QStringLiteral("> ") + fromBytes(*answer).trimmed());
    showPrinted();
    m_answer->clear();
}

// Empty text both clears and hides the label, so a blank message never takes up a row.
void BoardModelWindow::showProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

QString BoardModelWindow::problemText() const
{
    return m_problem->text();
}

QString BoardModelWindow::statusText() const
{
    return m_status->text();
}

QString BoardModelWindow::editedText() const
{
    return m_edited->text();
}

// Lines are queued here and only reach the box in showPrinted.
void BoardModelWindow::addPrinted(const QString& line)
{
    m_unshown << line;
    // A program printing in a tight loop makes thousands a frame: only the last that the box keeps matter.
    if (m_unshown.size() >= 2 * kPrintedLines)
        m_unshown.remove(0, m_unshown.size() - kPrintedLines);
}

void BoardModelWindow::showPrinted()
{
    if (m_unshown.isEmpty())
        return;
    // Only the last kPrintedLines can stay in the box anyway, so older queued lines are dropped
    // before joining.
    if (m_unshown.size() > kPrintedLines)
        m_unshown.remove(0, m_unshown.size() - kPrintedLines);
    // One append for the frame's lines: each one alone lays the box out anew.
    m_printed->appendPlainText(m_unshown.join(QLatin1Char('\n')));
    m_unshown.clear();
}

QString BoardModelWindow::printedText() const
{
    return m_printed->toPlainText();
}

void BoardModelWindow::redraw()
{
    // The count lets redraws be observed through redraws(). The queued printed lines are flushed
    // before the state is read.
    ++m_redraws;
    showPrinted();
    const BoardModel& model = m_runner.model();
    const BoardState& state = model.state();

    const bool running = m_runner.running();
    const BoardStatus status = model.status();
    // Only as they turn: each change is said to a screen reader.
    const std::pair shown(running, status == BoardStatus::Waiting);
    // m_actionsShown starts empty, so the first redraw always sets the actions. After that they
    // are set again only when running or waiting changes.
    if (shown != m_actionsShown) {
        m_actionsShown = shown;
        showActions(running, status);
    }

    // The status label is reset on every redraw from the program's own text.
    m_status->setText(fromBytes(m_program.statusText()));
    // The note shows only while the program reports it was edited since it was sent, and its row
    // hides otherwise.
    const QString edited = m_program.edited()
        ? QStringLiteral("The program was edited after it was sent: the model runs the one it got, and the "
                         "program list marks no line until the next Run.")
        : QString();
    m_edited->setText(edited);
    m_edited->setVisible(!edited.isEmpty());

    // Pout's LEDs are drawn together with the direction byte pdir.
    m_leds->show(state.pout, state.pdir);
    m_pwm[0]->setValue(state.pwm1);
    m_pwm[1]->setValue(state.pwm2);

    m_registers->setText(QStringLiteral("A = %1   B = %2\nC = %3   D = %4")
                             .arg(byteText(state.a), byteText(state.b), byteText(state.c), byteText(state.d)));
    m_ports->setText(QStringLiteral("Pdir %1   Pullup %2   Pulldown %3")
                         .arg(bitsText(state.pdir), bitsText(state.pullup), bitsText(state.pulldown)));
    QStringList stack;
    // The stack is listed from its top (depth minus one) down to 0. Each return address is turned
    // into a place text by the program. With depth 0 it reads "empty".
    for (std::size_t i = state.depth; i-- > 0;)
        stack << fromBytes(m_program.place(state.returnStack[i]));
    m_stack->setText(stack.isEmpty() ? QStringLiteral("empty") : QStringLiteral("returns to ") + stack.join(", "));

    // Four bytes before B and the rest after, so that B's byte and what [B+] reads next show;
    // two rows of eight, each led by its first address.
    const int first = (static_cast<int>(state.b) - 4 + 256) % 256;
    QStringList rows;
    for (int row = 0; row < kMemoryShown / 8; ++row) {
        QString text = QStringLiteral("%1:").arg((first + row * 8) % 256, 3);
        for (int i = 0; i < 8; ++i) {
            const int at = (first + row * 8 + i) % 256;
            const QString value = QStringLiteral("%1").arg(state.memory[static_cast<std::size_t>(at)], 2, 16,
                                                             QLatin1Char('0')).toUpper();
            // B's byte is bracketed and every other byte is padded with spaces. Each cell is four
            // characters either way, so the columns stay aligned.
            text += at == state.b ? QLatin1Char('[') + value + QLatin1Char(']') : QLatin1Char(' ') + value + ' ';
        }
        rows << text;
    }
    m_memory->setText(rows.join(QLatin1Char('\n')));
    // Screen readers get B and its byte in decimal, since the label itself shows hex. The
    // description is set only when it differs, so an unchanged value is not set again on every
    // redraw.
    const QString memorySaid = QStringLiteral("B is %1, its byte %2").arg(state.b).arg(state.memory[state.b]);
    if (m_memory->accessibleDescription() != memorySaid)
        m_memory->setAccessibleDescription(memorySaid);

    // Six decimals show the simulated time to the microsecond, next to the count of instructions
    // run.
    const double seconds = std::chrono::duration<double>(state.time).count();
    m_time->setText(QStringLiteral("%1 s   %2 instructions").arg(seconds, 0, 'f', 6).arg(state.steps));
}

// Run and Pause are opposites: Run is disabled and Pause enabled only while running. Step depends
// only on whether Input A waits for an answer, running or not. Each disabled action gets the
// reason it is disabled.
void BoardModelWindow::showActions(bool running, BoardStatus status)
{
    if (running)
        m_actions->disable(ActionId::ModelRun, QStringLiteral("The model runs"));
    else
        m_actions->enable(ActionId::ModelRun);
    if (running)
        m_actions->enable(ActionId::ModelPause);
    else
        m_actions->disable(ActionId::ModelPause, QStringLiteral("The model is not running"));
    if (status == BoardStatus::Waiting)
        m_actions->disable(ActionId::ModelStep, QStringLiteral("Input A waits for an answer"));
    else
        m_actions->enable(ActionId::ModelStep);
}

}  // namespace nubric
