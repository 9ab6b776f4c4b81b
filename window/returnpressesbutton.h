#pragma once

#include <QObject>

namespace nubric {

// Lets Return and Enter press the focused push button it watches, as Space
// does: outside a dialog Qt leaves them to the buttons' parent.
class ReturnPressesButton final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace nubric
