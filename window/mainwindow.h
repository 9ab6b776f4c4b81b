#pragma once

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/pointhistory.h"
#include "editor/editor.h"
#include "link/download.h"
#include "link/portfacts.h"
#include "link/serialport.h"
#include "link/terminal.h"
#include "window/terminalbox.h"

class QLabel;

namespace nubric {
class PlotWindow;
class ProgramListModel;
}

namespace nubric {

// The tool's one window (object name "Form1"). It owns the program being
// edited and the terminal; on every button it copies its boxes in, calls the
// core and shows what the core then holds. Settings, programs and the logo
// are found in the working directory.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // The window starts the port it is given and explains port failures
    // from the facts it is given; the real ones by default.
    explicit MainWindow(std::unique_ptr<SerialPort> port = nullptr, std::unique_ptr<PortFacts> facts = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    const Editor& editor() const { return m_editor; }
    const Terminal& terminal() const { return *m_terminal; }
    // Every number the board printed since the terminal first started, as far as kept.
    const PointHistory& points() const { return m_points; }
    // The plot window once it was opened, else null.
    PlotWindow* plotWindow() const { return m_plot; }

    // Opens the plot window, or brings it to the front.
    void openPlot();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(std::string_view name, const QString& caption);
    QLineEdit* addBox(std::string_view name, const QString& text);
    void place(QWidget* widget);

    void clickCommand(const Command& command);
    void newProgram();
    void deleteLine();
    void insertLine();
    void saveProgram();
    void openProgram();
    void download(Destination destination);
    void startTerminal();
    void tick();
    void showTerminalMenu(const QPoint& at);
    void choosePort(const std::string& item);
    void typeOtherPort();
    void reportPortProblem(const QString& text);

    BoxTexts boxTexts() const;
    void showBoxes(const BoxTexts& boxes);
    std::filesystem::path programFilePath() const;
    void showProgram();
    void showSelection();
    void refreshFiles();
    void followPolling();
    void reportFileProblem(const QString& action, const std::filesystem::path& path,
                           const std::string& reason);

    Editor m_editor;
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<PortFacts> m_facts;
    std::unique_ptr<TerminalBox> m_terminalBox;
    std::unique_ptr<Terminal> m_terminal;
    std::unique_ptr<Download> m_download;
    PointHistory m_points;
    PlotWindow* m_plot = nullptr;  // a window of its own, owned as a child

    QLabel* m_logo = nullptr;
    QListWidget* m_files = nullptr;
    QListView* m_program = nullptr;
    ProgramListModel* m_programModel = nullptr;
    QPlainTextEdit* m_terminalWidget = nullptr;
    QLineEdit* m_fileName = nullptr;
    std::map<Box, QLineEdit*> m_boxes;
    QTimer m_timer;
};

}  // namespace nubric
