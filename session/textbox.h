#pragma once

#include <string>
#include <string_view>

namespace nubric {

// The multi-line box that shows the terminal's text (the board's digits, the
// download log, "COM ERROR") and beside it the reason for an error. Its text
// is single-byte with CR LF line ends, whatever the widget keeps internally.
class TextBox {
public:
    virtual ~TextBox() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string text) = 0;
    virtual void append(std::string_view text) = 0;
    // The reason beside "COM ERROR" or another error line; empty once a connect succeeded.
    virtual void showReason(std::string_view reason) = 0;
};

}  // namespace nubric
