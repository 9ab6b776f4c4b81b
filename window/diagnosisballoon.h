#pragma once

#include <QLabel>

namespace nubric {

// A note just above a control that tells, without hovering, what went wrong
// there. It stays until the next click anywhere in the tool, lets that click
// through to what lies beneath, and is announced to screen readers as an
// alert. Its colours are its own, so it reads the same in every theme.
class DiagnosisBalloon final : public QLabel {
    Q_OBJECT

public:
    // Placed above anchor, in the anchor's parent; hidden until it has something to say.
    explicit DiagnosisBalloon(QWidget& anchor);

    // Shows the text (plain, however it looks); an empty text takes the balloon away.
    void say(const QString& text);

    // The colours it is drawn in.
    static QColor ground();
    static QColor ink();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void dismiss();

    QWidget& m_anchor;
};

}  // namespace nubric
