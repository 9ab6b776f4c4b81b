#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nubric {

// The number and text boxes the command buttons read, by the row of buttons
// each one serves.
enum class Box {
    None,         // fixed instructions read no box
    Registers,    // constants of "A = " to "D = "
    Ports,        // values of Pout, Pdir, Pullup and Pulldown
    PwmAndLogic,  // values of PWM1, PWM2, And and OR
    Delays,       // delay amounts
    Labels,       // label number of Goto, Gosub and If A=B; Label L counts on from it
    Branches,     // label number of the other conditional jumps
    Remark,       // the remark text
};

// What the user has typed into the boxes, starting from the texts they show
// at start-up. Texts are single-byte, as the boxes hold them.
class BoxTexts {
public:
    static constexpr std::size_t kCount = 7;

    // Every box at its start text.
    BoxTexts();

    static std::string_view startText(Box box);

    // Box::None reads as empty.
    const std::string& operator[](Box box) const;
    // Box::None is ignored.
    void set(Box box, std::string text);

    bool operator==(const BoxTexts&) const = default;

private:
    std::array<std::string, kCount> m_texts;
};

}  // namespace nubric
