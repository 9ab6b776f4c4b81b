/*
 * Implements the list subcommand: it reads the program and writes its listing as aligned columns
 * or as a JSON array. It then checks the program as run would before sending, and ends with 3 when
 * it could not be sent. programListing supplies each line's number, address, code word, text and
 * notes, and both writers read the same vector, so the text and JSON outputs stay in step.
 */
#include "cli/listcommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "board/downloadplan.h"
#include "board/unsendable.h"
#include "cli/console.h"
#include "cli/jsontext.h"
#include "cli/programinput.h"
#include "cli/stopsignals.h"
#include "editor/programline.h"

namespace nubric {

namespace {

// Right-aligns text in width columns; longer text comes back whole, pushing the row out rather
// than being cut. For example, padded("12", 4) gives "  12" and padded("12345", 4) gives "12345".
std::string padded(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string listingText(const std::vector<ListedLine>& listing)
{
    std::string text = "line  address    code  decimal  text\n";
    for (const ListedLine& line : listing) {
        text += padded(std::to_string(line.number), 4) + "  ";
        // A line without an address or code word still gets those columns filled with spaces,
        // which keeps the text column aligned.
        text += padded(line.address ? std::to_string(*line.address) : std::string(), 7) + "  ";
        text += padded(line.code ? codeWordText(static_cast<unsigned>(*line.code)) : std::string(), 6) + "  ";
        text += padded(line.code ? std::to_string(*line.code) : std::string(), 7) + "  ";
        text += shownLine(line.text);
        for (const ListingNote& note : line.notes)
            text += "  ! " + shownLine(note.text);
        text += "\n";
    }
    return text;
}

QByteArray listingJson(const std::vector<ListedLine>& listing)
{
    QJsonArray lines;
    for (const ListedLine& line : listing) {
        QJsonArray flags;
        for (const ListingNote& note : line.notes)
            flags.append(QJsonObject{{"flag", jsonText(flagName(note.flag))},
                                     {"text", jsonText(shownLine(note.text))}});
        const QJsonValue none(QJsonValue::Null);
        lines.append(QJsonObject{
            {"line", static_cast<qint64>(line.number)},
            {"kind", jsonText(kindName(line.kind))},
            {"address", line.address ? QJsonValue(static_cast<qint64>(*line.address)) : none},
            {"code", line.code ? QJsonValue(*line.code) : none},
            {"hex", line.code ? jsonText(codeWordText(static_cast<unsigned>(*line.code))) : none},
            {"text", jsonText(shownLine(line.text))},
            {"flags", flags},
        });
    }
    return QJsonDocument(lines).toJson(QJsonDocument::Indented);
}

ExitCode listCommand(const std::string& file, bool json)
{
    // The lambda confines StopSignals to the reading: it is destroyed when the lambda returns,
    // before the listing is built.
    CommandResult<Editor> editor = [&] {
        // While the program is read, which may wait for standard input; the
        // listing afterwards takes no time worth stopping.
        StopSignals stop;
        return openProgram(file, &stop);
    }();
    if (!editor) {
        writeError(editor.error().detail);
        return editor.error().kind;
    }
    // The listing is written before the send check, so an unsendable program is still shown in
    // full and the refusal follows on standard error.
    const std::vector<ListedLine> listing = programListing(editor.value());
    if (json) {
        writeJson(listingJson(listing));
    } else {
        writeOut(listingText(listing));
    }
    // The same refusal run and eeprom would make.
    const DownloadPlan plan = planDownload(Destination::Run, editor.value());
    if (const std::optional<Unsendable> refused = unsendable(editor.value(), plan)) {
        writeError(programName(file) + ": " + refused->reason + ": the program cannot be sent as it stands");
        return ExitCode::CannotSend;
    }
    return ExitCode::Success;
}

}  // namespace nubric
