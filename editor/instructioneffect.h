#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace nubric {

// What an instruction does on the board, as the board model carries it out.
// Every instruction row of the command table names one, and each is named by
// exactly one row, so an opcode cannot be encoded without its effect being
// modelled: the model's dispatch covers every value (the compiler says when
// one is missing).
enum class Effect : std::uint8_t {
    None,  // no instruction: the label and remark commands, and opcodes the table does not know
    LoadA, LoadB, LoadC, LoadD,
    LoadPout, LoadPdir, LoadPullup, LoadPulldown,
    LoadPwm1, LoadPwm2, AndNumber, OrNumber,
    WaitMicroseconds, WaitMilliseconds, WaitSeconds, WaitMinutes,
    Jump, Call, JumpIfEqual, JumpIfGreater, JumpIfLess, CountDownC, CountDownD,
    Increment, Decrement, Add, Subtract, Multiply, Divide,
    AndB, OrB, XorB, ShiftLeft, ShiftRight, Invert,
    CopyAToB, CopyBToA, CopyAToC, CopyCToA, CopyAToD, CopyDToA,
    ReadMemory, WriteMemory, ReadAd0, ReadAd1, ReadAd2, ReadPins, ReadPin0,
    Input, Print, CopyAToPwm1, CopyAToPwm2, CopyAToPout,
    Return, End, Nothing,
};

inline constexpr std::size_t kEffectCount = static_cast<std::size_t>(Effect::Nothing) + 1;

// Addresses Gosub keeps for Return; one more Gosub before a Return stops the model.
inline constexpr std::size_t kReturnStackDepth = 16;
// Bytes of the data memory that A = [B+] and [B+] = A reach through B.
inline constexpr std::size_t kDataMemorySize = 256;

// What an instruction does, in a learner's words, and what was chosen where
// its text leaves the board's behaviour open. Single-byte texts, like the
// table's ("\xB5" is the micro sign).
struct EffectText {
    Effect effect;
    std::string_view does;
    std::string_view choice;  // empty where the text leaves nothing open
};

// The text of every effect but None, in the order of the enumeration.
std::span<const EffectText> effectTexts();
// The text of one effect; None has empty texts.
const EffectText& effectText(Effect effect);

}  // namespace nubric
