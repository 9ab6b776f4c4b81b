#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "model/boardmodel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSlider;
class QSpinBox;

namespace nubric {

class ActionRegistry;
class ModelProgram;
class ModelRunner;
class PinLeds;

// The board model window: a window of its own, beside the main window, that
// runs the window's program on the board model and shows the board as it
// runs: Pout's LEDs, PWM1 and PWM2, the registers, the return stack, the data
// memory around B and the simulated time; the input pins' switches and the
// analog inputs' sliders feed it; what Print A prints shows in its serial
// line, where Input A's answers are typed. It redraws at most once a frame,
// as the runner announces, however fast the model runs.
class BoardModelWindow final : public QWidget {
    Q_OBJECT

public:
    // Shows and drives them; both must outlive the window, parent only owns it.
    BoardModelWindow(ModelRunner& runner, ModelProgram& program, QWidget* parent = nullptr);
    ~BoardModelWindow() override;

    ActionRegistry& actions() { return *m_actions; }
    // Its font at the main window's zoom, in percent.
    void setZoom(int percent);
    // The line under the buttons: what the model does now.
    QString statusText() const;
    // The note that the program was edited since it was sent; empty while it is the model's.
    QString editedText() const;
    // Every number the model printed, one a line.
    QString printedText() const;
    // How many times the panel was redrawn.
    int redraws() const { return m_redraws; }

    // Run and Step's words when the program cannot be sent, as shown.
    QString problemText() const;

protected:
    // Closed, the model pauses: nobody watches what it does.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showChoices();
    void answer();
    // Lines printed wait for the next redraw, and go into the box together.
    void addPrinted(const QString& line);
    void showPrinted();
    void redraw();
    // Run, Pause and Step usable or not, and why.
    void showActions(bool running, BoardStatus status);
    void showProblem(const QString& text);

    ModelRunner& m_runner;
    ModelProgram& m_program;
    ActionRegistry* m_actions = nullptr;

    QLabel* m_banner = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_edited = nullptr;
    QLabel* m_problem = nullptr;
    QComboBox* m_speed = nullptr;
    QSpinBox* m_instructionTime = nullptr;
    PinLeds* m_leds = nullptr;
    std::array<QProgressBar*, 2> m_pwm{};
    std::array<QCheckBox*, 8> m_switches{};
    std::array<QSlider*, 3> m_analog{};
    std::array<QLabel*, 3> m_analogValues{};
    QLabel* m_registers = nullptr;
    QLabel* m_ports = nullptr;
    QLabel* m_stack = nullptr;
    QLabel* m_memory = nullptr;
    QLabel* m_time = nullptr;
    QPlainTextEdit* m_printed = nullptr;
    QLineEdit* m_answer = nullptr;
    QString m_partLine;  // digits printed whose end has not come
    QStringList m_unshown;  // lines printed since the last redraw
    int m_redraws = 0;
    // Whether it ran and waited for an answer when the actions were last shown.
    std::optional<std::pair<bool, bool>> m_actionsShown;
};

}  // namespace nubric
