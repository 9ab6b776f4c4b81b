#pragma once

#include <QPlainTextEdit>

#include "link/textbox.h"
#include "window/diagnosisballoon.h"

namespace nubric {

// The terminal box Text8 as the link sees it: single-byte text with CR LF
// line ends, whatever the widget keeps inside. The reason beside "COM ERROR"
// is shown in a balloon above the box until the next click, becomes the box's
// tooltip, its lines broken at blanks, and goes to standard error as it is.
class TerminalBox final : public TextBox {
public:
    explicit TerminalBox(QPlainTextEdit& widget);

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
    DiagnosisBalloon* m_balloon;  // owned by the box's parent
};

}  // namespace nubric
