#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace nubric::fuzz {

// A settings file naming a port the recording port accepts, in a folder of its
// own that goes when the run ends.
inline const std::filesystem::path& settingsFile()
{
    static const std::filesystem::path path = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "nubric-fuzz-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr)
            std::abort();
        static std::string removeAtExit;
        removeAtExit = folder;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        const std::filesystem::path file = std::filesystem::path(folder) / "Nubric.ini";
        std::ofstream(file) << "1\r\n";
        return file;
    }();
    return path;
}

// The fuzz input read front to back; past its end every byte reads 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    std::size_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // A run of raw bytes whose length (below maxLength) the input chooses.
    std::string bytes(std::size_t maxLength)
    {
        const std::size_t length = byte() % maxLength;
        std::string t;
        for (std::size_t i = 0; i < length && !empty(); ++i)
            t += static_cast<char>(m_data[m_pos++]);
        return t;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

}  // namespace nubric::fuzz
