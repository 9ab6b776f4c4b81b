#pragma once

namespace nubric::test {

// The argument that makes the window test program the window a test kills.
inline constexpr const char* kEditUntilKept = "--edit-until-kept";

// The program a killed window leaves: what editUntilKept clicks.
inline constexpr const char* kKilledProgram[] = {"0x0105  A = 5", "0x4900  End "};

// Opens the window in folder, clicks kKilledProgram, waits until the recovery
// copy is kept, says "kept" on standard output and waits to be killed.
int editUntilKept(const char* folder);

}  // namespace nubric::test
