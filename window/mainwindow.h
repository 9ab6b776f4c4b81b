#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/fileerror.h"
#include "port/portfacts.h"
#include "port/portmaker.h"
#include "port/portsettings.h"
#include "window/numberboxes.h"
#include "window/zoom.h"

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;

namespace nubric {
class ActionRegistry;
class BoardLogWindow;
class BoardModelWindow;
class Breakpoints;
class ModelProgram;
class ModelRunner;
class BoardSession;
class DeferredStartUp;
class HelpWindow;
class Editor;
class NoticeBar;
class PlotWindow;
class PointHistory;
class ProgramDocument;
class ProgramListModel;
class ReturnPressesButton;
class Terminal;
class TerminalBox;
enum class Destination : char;
enum class Replacing;
struct Command;
struct Control;
}

namespace nubric {

// The tool's one window (object name "Form1"), its controls built from the
// control table. It owns the program document
// it shows and the board session (port, terminal, sends, points); on every
// button it copies its boxes in and calls the document or the session; the
// program list and the modified mark follow the document's signals. Settings, programs and the logo
// are found in the working directory. While the program has unsaved changes
// the caption carries the modified mark, a recovery copy keeps it, and
// closing, New and Open ask whether to save it first.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // The window's session makes the terminal's port and each send's with
    // the maker it is given, and explains port failures from the facts it is
    // given; the system's by default.
    explicit MainWindow(PortMaker ports = nullptr, std::unique_ptr<PortFacts> facts = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    const Editor& editor() const;
    const ProgramDocument& document() const { return *m_document; }
    const Terminal& terminal() const;
    // The link to the board: port, terminal, sends and points.
    BoardSession& session() { return *m_session; }
    // Every number the board printed since the terminal first started, as far as kept.
    const PointHistory& points() const;
    // The plot window once it was opened, else null.
    PlotWindow* plotWindow() const { return m_plot; }
    // The board log window once it was opened, else null.
    BoardLogWindow* boardLogWindow() const { return m_boardLog; }
    // The help window once it was opened (F1), else null.
    HelpWindow* helpWindow() const { return m_help; }
    // How large the window is drawn (Ctrl++, Ctrl+-, Ctrl+0 and the terminal box's menu).
    Zoom& zoom() { return *m_zoom; }

    // The bar at the window's foot for what the user should know now: a
    // number read otherwise than it looks, a label not made, jumps to labels
    // no line defines before a send.
    NoticeBar& notice() { return *m_notice; }

    // Opens the plot window, or brings it to the front.
    void openPlot();
    // Opens the board log window, or brings it to the front.
    void openBoardLog();
    // Opens the board model window, or brings it to the front. Nothing of
    // the model is made before it is first opened.
    void openBoardModel();
    // The board model window once it was opened, else null.
    BoardModelWindow* boardModelWindow() const { return m_modelWindow; }
    // The model the board model window runs, once it was opened.
    ModelRunner* modelRunner() const { return m_modelRunner; }
    // The lines the board model pauses before, made when first needed.
    Breakpoints& breakpoints();
    // Puts the name into the file name box and opens it, as typing it and
    // pressing Open does, with the same message when it cannot be opened.
    void openProgramNamed(const QString& name);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Lays the controls out anew: a larger window gives the lists and the terminal more room.
    void resizeEvent(QResizeEvent* event) override;
    // With unsaved changes, asks Save / Discard / Cancel first (as New and Open do).
    void closeEvent(QCloseEvent* event) override;

private:
    // Builds the control of a row of the table, names, describes and places it.
    QWidget* addControl(const Control& control);
    QWidget* makeWidget(const Control& control);
    // Sets up what the control's kind needs and connects it to what it does.
    void connectControl(const Control& control, QWidget* widget);
    // What each action does: its buttons, keys and menu entries alike.
    void connectActions();
    // Run or EEPROM.
    void send(Destination destination);
    // Run and EEPROM wait while a program goes out, and say so.
    void showSending();
    // The caption naming the port in use, with the place of the modified
    // mark; the same again changes nothing.
    void showCaption(const PortResult<PortSetting>& inUse);
    // The caption names the port the settings file names now: a click uses that one.
    void followSettings();
    // Places every control, and the notice, for the window's size and the notice's room.
    void placeControls();
    // What went wrong with the port, or that the board is back, in the notice
    // bar until it is closed or the port opens; an empty reason takes it away.
    void showPortReason(const QString& reason, bool failure);
    // Before a send: the jumps to labels no line defines, by their lines.
    void warnOfUndefinedLabels();
    // Draws the window, and the plot and board log, at the zoom now, the
    // window's size scaled from the zoom it had.
    void applyZoom(int before);
    // The logo drawn for its box at the zoom now.
    void showLogo();
    // The tool's colours in this window and its own windows, again after a change of scheme.
    void keepColours();

    void clickCommand(const Command& command);
    void newProgram();
    void undo();
    void redo();
    // False, having said why, when the program was not saved.
    bool saveProgram();
    bool saveToOwnFile();
    void openProgram();
    // The name current in the file list, opened as Open opens it.
    void openChosenFile();
    // The file list highlights the program's own file, when it lists it.
    void showOwnFile();
    // Undo and Redo greyed while there is nothing to undo or redo.
    void showHistory();
    void openHelp();
    // With unsaved changes, before the program goes: asks Save, Discard or
    // Cancel, and does it; false when the program must stay.
    bool keepUnsavedChanges(Replacing occasion);
    void askForFileName(const QString& action);

    void startTerminal();
    void connectByKey();
    void showTerminalMenu(const QPoint& at);
    void showProgramMenu(const QPoint& at);
    // Sets or clears the selected line's breakpoint, or says why none can go there.
    void toggleBreakpoint();
    void choosePort(const std::string& item);
    void typeOtherPort();
    void reportPortProblem(const QString& text);

    BoxTexts boxTexts() const;
    void showBoxes(const BoxTexts& boxes);
    // The file name box text, UTF-8, as typed.
    std::string fileNameText() const;
    // The view's selection as the document's.
    void showSelection();
    // Lists the folder's programs anew, keeping the one chosen.
    void refreshFiles();
    void reportFileProblem(const QString& action, const std::filesystem::path& path, const FileError& error);

    ProgramDocument* m_document;  // a child, before every widget that shows it
    ActionRegistry* m_actions = nullptr;  // a child
    std::unique_ptr<TerminalBox> m_terminalBox;
    BoardSession* m_session = nullptr;  // a child, gone before the box it writes to
    PlotWindow* m_plot = nullptr;  // a window of its own, owned as a child
    BoardLogWindow* m_boardLog = nullptr;  // the same
    HelpWindow* m_help = nullptr;  // the same
    BoardModelWindow* m_modelWindow = nullptr;  // the same
    // The board model, made when its window is first opened; children.
    Breakpoints* m_breakpoints = nullptr;
    ModelRunner* m_modelRunner = nullptr;
    ModelProgram* m_modelProgram = nullptr;

    QLabel* m_logo = nullptr;
    QListWidget* m_files = nullptr;
    QListView* m_program = nullptr;
    ProgramListModel* m_programModel = nullptr;
    QPlainTextEdit* m_terminalWidget = nullptr;
    QLineEdit* m_fileName = nullptr;
    NumberBoxes m_boxes;
    // Each control with its row of the table, in table order: a resize
    // places them anew from their rows.
    std::vector<std::pair<const Control*, QWidget*>> m_placed;
    QString m_caption;
    QString m_portNotice;  // the text of the notice the port's reason shows, if any
    std::string m_captionPort;  // the caption's text for the port in use
    NoticeBar* m_notice = nullptr;
    Zoom* m_zoom = nullptr;  // a child
    // The room the user gave the window beyond its smallest, at 100 %, and
    // the size the last change of zoom gave it: while it stays so, the room
    // is the one kept, not one measured again with the rounding of a zoom.
    QSizeF m_designRoom;
    QSize m_zoomedSize;
    ReturnPressesButton* m_returnPresses = nullptr;

    // After the caption it shows in its questions, so gone before it.
    std::unique_ptr<DeferredStartUp> m_startUp;
};

}  // namespace nubric
