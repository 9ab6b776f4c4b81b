#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "session/textbox.h"

namespace nubric {

// The terminal box Text8 as the session sees it: single-byte text with CR LF
// line ends, whatever the widget keeps inside. It shows the terminal's text
// and tells what the user does to it. The reason beside "COM ERROR" becomes
// the box's tooltip, its lines broken at blanks, goes to standard error as it
// is, and to whoever shows it where the user looks.
class TerminalBox final : public TextBox {
public:
    // Hears the whole text after each change the user makes (typing, paste, delete).
    using EditListener = std::function<void(std::string text)>;
    // How a reason is shown: its text (empty once there is none any more),
    // and whether it tells of a failure ("COM ERROR" in the box) or of good news.
    using ReasonShown = std::function<void(const QString& reason, bool failure)>;

    explicit TerminalBox(QPlainTextEdit& widget, ReasonShown shown = {});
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
    ReasonShown m_shown;
};

}  // namespace nubric
