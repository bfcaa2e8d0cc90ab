#pragma once

// What the hostile-input tests share: data files built field by field, a program
// folder of the test's own, a watch for modal boxes, and a way to make a folder
// refuse new files even to root.

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mnsx {
class MensurixForm;
}

namespace mnsx::hostile {

using Units = std::vector<std::pair<std::string, std::string>>; // name, factor

// A data file: 16-bit little-endian numbers and texts with their length in front.
class DataFile {
public:
    DataFile& number(int value);
    DataFile& text(std::string_view text);
    // One category record: its name, its unit count, each unit's name and factor.
    DataFile& category(std::string_view name, const Units& units);
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The standard small catalogue of these tests: Distance with Metre (1) and
// Centimetre (100), so an amount a converts to 100 a.
QByteArray distanceCatalogue();

// A folder that plays the program's folder: MNSX.DAT and MNSX.INI live here.
class AppFolder {
public:
    AppFolder();
    ~AppFolder();
    bool isValid() const { return m_dir.isValid(); }
    // With the trailing "/" the window expects.
    std::string path() const;
    QString filePath(const QString& name) const;
    bool write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // The names in the folder, sorted; hidden ones included.
    QStringList entries() const;

private:
    QTemporaryDir m_dir;
};

// Closes every modal box or window that comes up and remembers its text, so that a
// test can require that none was shown, or read what was.
class ModalWatch : public QObject {
public:
    ModalWatch();
    const QStringList& seen() const { return m_seen; }

private:
    void look();
    QTimer m_timer;
    QStringList m_seen;
};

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

// The main window on folder, loaded and shown, active and ready for keys; null (with
// the reason in error) when loading failed.
std::unique_ptr<MensurixForm> openWindow(const AppFolder& folder, std::string& error);

// Whether a new file can be made in folder now (the file is removed again).
bool canCreateFileIn(const QString& folder);

} // namespace mnsx::hostile
