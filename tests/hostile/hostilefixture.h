#pragma once

// What the hostile-input tests share beside the shared test support (tests/support):
// their small catalogue, and a way to make a folder refuse new files even to root.

#include <QByteArray>
#include <QString>

namespace mnsx::hostile {

// The standard small catalogue of these tests: Distance with Metre (1) and
// Centimetre (100), so an amount a converts to 100 a.
QByteArray distanceCatalogue();

// While it lives, the calling thread cannot override file permissions: root then
// meets a read-only folder as everyone else does (chmod alone does not stop root).
// It drops CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH from the thread's effective
// capabilities and puts them back at the end; for other users it changes nothing.
class WithoutFileOverride {
public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    bool m_dropped = false;
    unsigned m_savedEffective = 0;
};

// Whether a new file can be made in folder now (the file is removed again).
bool canCreateFileIn(const QString& folder);

} // namespace mnsx::hostile
