/*
 * Reads and rewrites the calling thread's effective capabilities with raw system calls, and probes
 * a folder by really creating a file in it.
 */
#include "hostilefixture.h"

#include "support/datafile.h"

#include <QFile>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mnsx::hostile {

QByteArray distanceCatalogue()
{
    return test::writeCatalogue({{"Distance", {{"Metre", "1"}, {"Centimetre", "100"}}}});
}

namespace {

// Capabilities 1 and 2 give the mask 6, which lies wholly in data[0], the word for capabilities 0
// to 31.
constexpr unsigned OverrideBits = (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    // Version 3 carries 64 bits in two structs, hence the array of two; pid 0 means the calling
    // thread.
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
    // The permitted set keeps these bits, which lets the destructor raise them again.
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

bool canCreateFileIn(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(folder + "/.probe");
    // With O_EXCL an existing .probe yields false, and the unlink below only removes a file made
    // here.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

} // namespace mnsx::hostile
