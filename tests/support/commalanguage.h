#pragma once

#include <clocale>
#include <filesystem>
#include <locale>
#include <string>

#include "support/tempdir.h"

namespace nubric::test {

// German numbers, with their decimal comma, while it lives: for C++ streams,
// for Qt, and for the C library where the language is installed or can be
// made with localedef. Everything as before once it goes.
class CommaLanguage {
public:
    CommaLanguage();
    ~CommaLanguage();
    CommaLanguage(const CommaLanguage&) = delete;
    CommaLanguage& operator=(const CommaLanguage&) = delete;

    // Whether the C library writes a decimal comma too (printf("%.1f") gives "0,5").
    bool inCLibrary() const { return !m_name.empty(); }
    // For a program the test starts: the value of LC_ALL, and of LOCPATH
    // (empty when the language is installed); both empty when there is none.
    const std::string& name() const { return m_name; }
    const std::string& localePath() const { return m_localePath; }

private:
    TempDir m_folder;
    std::string m_name;
    std::string m_localePath;
    std::locale m_oldGlobal;
};

}  // namespace nubric::test
