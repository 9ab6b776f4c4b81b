#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace nubric {

// File names are bytes, and Qt reads every one of them as UTF-8: a name
// written in Latin-1, as older school file servers write them, would come
// back from Qt as another name. So bytes of a file name and the text a
// person reads or types for them meet here and nowhere else; everywhere else
// a name stays the bytes it is.

// The text shown for the bytes of a file name or path: each part of the path
// as UTF-8 where it is UTF-8, else as Latin-1.
QString shownFileName(std::string_view bytes);

// The file a name typed or chosen by a person stands for (UTF-8, as a box
// gives it, or the bytes of a command-line argument): a part of the path that
// names nothing as it is, but does in Latin-1, is taken in Latin-1, so that
// a name shown by shownFileName finds its file again. Anything else stays as
// it is, so a new file gets the name as typed.
std::string namedFile(std::string_view typed);

// Text that carries any bytes through Qt and back unchanged: UTF-8 as its
// characters, every other byte as a lone surrogate U+DC80..U+DCFF. For
// arguments on their way through Qt's parser; never to be shown.
QString carriedText(std::string_view bytes);
// The bytes carriedText was given; other text as UTF-8.
std::string carriedBytes(const QString& text);

}  // namespace nubric
