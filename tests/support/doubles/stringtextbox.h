#pragma once

#include <string>
#include <string_view>

#include "session/textbox.h"

namespace nubric {

// A text box that is just a string, for tests and tools without a window.
class StringTextBox final : public TextBox {
public:
    std::string text() const override { return m_text; }
    void setText(std::string text) override { m_text = std::move(text); }
    void append(std::string_view text) override { m_text.append(text); }
    void showReason(std::string_view reason) override { m_reason = reason; }

    const std::string& reason() const { return m_reason; }

private:
    std::string m_text;
    std::string m_reason;
};

}  // namespace nubric
