#pragma once

#include <QPlainTextEdit>
#include <functional>

#include "link/textbox.h"

namespace nubric {

// The terminal box Text8 as the link sees it: single-byte text with CR LF
// line ends, whatever the widget keeps inside. The reason beside "COM ERROR"
// becomes the box's tooltip, its lines broken at blanks, goes to standard
// error as it is, and to whoever shows it where the user looks.
class TerminalBox final : public TextBox {
public:
    // How a reason is shown: its text (empty once there is none any more),
    // and whether it tells of a failure ("COM ERROR" in the box) or of good news.
    using ReasonShown = std::function<void(const QString& reason, bool failure)>;

    explicit TerminalBox(QPlainTextEdit& widget, ReasonShown shown = {});

    std::string text() const override;
    void setText(std::string text) override;
    void append(std::string_view text) override;
    void showReason(std::string_view reason) override;
    // The tooltip while no port failure is to be told.
    void setRestingTip(const QString& tip);

private:
    void keepCursorAtEnd();

    QPlainTextEdit& m_widget;
    QString m_restingTip;
    ReasonShown m_shown;
};

}  // namespace nubric
