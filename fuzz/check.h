#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// A broken property stops the run with the condition and some context, so
// that libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition, context)                                                   \
    do {                                                                                 \
        if (!(condition))                                                                \
            ::nubric::fuzz::fail(#condition, __FILE__, __LINE__, (context));             \
    } while (false)

namespace nubric::fuzz {

// Builds the message of a broken property, only when one breaks.
using Context = std::function<std::string()>;

[[noreturn]] inline void fail(const char* condition, const char* file, int line,
                              const std::string& context)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, condition,
                 context.c_str());
    std::abort();
}

// Bytes with everything outside printable ASCII escaped, for the messages.
inline std::string shown(const std::string& bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        }
    }
    return out + "\"";
}

}  // namespace nubric::fuzz
