#pragma once

#include <QString>

namespace nubric {

// A plain text as a tooltip shows it: each of its lines broken at blanks
// into lines of a readable length (a plain tooltip never wraps by itself),
// and a text that Qt would take for markup ("If A<B Goto") shown as written.
QString toolTipText(const QString& plain);

}  // namespace nubric
