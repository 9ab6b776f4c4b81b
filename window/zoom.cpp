/*
 * Keeps the zoom on one of kSteps and no higher than m_largest, holding the user's own choice in
 * m_kept so that a lower cap only lowers the step in use. Every user change goes through
 * setPercent, which stores the step in the user settings and emits changed.
 */
#include "window/zoom.h"

#include <QSettings>
#include <algorithm>
#include <cstdlib>

namespace nubric {

namespace {

const QString kKey = QStringLiteral("window/zoom");

QSettings userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("nubric"), QStringLiteral("nubric"));
}

}  // namespace

Zoom::Zoom(QObject* parent) : QObject(parent)
{
    bool read = false;
    // A missing or non-numeric value leaves read false and both zooms at 100 %, and a stored 130
    // becomes 125.
    const int kept = userSettings().value(kKey).toInt(&read);
    if (read)
        m_percent = m_kept = nearestStep(kept);
}

void Zoom::setLargest(int percent)
{
    // The largest step not above it; 100 % always.
    int largest = kNormal;
    for (const int step : kSteps)
        if (step <= percent)
            largest = step;
    if (largest == m_largest)
        return;
    m_largest = largest;
    // With 250 kept and a new largest of 150, 150 is used while 250 stays kept for a larger
    // screen.
    const int used = std::min(m_kept, m_largest);
    if (used != m_percent) {
        m_percent = used;
        emit changed(m_percent);
    }
    emit largestChanged();
}

int Zoom::nearestStep(int percent)
{
    // A tie keeps the first, smaller step, because min_element keeps the first: 225 gives 200.
    return *std::min_element(kSteps.begin(), kSteps.end(),
                             [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
}

int Zoom::scaled(int pixels, int percent)
{
    // Halves away from zero, so that a length and its negative scale alike.
    const long long product = static_cast<long long>(pixels) * percent;
    // For 13 px at 125 %, 1625 + 50 = 1675 and 1675 / 100 gives 16, while -13 gives -1675 / 100,
    // which is -16.
    return static_cast<int>((product + (product >= 0 ? kNormal / 2 : -kNormal / 2)) / kNormal);
}

void Zoom::zoomIn()
{
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), m_percent);
    if (next != kSteps.end() && *next <= m_largest)
        setPercent(*next);
}

void Zoom::zoomOut()
{
    // lower_bound lands on m_percent itself, so the entry just before it is the next smaller step.
    const auto below = std::lower_bound(kSteps.begin(), kSteps.end(), m_percent);
    if (below != kSteps.begin())
        setPercent(*(below - 1));
}

void Zoom::normal()
{
    setPercent(kNormal);
}

void Zoom::setPercent(int percent)
{
    const int step = std::min(nearestStep(percent), m_largest);
    if (step == m_percent)
        return;
    m_percent = m_kept = step;
    userSettings().setValue(kKey, m_percent);
    emit changed(m_percent);
}

}  // namespace nubric
