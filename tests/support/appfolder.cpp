#include "support/appfolder.h"

#include "support/files.h"

#include <QFile>

namespace mnsx::test {

AppFolder::AppFolder()
{
    // Without a temporary folder no test of the program's files can run at all.
    if (!m_dir.isValid())
        qFatal("cannot make a temporary folder: %s", qPrintable(m_dir.errorString()));
}

AppFolder::AppFolder(const CatalogueTable& table) : AppFolder()
{
    if (!write(QStringLiteral("MNSX.DAT"), writeCatalogue(table)))
        qFatal("cannot write %s", qPrintable(filePath(QStringLiteral("MNSX.DAT"))));
}

AppFolder::~AppFolder()
{
    // A test may leave the folder read-only; its owner can always open it up again.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::string AppFolder::path() const
{
    return m_dir.path().toStdString() + "/";
}

bool AppFolder::write(const QString& name, const QByteArray& bytes) const
{
    return writeFile(filePath(name), bytes);
}

QByteArray AppFolder::read(const QString& name) const
{
    return readFile(filePath(name));
}

bool AppFolder::exists(const QString& name) const
{
    return QFile::exists(filePath(name));
}

QStringList AppFolder::entries() const
{
    return folderEntries(m_dir.path());
}

} // namespace mnsx::test
