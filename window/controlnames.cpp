#include "window/controlnames.h"

#include <array>
#include <stdexcept>

namespace nubric {

namespace {

struct ButtonName {
    Op op;
    std::string_view name;
};

constexpr ButtonName kButtonNames[] = {
    {Op::SetA, "Command1"},
    {Op::SetB, "Command2"},
    {Op::SetC, "Command3"},
    {Op::SetD, "Command4"},
    {Op::SetPout, "Command5"},
    {Op::SetPdir, "Command6"},
    {Op::SetPullup, "Command7"},
    {Op::SetPulldown, "Command8"},
    {Op::SetPwm1, "Command31"},
    {Op::SetPwm2, "Command30"},
    {Op::AndValue, "Command29"},
    {Op::OrValue, "Command28"},
    {Op::DelayMicroseconds, "Command11"},
    {Op::DelayMilliseconds, "Command12"},
    {Op::DelaySeconds, "Command13"},
    {Op::DelayMinutes, "Command14"},
    {Op::Goto, "Command17"},
    {Op::Gosub, "Command16"},
    {Op::IfEqualGoto, "Command15"},
    {Op::IfGreaterGoto, "Command23"},
    {Op::IfLessGoto, "Command22"},
    {Op::CGoto, "Command21"},
    {Op::DGoto, "Command20"},
    {Op::Increment, "Command27"},
    {Op::Decrement, "Command26"},
    {Op::Add, "Command25"},
    {Op::Subtract, "Command24"},
    {Op::Multiply, "Command32"},
    {Op::Divide, "Command33"},
    {Op::And, "Command34"},
    {Op::Or, "Command35"},
    {Op::Xor, "Command36"},
    {Op::ShiftLeft, "Command19"},
    {Op::ShiftRight, "Command38"},
    {Op::Not, "Command39"},
    {Op::BFromA, "Command40"},
    {Op::AFromB, "Command41"},
    {Op::CFromA, "Command37"},
    {Op::AFromC, "Command43"},
    {Op::DFromA, "Command44"},
    {Op::AFromD, "Command45"},
    {Op::AFromMemory, "Command46"},
    {Op::MemoryFromA, "Command42"},
    {Op::AFromAd0, "Command48"},
    {Op::AFromAd1, "Command49"},
    {Op::AFromAd2, "Command50"},
    {Op::AFromPin, "Command51"},
    {Op::AFromPin0, "Command47"},
    {Op::Input, "Command58"},
    {Op::Print, "Command57"},
    {Op::Pwm1FromA, "Command56"},
    {Op::Pwm2FromA, "Command52"},
    {Op::PoutFromA, "Command59"},
    {Op::Return, "Command53"},
    {Op::End, "Command54"},
    {Op::Nop, "Command64"},
    {Op::Label, "Command18"},
    {Op::Remark, "Command55"},
};

}  // namespace

std::string_view buttonName(Op op)
{
    for (const ButtonName& button : kButtonNames) {
        if (button.op == op)
            return button.name;
    }
    throw std::logic_error("buttonName: no button for an op");
}

std::string_view boxName(Box box)
{
    static constexpr std::array<std::string_view, 8> kNames{
        "", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"};
    return kNames[static_cast<std::size_t>(box)];
}

}  // namespace nubric
