/*
 * Switches number formatting to a decimal comma in three places and puts each back in the
 * destructor. The constructor installs a global C++ locale (the classic one with a comma/dot
 * numpunct), sets Qt's default to German, then tries installed German UTF-8 locales for the C
 * library; failing those, it builds one with localedef in the temporary folder and points LOCPATH
 * at it.
 */
#include "support/commalanguage.h"

#include <cstdlib>

#include <QLocale>

namespace nubric::test {

namespace {

// A decimal comma and a thousands dot, as in German.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups integer digits in threes, so a stream using this locale writes 1234567 as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

CommaLanguage::CommaLanguage()
    : m_oldGlobal(std::locale::global(std::locale(std::locale::classic(), new CommaNumbers)))
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            m_name = name;
            return;
        }
    const std::string made = (m_folder.path() / "de_DE.UTF-8").string();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    // A nonzero status (no localedef, or it failed) leaves m_name empty, so only C++ streams and
    // Qt get the comma.
    if (std::system(command.c_str()) != 0)
        return;
    ::setenv("LOCPATH", m_folder.path().c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
        m_name = "de_DE.UTF-8";
        m_localePath = m_folder.path().string();
    }
}

CommaLanguage::~CommaLanguage()
{
    std::setlocale(LC_ALL, "C");
    if (!m_localePath.empty())
        ::unsetenv("LOCPATH");
    QLocale::setDefault(QLocale::c());
    std::locale::global(m_oldGlobal);
}

}  // namespace nubric::test
