/*
 * Makes a uniquely named folder under the system temporary directory, writes files into it byte
 * for byte, and removes the folder with all its contents when the object goes.
 */
#include "support/tempdir.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace nubric::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nubric-test-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so pattern holds the created folder's path
    // once it succeeds.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view content) const
{
    const std::filesystem::path file = m_path / name;
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
}

}  // namespace nubric::test
