/*
 * Records each variable's value before its first change and puts every one back on destruction.
 */
#include "ScopedEnvironment.h"

#include <QtGlobal>

namespace vantel::test {

ScopedEnvironment::~ScopedEnvironment() {
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void ScopedEnvironment::set(const char* name, const std::optional<QByteArray>& value) {
    // Only the first set of a name saves anything, so setting HOME twice still restores the HOME
    // from before both.
    if (!m_saved.count(name))
        m_saved[name] =
            qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace vantel::test
