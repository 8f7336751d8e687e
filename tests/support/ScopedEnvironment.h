#pragma once

// Environment variables changed for as long as the object lives: each one is put back as it
// was before its first change (or unset again) when the object goes, or at restore().

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // Sets `name` to `value`, or unsets it when `value` is null.
    ScopedEnvironment(const char* name, const QString& value) { set(name, value); }
    ~ScopedEnvironment() { restore(); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const char* name, const QString& value);
    void set(const char* name, const QByteArray& value);
    void unset(const char* name);

    // Puts back every variable changed so far.
    void restore();

private:
    void remember(const char* name);

    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_previous;
};
