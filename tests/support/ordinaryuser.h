#pragma once

#include <functional>
#include <string>

namespace nubric::test {

// Runs work in a child process as an ordinary user and returns the text it
// gives. When the tests run as root (who may open and write anything) the
// child becomes the user nobody with nogroup as its only group; otherwise it
// stays the user running the tests. A child that fails to change users or
// dies gives what it wrote so far, possibly nothing.
std::string asOrdinaryUser(const std::function<std::string()>& work);

}  // namespace nubric::test
