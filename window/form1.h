#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "link/download.h"
#include "link/serialport.h"
#include "link/terminal.h"
#include "window/terminalbox.h"

class QLabel;

namespace nubric {

// The tool's one window. It owns the program being edited and the terminal,
// reads its boxes when a button needs them, calls the core and shows what the
// core then holds. Settings, programs and the logo are found in the working
// directory.
class Form1 final : public QWidget {
    Q_OBJECT

public:
    // The window starts the port it is given; the real one by default.
    explicit Form1(std::unique_ptr<SerialPort> port = nullptr, QWidget* parent = nullptr);
    ~Form1() override;

    const Editor& editor() const { return m_editor; }
    const Terminal& terminal() const { return *m_terminal; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const QString& name, const QString& caption);
    QLineEdit* addBox(const QString& name, const QString& text);
    void place(QWidget* widget);

    void runCommand(const Command& command);
    void newProgram();
    void deleteLine();
    void insertLine();
    void saveProgram();
    void openProgram();
    void download(char letter);
    void startTerminal();
    void tick();

    std::string boxText(Box box) const;
    std::filesystem::path programFilePath() const;
    void showProgram();
    void showSelection();
    void refreshFiles();
    void followPolling();
    void reportFileProblem(const QString& action, const std::filesystem::path& path,
                           const std::string& reason);

    Editor m_editor;
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<TerminalBox> m_terminalBox;
    std::unique_ptr<Terminal> m_terminal;
    std::unique_ptr<Download> m_download;
    std::vector<std::string> m_shownLines;  // what List1 shows, to update only changed rows

    QLabel* m_picture = nullptr;
    QListWidget* m_files = nullptr;
    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_text8 = nullptr;
    QLineEdit* m_text5 = nullptr;
    QLineEdit* m_text6 = nullptr;
    QLineEdit* m_text9 = nullptr;
    std::vector<QLineEdit*> m_boxes;  // Text1 ... Text7
    QTimer m_timer;
};

}  // namespace nubric
