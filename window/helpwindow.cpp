/*
 * Builds a separate top-level help window whose single text browser holds HTML. That HTML is
 * assembled once, at construction, from translated headed paragraphs and a table of the main
 * window's keys taken from the action table. Zoom changes only the font, through setZoomedFont;
 * the text itself is not rebuilt. The window's own action registry closes it on HelpClose.
 */
#include "window/helpwindow.h"

#include <QAction>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "actions/actionregistry.h"
#include "actions/actiontable.h"
#include "common/numberreading.h"
#include "common/version.h"
#include "plot/zoomedfont.h"
#include "window/colours.h"

namespace nubric {

namespace {

QString heading(const QString& text)
{
    // The text is escaped before it is wrapped, so a translation containing <, > or & shows those
    // characters rather than breaking the markup.
    return QStringLiteral("<h3>%1</h3>").arg(text.toHtmlEscaped());
}

QString paragraph(const QString& text)
{
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // The tool's light colours in every scheme, as its other windows.
    keepToolColours(*this);
    // The version comes as a byte view with its size, so it is read by length rather than up to a
    // terminating zero.
    setWindowTitle(tr("Nubric %1  Help").arg(QString::fromLatin1(kVersion.data(), static_cast<qsizetype>(kVersion.size()))));
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("HelpText"));
    m_text->setAccessibleName(tr("Help"));
    m_text->setAccessibleDescription(tr("How to build a program, send it to the board and answer it"));
    // The browser does not follow a clicked link itself, so the help page stays in place.
    m_text->setOpenLinks(false);
    m_text->setHtml(helpHtml());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    // Focusing the window passes the focus on to the browser, so the keys scroll the text at once.
    setFocusProxy(m_text);
    auto* actions = new ActionRegistry(*this, ActionWindow::Help);
    // MainWindow::openHelp keeps its pointer to this window and shows the same one again after it
    // was closed.
    connect(&actions->action(ActionId::HelpClose), &QAction::triggered, this, &QWidget::close);
    // The starting size is fixed in pixels and does not follow the zoom.
    resize(560, 600);
}

QString HelpWindow::plainText() const
{
    return m_text->toPlainText();
}

void HelpWindow::setZoom(int percent)
{
    setZoomedFont(*this, percent);
}

QString HelpWindow::helpHtml() const
{
    // The rule line is put in through %1, so the translatable sentence keeps one placeholder, and
    // paragraph escapes the rule along with the rest.
    const QString rule = QString::fromLatin1(numberRuleLine().data(), static_cast<qsizetype>(numberRuleLine().size()));
    QString html;
    html += heading(tr("Building a program"));
    html += paragraph(tr("Each button of the grid stores one instruction as a line of the program list, the middle "
                         "column. The number a button needs comes from the box at the end of its row: type the "
                         "number first, then click. Rest the mouse on a button to read what it does on the board."));
    html += paragraph(tr("Click a line to select it: the next button replaces it. Insert opens a gap before the "
                         "selected line, Delete removes it, New starts an empty program. Ctrl+Z takes any change "
                         "back, Ctrl+Y makes it again; right-click the program list for these too. Rest the mouse "
                         "on a line to read it whole, with its code word in hexadecimal and in decimal."));
    html += heading(tr("Labels and jumps"));
    html += paragraph(tr("Label L stores a label line, such as L1:, and puts its number into both label boxes. "
                         "Goto, Gosub, the If jumps, C*Goto and D*Goto go to the label whose number is in the box "
                         "at the end of their row: make the label first, or type its number. Gosub comes back at "
                         "Return. A jump to a label that no line defines goes to address 0; its line is marked "
                         "red."));
    html += heading(tr("Saving and opening"));
    html += paragraph(tr("Type a name into the file name box, under the buttons, and click Save (Ctrl+S). A click "
                         "on a name in the file list puts it into the box; a double-click, or Enter, opens it. "
                         "Before a program with unsaved changes goes, the tool asks whether to save it."));
    html += heading(tr("Run and EEPROM"));
    html += paragraph(tr("First choose the board's port: right-click the white terminal box, then Port. Run (F5) "
                         "sends the program to the board, which runs it at once. EEPROM (Ctrl+Shift+E) stores it "
                         "in the board, which keeps it when it is switched off. The box then shows what was sent."));
    html += heading(tr("Answering the board"));
    html += paragraph(tr("Click into the terminal box, or press F6, to see what the board prints: Print A shows A "
                         "there. When the program reaches Input A, the board waits for a number: type it into the "
                         "terminal box and press Enter. Ctrl+Shift+L draws the numbers the board prints, and "
                         "Ctrl+L lists them all."));
    html += heading(tr("Numbers"));
    html += paragraph(tr("Every number the board gets is one byte, %1").arg(rule));
    html += paragraph(tr("The surprises: 1000 is read as binary and gives 8, not a thousand; 0255 gives 0, because "
                         "2 and 5 are no binary digits; 300 gives 44; -1 gives 255. Write 8 for eight, and up to "
                         "three digits for any number from 0 to 255. When a number you typed is read otherwise "
                         "than it looks, the bar at the foot of the window says so."));
    html += heading(tr("Keys"));
    // The keys table is already markup, so it is appended as it is, not through paragraph.
    html += keysHtml();
    return html;
}

// Every key of the main window, from the action table, as the tooltips name them.
QString HelpWindow::keysHtml() const
{
    QString rows;
    for (const ActionRow& row : actionTable()) {
        // Only keys of the main window are listed, and actions without any key are skipped; with
        // none left, the table is empty.
        if (row.window != ActionWindow::Main || row.keys.empty())
            continue;
        // Two non-breaking spaces keep the key apart from the action's name, and both cells are
        // escaped.
        rows += QStringLiteral("<tr><td>%1&nbsp;&nbsp;</td><td>%2</td></tr>")
                    .arg(keyName(row.id).toHtmlEscaped(), accessibleNameOf(row).toHtmlEscaped());
    }
    return QStringLiteral("<table>%1</table>").arg(rows);
}

}  // namespace nubric
