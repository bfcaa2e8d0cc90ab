#pragma once

// A throw-away folder that plays the program's folder: MNSX.DAT and MNSX.INI live
// here, and the end-to-end tests put a copy of the program in it too.

#include "support/datafile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace mnsx::test {

class AppFolder {
public:
    AppFolder(); // no MNSX.DAT: the program has to create it
    explicit AppFolder(const CatalogueTable& table);
    ~AppFolder();
    AppFolder(const AppFolder&) = delete;
    AppFolder& operator=(const AppFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    std::string path() const; // ends in "/", as the window expects
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    bool write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const; // "<missing>" when there is no such file
    bool exists(const QString& name) const;
    // The names in the folder, sorted; hidden ones included.
    QStringList entries() const;

protected:
    QString folderPath() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace mnsx::test
