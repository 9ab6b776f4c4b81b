#pragma once

#include <QString>
#include <cstdint>

namespace nubric {

// A count as the tool's texts show one, grouped by thousands with "," in
// every language: "100,000".
QString countText(std::uint64_t count);

}  // namespace nubric
