#pragma once
// Environment variables set or removed for a test's lifetime, each put back as it was.
#include <map>
#include <optional>
#include <QByteArray>

namespace vantel::test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Sets name to value, or removes it when value is empty (std::nullopt).
    void set(const char* name, const std::optional<QByteArray>& value);

private:
    // What each variable held before its first change.
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

} // namespace vantel::test
