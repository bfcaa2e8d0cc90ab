#include "hostilefixture.h"

#include "app/mensurixform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include <cstdint>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mnsx::hostile {

DataFile& DataFile::number(int value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    m_bytes += static_cast<char>(bits & 0xFF);
    m_bytes += static_cast<char>(bits >> 8);
    return *this;
}

DataFile& DataFile::text(std::string_view text)
{
    number(static_cast<int>(text.size()));
    m_bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    return *this;
}

DataFile& DataFile::category(std::string_view name, const Units& units)
{
    text(name).number(static_cast<int>(units.size()));
    for (const auto& [unit, factor] : units)
        text(unit).text(factor);
    return *this;
}

QByteArray distanceCatalogue()
{
    return DataFile()
        .number(1)
        .category("Distance", {{"Metre", "1"}, {"Centimetre", "100"}})
        .bytes();
}

AppFolder::AppFolder() = default;

AppFolder::~AppFolder()
{
    // A test may leave the folder read-only; its owner can always open it up again.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::string AppFolder::path() const
{
    return m_dir.path().toStdString() + "/";
}

QString AppFolder::filePath(const QString& name) const
{
    return m_dir.filePath(name);
}

bool AppFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray AppFolder::read(const QString& name) const
{
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList AppFolder::entries() const
{
    return QDir(m_dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
}

ModalWatch::ModalWatch()
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &ModalWatch::look);
    m_timer.start();
}

void ModalWatch::look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        m_seen << box->text();
    else
        m_seen << modal->windowTitle();
    modal->close();
}

namespace {

constexpr unsigned OverrideBits = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

WithoutFileOverride::WithoutFileOverride()
{
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false) || (data[0].effective & OverrideBits) == 0)
        return;
    m_savedEffective = data[0].effective;
    data[0].effective &= ~OverrideBits;
    m_dropped = capabilities(data, true);
}

WithoutFileOverride::~WithoutFileOverride()
{
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2]{};
    if (capabilities(data, false)) {
        data[0].effective = m_savedEffective;
        capabilities(data, true);
    }
}

std::unique_ptr<MensurixForm> openWindow(const AppFolder& folder, std::string& error)
{
    auto window = std::make_unique<MensurixForm>(folder.path());
    if (!window->Form_Load()) {
        error = window->fatalError();
        return nullptr;
    }
    QWidget* frame = window->form().window();
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame)) {
        error = "the main window did not become active";
        return nullptr;
    }
    return window;
}

bool canCreateFileIn(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(folder + "/.probe");
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

} // namespace mnsx::hostile
