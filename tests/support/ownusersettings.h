#pragma once

#include "support/tempdir.h"

namespace nubric::test {

// While it lives, the user's own settings (the window's size, the port chosen
// last) are read from and kept in a fresh folder of the test's own, never the
// user's and never another test's.
class OwnUserSettings {
public:
    OwnUserSettings();
    ~OwnUserSettings();
    OwnUserSettings(const OwnUserSettings&) = delete;
    OwnUserSettings& operator=(const OwnUserSettings&) = delete;

    // The folder the settings are kept in, as the user's settings folder (~/.config).
    const std::filesystem::path& path() const { return m_folder.path(); }

private:
    TempDir m_folder;
};

}  // namespace nubric::test
