#include "window/terminalbox.h"

#include "link/connection.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <iostream>
#include <utility>

namespace nubric {

namespace {

constexpr qsizetype kTipLineLength = 72;

// The widget ends its lines with LF alone; a CR without LF has no place in it.
QString toWidget(std::string_view text)
{
    QString converted;
    converted.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) {
        if (c != '\r')
            converted.append(QChar(static_cast<unsigned char>(c)));
    }
    return converted;
}

// A tooltip of plain text never wraps by itself: a long reason would run off
// the screen. Lines break at blanks only, so a path stays whole.
QString wrapped(const QString& text)
{
    QString result;
    qsizetype lineLength = 0;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (lineLength > 0 && lineLength + 1 + word.size() > kTipLineLength) {
            result += QLatin1Char('\n');
            lineLength = 0;
        } else if (!result.isEmpty()) {
            result += QLatin1Char(' ');
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
    }
    // A tooltip that looks like markup is shown as markup: "<b>" in an item
    // from the settings file must stay text.
    if (Qt::mightBeRichText(result))
        return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(result.toHtmlEscaped());
    return result;
}

}  // namespace

TerminalBox::TerminalBox(QPlainTextEdit& widget, ReasonShown shown) : m_widget(widget), m_shown(std::move(shown))
{
    m_watch = QObject::connect(&m_widget, &QPlainTextEdit::textChanged, &m_widget, [this] {
        if (!m_writing && m_edited)
            m_edited(text());
    });
}

TerminalBox::~TerminalBox()
{
    QObject::disconnect(m_watch);
}

std::string TerminalBox::text() const
{
    const QByteArray latin1 = m_widget.toPlainText().toLatin1();
    std::string text;
    text.reserve(static_cast<std::size_t>(latin1.size()) + 16);
    for (char c : latin1) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

void TerminalBox::setText(std::string text)
{
    const QScopedValueRollback writing(m_writing, true);
    m_widget.setPlainText(toWidget(text));
    keepCursorAtEnd();
}

void TerminalBox::append(std::string_view text)
{
    const QScopedValueRollback writing(m_writing, true);
    QTextCursor cursor(m_widget.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toWidget(text));
    keepCursorAtEnd();
}

void TerminalBox::showReason(std::string_view reason)
{
    const QString tip = QString::fromLocal8Bit(reason.data(), static_cast<qsizetype>(reason.size()));
    m_widget.setToolTip(reason.empty() ? m_restingTip : wrapped(tip));
    if (m_shown)
        m_shown(tip, m_widget.toPlainText().startsWith(QLatin1String(kComError.data(),
                                                                       static_cast<qsizetype>(kComError.size()))));
    if (!reason.empty())
        std::cerr << "nubric: " << reason << std::endl;
}

void TerminalBox::setRestingTip(const QString& tip)
{
    if (m_widget.toolTip() == m_restingTip)
        m_widget.setToolTip(tip);
    m_restingTip = tip;
}

void TerminalBox::keepCursorAtEnd()
{
    // Typed answers go after what the board printed.
    QTextCursor cursor = m_widget.textCursor();
    cursor.movePosition(QTextCursor::End);
    m_widget.setTextCursor(cursor);
    m_widget.verticalScrollBar()->setValue(m_widget.verticalScrollBar()->maximum());
}

}  // namespace nubric
