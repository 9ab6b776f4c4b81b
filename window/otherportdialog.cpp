/*
 * Opens a text dialog beside the window, filled in with the port in use, and checks what the user
 * accepts. A text that resolves to a device goes to chosen, and any other goes to refused with the
 * error text. The function returns at once, and the answer arrives later through the connection.
 */
#include "window/otherportdialog.h"

#include <QFile>
#include <QInputDialog>

#include "common/printabletext.h"
#include "common/textlines.h"
#include "port/portsettings.h"

namespace nubric {

void askForOtherPort(QWidget& window, const std::filesystem::path& settingsFile,
                     std::function<void(const std::string& item)> chosen,
                     std::function<void(const QString& reason)> refused)
{
    const PortResult<PortSetting> current = portSettingInUse(settingsFile);
    auto* dialog = new QInputDialog(&window);
    dialog->setObjectName(QStringLiteral("OtherPort"));
    // The dialog deletes itself once it is closed, since nothing else holds it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Port"));
    dialog->setLabelText(QStringLiteral("Port number (such as 3 or COM3), device path (such as /dev/ttyUSB0)\n"
                                        "or a board on another computer (such as rfc2217://lab1:2001):"));
    // When the settings file names no usable port, the box starts empty.
    dialog->setTextValue(current ? QString::fromStdString(printableText(current.value().item)) : QString());
    QObject::connect(dialog, &QInputDialog::textValueSelected, &window,
                     [chosen = std::move(chosen), refused = std::move(refused)](const QString& typed) {
                         // The text is converted to the file-system encoding and trimmed before
                         // the check, so the item passed on is the same bytes that portDevice
                         // accepted.
                         const QByteArray bytes = QFile::encodeName(typed);
                         const std::string item(trimBlanks(
                             std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
                         if (const PortResult<std::string> device = portDevice(item); !device) {
                             refused(QStringLiteral("%1\nNubric.ini is unchanged.")
                                         .arg(QString::fromStdString(portErrorText(device.error()))));
                             return;
                         }
                         chosen(item);
                     });
    dialog->open();
}

}  // namespace nubric
