/*
 * Records each variable's value before its first change and writes those values back, or unsets
 * the variables, on restore.
 */
#include "ScopedEnvironment.h"

#include <QFile>
#include <algorithm>

void ScopedEnvironment::remember(const char* name)
{
    const bool known = std::any_of(m_previous.begin(), m_previous.end(),
                                   [&](const auto& previous) { return previous.first == name; });
    // Later changes leave the first recorded value alone, so restore returns to the state before
    // any change.
    if (!known) {
        m_previous.append(
            {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    }
}

void ScopedEnvironment::set(const char* name, const QString& value)
{
    // A null text unsets the variable; an empty but non-null text sets it to empty.
    if (value.isNull())
        unset(name);
    else
        set(name, QFile::encodeName(value));
}

void ScopedEnvironment::set(const char* name, const QByteArray& value)
{
    remember(name);
    qputenv(name, value);
}

void ScopedEnvironment::unset(const char* name)
{
    remember(name);
    qunsetenv(name);
}

void ScopedEnvironment::restore()
{
    for (const auto& [name, value] : m_previous) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    // Cleared so that a second restore, such as the destructor's, does nothing.
    m_previous.clear();
}
