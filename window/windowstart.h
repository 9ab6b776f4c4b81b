#pragma once

#include <memory>
#include <span>

#include "window/mainwindow.h"

namespace nubric {

// Makes and shows the window for what the application left of the
// program's arguments (its own options taken out, the program's name
// first). The first argument that is no option names a program file, as a
// file manager or a shell gives it: its folder becomes the working
// directory before the window reads settings and the file list from there,
// and the window then opens it as typing its name and pressing Open would.
std::unique_ptr<MainWindow> startWindow(std::span<char* const> arguments);

}  // namespace nubric
