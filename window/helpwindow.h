#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace nubric {

// A short help for learners, a window of its own beside the main window
// (F1): building a program with the buttons, labels and jumps, saving, Run
// and EEPROM, answering the board, the number rule and its surprises, and the
// keys, from the action table. Its texts go through tr(), so a translation
// finds them; it is plain text in headed paragraphs that a screen reader
// reads in order. Escape or Ctrl+W closes it.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The help as a person reads it, without its markup.
    QString plainText() const;
    // Draws the text at the main window's zoom, in percent.
    void setZoom(int percent);

private:
    QString helpHtml() const;
    QString keysHtml() const;

    QTextBrowser* m_text = nullptr;
};

}  // namespace nubric
