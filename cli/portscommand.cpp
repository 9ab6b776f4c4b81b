/*
 * Writes the serial ports for "nubric ports" in one of three forms: a table in aligned columns, a
 * JSON array, or bare device names. portsCommand takes the ports from the lister, reorders them
 * with likelyBoardsFirst and hands them to the formatter the form picks, whose text goes to
 * standard output. It ends with success in every form, even when no port is found.
 */
#include "cli/portscommand.h"

#include <algorithm>
#include <array>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/console.h"
#include "cli/jsontext.h"

namespace nubric {

namespace {

constexpr std::size_t kColumns = 5;
constexpr std::string_view kUnknown = "-";

QJsonValue jsonId(const std::optional<std::uint16_t>& id)
{
    // An absent id becomes JSON null, a present one the text of usbIdDigits.
    return id ? jsonText(usbIdDigits(*id)) : QJsonValue(QJsonValue::Null);
}

// Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are skipped, so a two-byte "é"
// takes one column.
std::size_t width(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string orUnknown(const std::string& text)
{
    // An empty field shows as "-", so no table cell is blank.
    return text.empty() ? std::string(kUnknown) : shownText(text);
}

}  // namespace

std::string portsText(const std::vector<PortInfo>& ports)
{
    using Row = std::array<std::string, kColumns>;
    // The heading row is measured like every port row, so each column is at least as wide as its
    // heading.
    std::vector<Row> rows{Row{"port", "usb id", "description", "manufacturer", "serial number"}};
    for (const PortInfo& port : ports)
        rows.push_back(Row{shownText(port.device), orUnknown(usbIdText(port)), orUnknown(port.description),
                           orUnknown(port.manufacturer), orUnknown(port.serialNumber)});
    std::array<std::size_t, kColumns> widths{};
    for (const Row& row : rows)
        for (std::size_t column = 0; column < kColumns; ++column)
            widths[column] = std::max(widths[column], width(row[column]));
    std::string text;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < kColumns; ++column) {
            line += row[column];
            if (column + 1 < kColumns)
                line += std::string(widths[column] - width(row[column]) + 2, ' ');
        }
        text += line + "\n";
    }
    return text;
}

QByteArray portsJson(const std::vector<PortInfo>& ports)
{
    QJsonArray list;
    for (const PortInfo& port : ports)
        list.append(QJsonObject{
            {"device", jsonText(shownText(port.device))},
            {"description", jsonText(shownText(port.description))},
            {"manufacturer", jsonText(shownText(port.manufacturer))},
            {"serialNumber", jsonText(shownText(port.serialNumber))},
            {"vid", jsonId(port.vendorId)},
            {"pid", jsonId(port.productId)},
        });
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

std::string portNamesText(const std::vector<PortInfo>& ports)
{
    std::string text;
    for (const PortInfo& port : ports)
        if (std::none_of(port.device.begin(), port.device.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            text += port.device + "\n";
    return text;
}

ExitCode portsCommand(const PortLister& lister, PortsForm form)
{
    const std::vector<PortInfo> ports = likelyBoardsFirst(lister.ports());
    if (form == PortsForm::Json) {
        const QByteArray document = portsJson(ports);
        writeOut(std::string_view(document.constData(), static_cast<std::size_t>(document.size())));
    } else if (form == PortsForm::Names) {
        // Nothing at all where there is none: an empty list, not a message.
        writeOut(portNamesText(ports));
    } else if (ports.empty()) {
        // Only the table form reports an empty list, on standard error, and still ends with
        // success.
        writeError("no serial ports found: is the board plugged in?");
    } else {
        writeOut(portsText(ports));
    }
    return ExitCode::Success;
}

}  // namespace nubric
