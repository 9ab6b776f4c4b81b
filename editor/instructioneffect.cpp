/*
 * Keeps, for every instruction effect except None, a learner's sentence on what it does and a note
 * on what was chosen where that sentence leaves the board open, in one constexpr table whose row i
 * belongs to the enumeration value i + 1. A compile-time check ties the table to the enumeration,
 * so adding, dropping or reordering an effect without its row stops the build. Notes that several
 * effects share are written once as named constants and used in each of their rows. effectTexts
 * hands out the whole table, and effectText looks up one row, answering None and values past the
 * enumeration with an empty row.
 */
#include "editor/instructioneffect.h"

#include <array>

namespace nubric {

namespace {

using E = Effect;

// Shared by the four wait rows, from microseconds to minutes.
constexpr std::string_view kSimulatedWait =
    "The wait is simulated time, on top of the instruction's own time; the wall clock plays no part.";
// Shared by Jump and JumpIfEqual; the two comparing jumps use kUnsigned, which carries the same
// warning about labels past the end.
constexpr std::string_view kJumpPastEnd =
    "A label at or past the end of the program stops the model there: what the board runs then is unknown.";
constexpr std::string_view kUnsigned =
    "A and B compare as numbers from 0 to 255, without a sign. A label at or past the end of the program stops "
    "the model when the jump is taken.";
// Shared by CountDownC and CountDownD.
constexpr std::string_view kCountDown =
    "The register is counted down before it is compared: with 3 the jump is taken twice, and 0 becomes 255, so "
    "the jump is taken 255 times. A label at or past the end of the program stops the model when the jump is taken.";
// Shared by the AND, OR and XOR rows, both those with a number and those with B.
constexpr std::string_view kBitwise = "Bit by bit.";
// Shared by the two rows that read and write the data memory through B; the size it names matches
// kDataMemorySize.
constexpr std::string_view kDataMemory =
    "The data memory holds 256 bytes, all 0 at the start; B = 255 grows to 0.";
// Shared by ReadAd0, ReadAd1 and ReadAd2.
constexpr std::string_view kAnalog =
    "Eight bits, 0 to 255, as set on the model (the window's slider, or --ad0 to --ad2 on the command line); "
    "0 unless set.";
// Shared by the four PWM rows: loading a number into each output and copying A into each.
constexpr std::string_view kPwm =
    "The model keeps the value and shows it as a share of 255; no pin changes with it.";
// Shared by the Pullup and Pulldown rows.
constexpr std::string_view kPulls =
    "Kept and shown only: the model's input pins are always driven by their switches (or --pin), so a pull "
    "resistor changes nothing they read.";

// One row per effect, in the order of the enumeration (checked below).
constexpr std::array kTexts{
    EffectText{E::LoadA, "A takes the number.", ""},
    EffectText{E::LoadB, "B takes the number.", ""},
    EffectText{E::LoadC, "C takes the number.", ""},
    EffectText{E::LoadD, "D takes the number.", ""},
    EffectText{E::LoadPout, "Pout takes the number: the levels the output pins drive.",
               "A bit of Pout shows on its pin while Pdir makes the pin an output; for an input pin it is kept."},
    EffectText{E::LoadPdir, "Pdir takes the number: which pins are outputs.",
               "A bit of 1 makes its pin an output, 0 an input; every pin is an input at the start."},
    EffectText{E::LoadPullup, "Pullup takes the number.", kPulls},
    EffectText{E::LoadPulldown, "Pulldown takes the number.", kPulls},
    EffectText{E::LoadPwm1, "PWM1 takes the number: the duty of the first PWM output.", kPwm},
    EffectText{E::LoadPwm2, "PWM2 takes the number: the duty of the second PWM output.", kPwm},
    EffectText{E::AndNumber, "A becomes A AND the number.", kBitwise},
    EffectText{E::OrNumber, "A becomes A OR the number.", kBitwise},
    EffectText{E::WaitMicroseconds, "The program waits that many microseconds.", kSimulatedWait},
    EffectText{E::WaitMilliseconds, "The program waits that many milliseconds.", kSimulatedWait},
    EffectText{E::WaitSeconds, "The program waits that many seconds.", kSimulatedWait},
    EffectText{E::WaitMinutes, "The program waits that many minutes.", kSimulatedWait},
    EffectText{E::Jump, "The program goes on at the label.", kJumpPastEnd},
    EffectText{E::Call, "The program goes on at the label; Return comes back to the instruction after the Gosub.",
               "The return stack holds 16 addresses: a 17th Gosub before a Return stops the model. A label at or "
               "past the end of the program stops it too."},
    EffectText{E::JumpIfEqual, "The program goes on at the label when A equals B, else at the next instruction.",
               kJumpPastEnd},
    EffectText{E::JumpIfGreater, "The program goes on at the label when A is greater than B, else at the next "
                                 "instruction.",
               kUnsigned},
    EffectText{E::JumpIfLess, "The program goes on at the label when A is less than B, else at the next "
                              "instruction.",
               kUnsigned},
    EffectText{E::CountDownC, "C counts down by one; the program goes on at the label while C is not 0.",
               kCountDown},
    EffectText{E::CountDownD, "D counts down by one; the program goes on at the label while D is not 0.",
               kCountDown},
    EffectText{E::Increment, "A grows by one.", "255 + 1 gives 0: A wraps at 256."},
    EffectText{E::Decrement, "A shrinks by one.", "0 - 1 gives 255: A wraps at 256."},
    EffectText{E::Add, "A becomes A plus B.", "Only the low eight bits stay: 200 + 100 gives 44."},
    EffectText{E::Subtract, "A becomes A minus B.", "Below 0 it wraps: 3 - 5 gives 254."},
    EffectText{E::Multiply, "A becomes A times B.", "Only the low byte stays: 20 * 20 = 400 gives 144."},
    EffectText{E::Divide, "A becomes A divided by B, the remainder dropped.",
               "7 / 2 gives 3. With B = 0 the model stops: what the board does then is unknown."},
    EffectText{E::AndB, "A becomes A AND B.", kBitwise},
    EffectText{E::OrB, "A becomes A OR B.", kBitwise},
    EffectText{E::XorB, "A becomes A XOR B.", kBitwise},
    EffectText{E::ShiftLeft, "A moves one bit to the left; a 0 comes in at the right.",
               "The leftmost bit is lost; nothing keeps it."},
    EffectText{E::ShiftRight, "A moves one bit to the right; a 0 comes in at the left.",
               "The rightmost bit is lost; nothing keeps it."},
    EffectText{E::Invert, "Every bit of A flips: A becomes 255 - A.",
               "Read as NOT of every bit (the line reads \"A = A NOT A\")."},
    EffectText{E::CopyAToB, "B takes A.", ""},
    EffectText{E::CopyBToA, "A takes B.", ""},
    EffectText{E::CopyAToC, "C takes A.", ""},
    EffectText{E::CopyCToA, "A takes C.", ""},
    EffectText{E::CopyAToD, "D takes A.", ""},
    EffectText{E::CopyDToA, "A takes D.", ""},
    EffectText{E::ReadMemory, "A takes the byte of the data memory at address B; then B grows by one.", kDataMemory},
    EffectText{E::WriteMemory, "The byte of the data memory at address B takes A; then B grows by one.",
               kDataMemory},
    EffectText{E::ReadAd0, "A takes the analog input AD0.", kAnalog},
    EffectText{E::ReadAd1, "A takes the analog input AD1.", kAnalog},
    EffectText{E::ReadAd2, "A takes the analog input AD2.", kAnalog},
    EffectText{E::ReadPins, "A takes the levels of the eight pins.",
               "An input pin reads as its switch is set (--pin on the command line); a pin Pdir makes an output "
               "reads as Pout drives it."},
    EffectText{E::ReadPin0, "A takes the level of pin 0: 1 or 0.", "Pin 0 is read as A = Pin reads it, alone."},
    EffectText{E::Input,
               "The program waits for an answer on the serial line (a blank, decimal digits and byte 13); A takes "
               "the number.",
               "Another byte, an answer without digits or a number above 255 stops the model. Answers that came "
               "earlier wait for Input A in order. The simulated clock stands still while the model waits; on the "
               "command line, with no answer left, the model stops."},
    EffectText{E::Print, "The board sends the decimal digits of A and byte 13 on the serial line.",
               "No blank before the digits, no leading zeros. The bytes take their time on the line, about "
               "1.146 ms each at 9600 baud with two stop bits, on top of the instruction's own time."},
    EffectText{E::CopyAToPwm1, "PWM1 takes A.", kPwm},
    EffectText{E::CopyAToPwm2, "PWM2 takes A.", kPwm},
    EffectText{E::CopyAToPout, "Pout takes A.",
               "A bit of Pout shows on its pin while Pdir makes the pin an output; for an input pin it is kept."},
    EffectText{E::Return, "The program goes back to the instruction after the last Gosub.",
               "Return with no Gosub to come back to stops the model."},
    EffectText{E::End, "The program ends.", "The model stops there and stays as it is until a download or a reset."},
    EffectText{E::Nothing, "Nothing happens but the instruction's own time.", ""},
};

// True only when each row sits at its effect's position with a non-empty text and the table has
// one row fewer than the enumeration has values, None having none; with distinct positions and
// that count, every other effect has exactly one row.
constexpr bool inEnumerationOrder()
{
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        // Row 0 must carry value 1 (LoadA), since None has no row; an empty choice is allowed, an
        // empty does is not.
        if (static_cast<std::size_t>(kTexts[i].effect) != i + 1 || kTexts[i].does.empty())
            return false;
    }
    // Nothing is 56, so kEffectCount is 57 and the table must hold 56 rows.
    return kTexts.size() + 1 == kEffectCount;
}
// Runs at compile time, so a table that no longer matches the enumeration stops the build instead
// of showing a wrong text.
static_assert(inEnumerationOrder(), "every effect but None has its text, in the order of the enumeration");

// Returned for None and for values out of range; being a namespace-scope object, it outlives every
// reference effectText hands out.
constexpr EffectText kNone{E::None, "", ""};

}  // namespace

// Row i is the text of the effect whose value is i + 1.
std::span<const EffectText> effectTexts()
{
    // The span views a namespace-scope array that lives for the whole program, so callers may keep
    // it.
    return kTexts;
}

// A reference into the table or to kNone, never to a temporary.
const EffectText& effectText(Effect effect)
{
    // The enumeration's base is uint8_t, so a cast value may reach 255, past Nothing.
    const auto index = static_cast<std::size_t>(effect);
    // Shifted by one because None has no row: LoadA (1) gives row 0, Nothing (56) gives row 55,
    // and 0 or anything above 56 gives kNone.
    return index == 0 || index > kTexts.size() ? kNone : kTexts[index - 1];
}

}  // namespace nubric
