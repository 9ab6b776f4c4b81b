#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace nubric {

// What went wrong: a kind the code can act on, and a detail for the user (a
// path, an item as written, or the system's own words).
template <class Kind>
struct Error {
    Kind kind;
    std::string detail;
};

// A value or the error that kept it from being made. The one error convention
// of the files and the link, so that callers test kinds rather than texts.
template <class T, class Kind>
class [[nodiscard]] Result {
public:
    Result(T value) : m_outcome(std::move(value)) {}
    Result(Error<Kind> error) : m_outcome(std::move(error)) {}

    bool ok() const { return m_outcome.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only on success.
    const T& value() const& { return checked(std::get_if<T>(&m_outcome)); }
    T& value() & { return checked(std::get_if<T>(&m_outcome)); }
    T&& value() && { return std::move(checked(std::get_if<T>(&m_outcome))); }
    // Only on failure.
    const Error<Kind>& error() const { return checked(std::get_if<Error<Kind>>(&m_outcome)); }

private:
    template <class U>
    static U& checked(U* part)
    {
        if (part == nullptr)
            throw std::logic_error("Result: asked for the part it does not hold");
        return *part;
    }

    std::variant<T, Error<Kind>> m_outcome;
};

// Success without a value, or the error.
template <class Kind>
class [[nodiscard]] Result<void, Kind> {
public:
    Result() = default;
    Result(Error<Kind> error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    // Only on failure.
    const Error<Kind>& error() const
    {
        if (!m_failed)
            throw std::logic_error("Result: no error to give");
        return m_error;
    }

private:
    Error<Kind> m_error{};
    bool m_failed = false;
};

}  // namespace nubric
