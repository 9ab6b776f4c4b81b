#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "session/textbox.h"
#include "window/diagnosisballoon.h"

namespace nubric {

// The terminal box Text8 as the session sees it: single-byte text with CR LF
// line ends, whatever the widget keeps inside. It shows the terminal's text
// and tells what the user does to it. The reason beside "COM ERROR" is shown
// in a balloon above the box until the next click, becomes the box's tooltip,
// its lines broken at blanks, and goes to standard error as it is.
class TerminalBox final : public TextBox {
public:
    // Hears the whole text after each change the user makes (typing, paste, delete).
    using EditListener = std::function<void(std::string text)>;

    explicit TerminalBox(QPlainTextEdit& widget);
    ~TerminalBox() override;
    TerminalBox(const TerminalBox&) = delete;
    TerminalBox& operator=(const TerminalBox&) = delete;

    void setEditListener(EditListener listener) { m_edited = std::move(listener); }

    std::string text() const override;
    void setText(std::string text) override;
    void append(std::string_view text) override;
    void showReason(std::string_view reason) override;
    // The tooltip while no port failure is to be told.
    void setRestingTip(const QString& tip);

private:
    void keepCursorAtEnd();

    QPlainTextEdit& m_widget;
    EditListener m_edited;
    QMetaObject::Connection m_watch;
    // The box writes what it was given: no change of the user's.
    bool m_writing = false;
    QString m_restingTip;
    DiagnosisBalloon* m_balloon;  // owned by the box's parent
};

}  // namespace nubric
