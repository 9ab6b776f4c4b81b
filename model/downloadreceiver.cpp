/*
 * Parses a download stream one byte at a time with a small phase machine. begin clears everything
 * and expects a blank. take then accepts decimal digits, and a blank after digits closes the
 * number through finishNumber; the first number is the count, the later ones are code words. quiet
 * closes a number still under way when the line falls silent, and only that can complete a
 * download with code words counted. Any unexpected byte goes through fail, which builds the
 * message from receivedByteText and where and turns the phase Off.
 */
#include "model/downloadreceiver.h"

#include "common/hextext.h"

namespace nubric {

namespace {

constexpr std::uint8_t kBlank = ' ';

bool isDigit(std::uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

}  // namespace

std::string receivedByteText(std::uint8_t byte)
{
    if (byte == kBlank)
        return "a blank";
    if (byte > kBlank && byte < 0x7F)
        return std::string("\"") + static_cast<char>(byte) + "\"";
    // Control bytes 1 to 31 print in decimal, so 13 gives "byte 13"; zero, 0x7F and everything
    // from 0x80 up print as two hex digits.
    if (byte < 100 && byte != 0)
        return "byte " + std::to_string(byte);
    return "byte 0x" + hexText(byte, 2);
}

// Every field but the destination is cleared, so a letter that arrives in the middle of another
// download starts over from nothing.
void DownloadReceiver::begin(Destination destination)
{
    m_phase = Phase::Blank;
    m_destination = destination;
    m_count.reset();
    m_words.clear();
    m_value = 0;
    m_digits = 0;
    m_failure.clear();
}

DownloadReceiver::Progress DownloadReceiver::take(std::uint8_t byte)
{
    switch (m_phase) {
    case Phase::Off:
        return Progress::Complete;
    case Phase::Blank:
        // One blank only: a second blank in a row reaches the Digits phase with no digits yet and
        // fails there as a non-digit.
        if (byte != kBlank)
            return fail(receivedByteText(byte) + " where a blank belongs");
        m_phase = Phase::Digits;
        return Progress::Receiving;
    case Phase::Digits:
        break;
    }
    if (isDigit(byte)) {
        // The limits are checked after each digit, so m_value never grows more than one digit past
        // them. A count of 257 fails on its third digit and a code word of 65536 on its fifth.
        // Leading zeros, as in 0042, are accepted and read as 42.
        m_value = m_value * 10 + static_cast<std::uint32_t>(byte - '0');
        ++m_digits;
        if (!m_count && m_value > kMaxCount)
            return fail("a count above the " + std::to_string(kMaxCount) + " instructions the board holds");
        if (m_count && m_value > kMaxCodeWord)
            return fail("a code word above " + std::to_string(kMaxCodeWord));
        return Progress::Receiving;
    }
    if (byte == kBlank && m_digits > 0)
        return finishNumber(true);
    return fail(receivedByteText(byte) + " where a digit belongs");
}

DownloadReceiver::Progress DownloadReceiver::quiet()
{
    // A number is finished only when digits have come; quiet in the Blank phase, or right after a
    // blank, leaves the download Receiving.
    if (m_phase == Phase::Digits && m_digits > 0) {
        const Progress progress = finishNumber(false);
        // With more code words counted, the next byte must be the separating blank. In take, by
        // contrast, the blank that ended a number is already consumed.
        if (progress == Progress::Receiving)
            m_phase = Phase::Blank;
        return progress;
    }
    return m_phase == Phase::Off ? Progress::Complete : Progress::Receiving;
}

DownloadReceiver::Progress DownloadReceiver::finishNumber(bool endedByBlank)
{
    const std::uint32_t value = m_value;
    m_value = 0;
    m_digits = 0;
    // The first number is the count. The later ones are code words, which take has already held to
    // 16 bits.
    if (!m_count)
        m_count = value;
    else
        m_words.push_back(static_cast<std::uint16_t>(value));
    // With a count of 2, the first word returns Receiving and the second ends the download. A
    // count of 0 ends at its own close: quiet completes with no words, while a blank after it
    // fails.
    if (m_words.size() < *m_count)
        return Progress::Receiving;
    // The last number ends with the stream: a blank after it opens one more than counted.
    if (endedByBlank)
        return fail("a blank after the last of " + std::to_string(*m_count) + " code words counted");
    m_phase = Phase::Off;
    return Progress::Complete;
}

DownloadReceiver::Progress DownloadReceiver::fail(std::string what)
{
    m_failure = "the download got " + what + ", " + where();
    m_phase = Phase::Off;
    return Progress::Failed;
}

std::string DownloadReceiver::where() const
{
    // The destination's enumerator value is taken as the character of its command letter.
    const std::string letter(1, static_cast<char>(m_destination));
    if (!m_count)
        return "before the count, after \"" + letter + "\"";
    return "after " + std::to_string(m_words.size()) + " of " + std::to_string(*m_count) + " code words";
}

}  // namespace nubric
