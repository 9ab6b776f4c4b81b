/*
 * Turns plain text into tooltip text: each line is wrapped at blanks to 72 characters, and text
 * that Qt might read as markup is escaped inside a preformatted paragraph.
 */
#include "window/tooltiptext.h"

#include <QStringList>
#include <QTextDocument>

namespace nubric {

namespace {

constexpr qsizetype kLineLength = 72;

QString wrappedLine(const QString& line)
{
    QString result;
    qsizetype length = 0;
    for (const QString& word : line.split(QLatin1Char(' '))) {
        // A word longer than a line stays whole on a line of its own; after 70 characters, a
        // 5-letter word starts a new line, since 70+1+5 > 72.
        if (length > 0 && length + 1 + word.size() > kLineLength) {
            result += QLatin1Char('\n');
            length = 0;
        } else if (!result.isEmpty()) {
            result += QLatin1Char(' ');
            ++length;
        }
        result += word;
        length += word.size();
    }
    return result;
}

}  // namespace

QString toolTipText(const QString& plain)
{
    QStringList lines;
    for (const QString& line : plain.split(QLatin1Char('\n')))
        lines << wrappedLine(line);
    const QString text = lines.join(QLatin1Char('\n'));
    if (Qt::mightBeRichText(text))
        return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
    return text;
}

}  // namespace nubric
