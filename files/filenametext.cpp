/*
 * Turns the bytes of file names into text and back, one path part between slashes at a time. Shown
 * names are UTF-8 where a part decodes and Latin-1 otherwise; typed names are matched against the
 * disk so a Latin-1 name found by its shown form is opened as its bytes. carriedText and
 * carriedBytes are an exact pair: a byte that is not UTF-8 travels as one surrogate code unit and
 * comes back as itself.
 */
#include "files/filenametext.h"

#include <sys/stat.h>

#include "common/utf8sequence.h"

namespace nubric {

namespace {

constexpr char kSeparator = '/';
// A carried byte b becomes U+DC00 plus b: byte 0xE9 is U+DCE9.
constexpr char16_t kCarriedByteBase = 0xDC00;

// An empty part has nothing to reject and counts as UTF-8.
bool isUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::optional<Utf8Sequence> sequence = decodeUtf8(text);
        if (!sequence)
            return false;
        text.remove_prefix(sequence->length);
    }
    return true;
}

QString shownPart(std::string_view part)
{
    const auto size = static_cast<qsizetype>(part.size());
    // One byte that is not UTF-8 shows the whole part as Latin-1.
    return isUtf8(part) ? QString::fromUtf8(part.data(), size) : QString::fromLatin1(part.data(), size);
}

// The Latin-1 bytes of a UTF-8 part with a character from U+0080 to U+00FF
// and none beyond; nothing for any other part.
std::optional<std::string> latin1Form(std::string_view part)
{
    std::string bytes;
    bool changed = false;
    while (!part.empty()) {
        const std::optional<Utf8Sequence> sequence = decodeUtf8(part);
        if (!sequence || sequence->codePoint > 0xFF)
            return std::nullopt;
        // A part of ASCII alone has the same bytes in Latin-1 and gives nothing; "é" as C3 A9
        // decodes to U+00E9 and gives the byte E9.
        changed = changed || sequence->codePoint >= 0x80;
        bytes += static_cast<char>(sequence->codePoint);
        part.remove_prefix(sequence->length);
    }
    if (!changed)
        return std::nullopt;
    return bytes;
}

bool exists(const std::string& path)
{
    struct stat entry {};
    // lstat also finds a link whose target is missing, so such a name is taken as it is.
    return ::lstat(path.c_str(), &entry) == 0;
}

}  // namespace

QString shownFileName(std::string_view bytes)
{
    QString shown;
    // Empty parts are kept, so "/a" gives "" then "a" and every slash survives.
    for (;;) {
        const std::size_t end = bytes.find(kSeparator);
        shown += shownPart(bytes.substr(0, end));
        if (end == std::string_view::npos)
            return shown;
        shown += QChar(kSeparator);
        bytes.remove_prefix(end + 1);
    }
}

std::string namedFile(std::string_view typed)
{
    std::string path;
    for (;;) {
        const std::size_t end = typed.find(kSeparator);
        const std::string_view part = typed.substr(0, end);
        // The path so far is already in its chosen bytes, so each part is looked for where the
        // earlier ones were found.
        if (const std::optional<std::string> latin1 = latin1Form(part);
            latin1 && !exists(path + std::string(part)) && exists(path + *latin1))
            path += *latin1;
        else
            path += part;
        if (end == std::string_view::npos)
            return path;
        path += kSeparator;
        typed.remove_prefix(end + 1);
    }
}

QString carriedText(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const std::optional<Utf8Sequence> sequence = decodeUtf8(bytes);
        if (!sequence) {
            text += QChar(static_cast<char16_t>(kCarriedByteBase + static_cast<unsigned char>(bytes.front())));
            bytes.remove_prefix(1);
            continue;
        }
        const char32_t codePoint = sequence->codePoint;
        // Characters above U+FFFF need a surrogate pair in a QString.
        if (QChar::requiresSurrogates(codePoint)) {
            text += QChar(QChar::highSurrogate(codePoint));
            text += QChar(QChar::lowSurrogate(codePoint));
        } else {
            text += QChar(static_cast<char16_t>(codePoint));
        }
        bytes.remove_prefix(sequence->length);
    }
    return text;
}

std::string carriedBytes(const QString& text)
{
    std::string bytes;
    qsizetype run = 0;  // start of the characters not yet turned into bytes
    const auto flush = [&](qsizetype end) {
        const QByteArray utf8 = QStringView(text).sliced(run, end - run).toUtf8();
        bytes.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // A unit right after a high surrogate is the second half of a real pair and goes through
        // UTF-8.
        const bool pairEnd = i > 0 && text.at(i - 1).isHighSurrogate();
        if (unit < kCarriedByteBase + 0x80 || unit > kCarriedByteBase + 0xFF || pairEnd)
            continue;
        // The text before the carried unit is written first to keep the order: "a", U+DCE9, "b"
        // gives "a", E9, then "b" at the end.
        flush(i);
        bytes += static_cast<char>(unit - kCarriedByteBase);
        run = i + 1;
    }
    flush(text.size());
    return bytes;
}

}  // namespace nubric
