#include "catalogue/catalogueloader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mnsx {

namespace {

// Reads the file's fields front to back. Past the end every byte reads as 0, so a
// count or length there is 0 and a text is empty: a file cut short loads what it has.
// The bytes come from memory, or from a file a buffer at a time: nothing beyond what
// the declared fields take is read, so a file of any size (or one without end) costs
// no more than the records it declares.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::byte> bytes) : m_window(bytes) {}
    explicit FieldReader(int fd) : m_fd(fd), m_buffer(BufferSize) {}

    std::int16_t readInt16()
    {
        const auto low = static_cast<std::uint16_t>(nextByte());
        const auto high = static_cast<std::uint16_t>(nextByte());
        return static_cast<std::int16_t>(low | (high << 8));
    }

    // length >= 0. A text cut by the end of the file keeps the bytes that are there.
    std::string readText(int length)
    {
        std::string text;
        auto wanted = static_cast<std::size_t>(length);
        while (wanted > 0 && available()) {
            const std::size_t taken = std::min(wanted, m_window.size() - m_position);
            text.append(reinterpret_cast<const char*>(m_window.data() + m_position), taken);
            m_position += taken;
            wanted -= taken;
        }
        return text;
    }

    // The errno of a failed read from the file, 0 when none failed. A failed read
    // ends the input there, as the end of the file does.
    int readError() const { return m_readError; }

private:
    // One read covers a typical catalogue whole; a large one takes a few.
    static constexpr std::size_t BufferSize = 64 * 1024;

    unsigned char nextByte()
    {
        if (!available()) {
            return 0;
        }
        return static_cast<unsigned char>(m_window[m_position++]);
    }

    // Whether a byte is there to take, refilling the buffer from the file when needed.
    bool available()
    {
        if (m_position < m_window.size()) {
            return true;
        }
        if (m_fd < 0) {
            return false;
        }
        for (;;) {
            const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                m_readError = got < 0 ? errno : 0;
                m_fd = -1; // the end: every later byte reads as 0
                return false;
            }
            m_window = std::span<const std::byte>(m_buffer.data(), static_cast<std::size_t>(got));
            m_position = 0;
            return true;
        }
    }

    std::span<const std::byte> m_window;
    std::size_t m_position = 0;
    int m_fd = -1;
    std::vector<std::byte> m_buffer;
    int m_readError = 0;
};

LoadStatus failure(std::string message)
{
    return {false, std::move(message)};
}

LoadStatus unreadable(std::string message)
{
    return {false, std::move(message), true};
}

std::string inFile(std::string_view source)
{
    return "The unit data file " + std::string(source);
}

// Every check comes before the store it guards, so a file that does not fit the
// tables never writes beside them.
LoadStatus readFields(FieldReader& reader, std::string_view source, Catalogue& catalogue,
                      const CategoryButtons& buttons)
{
    const std::int16_t categoryCount = reader.readInt16();
    if (categoryCount > Catalogue::MaxCategories) {
        return failure(inFile(source) + " holds " + std::to_string(categoryCount) +
                       " categories; at most " + std::to_string(Catalogue::MaxCategories) +
                       " fit.");
    }
    catalogue.setCategoryCount(categoryCount);

    auto readText = [&](std::string& text) -> bool {
        const std::int16_t length = reader.readInt16();
        if (length < 0) {
            return false;
        }
        text = reader.readText(length);
        return true;
    };
    auto negativeLength = [&](int category) {
        return failure(inFile(source) + " has a negative text length in category " +
                       std::to_string(category) + ".");
    };

    for (int i = 1; i <= categoryCount; ++i) {
        std::string name;
        if (!readText(name)) {
            return negativeLength(i);
        }
        catalogue.setCategoryName(i, std::move(name));
        const std::int16_t unitCount = reader.readInt16();
        if (unitCount > Catalogue::MaxUnits) {
            return failure(inFile(source) + " holds " + std::to_string(unitCount) +
                           " units in category " + std::to_string(i) + "; at most " +
                           std::to_string(Catalogue::MaxUnits) + " fit.");
        }
        for (int k = 1; k <= unitCount; ++k) {
            std::string unitName;
            std::string factor;
            if (!readText(unitName) || !readText(factor)) {
                return negativeLength(i);
            }
            catalogue.setUnit(k, i, std::move(unitName), std::move(factor));
        }
        if (buttons.add && !buttons.add(i, catalogue.categoryName(i))) {
            return failure("The name of category " + std::to_string(i) + " in " +
                           std::string(source) + " is too wide for the category buttons.");
        }
    }
    return {};
}

// The last column, when it holds fewer than four buttons; after the file is closed.
LoadStatus finishColumns(std::int16_t categoryCount, std::string_view source,
                         const CategoryButtons& buttons)
{
    if (buttons.finish && !buttons.finish(categoryCount)) {
        return failure("The names of the last categories in " + std::string(source) +
                       " are too wide for the category buttons (category " +
                       std::to_string(categoryCount) + ").");
    }
    return {};
}

} // namespace

LoadStatus readCatalogue(std::span<const std::byte> bytes, Catalogue& catalogue,
                         const CategoryButtons& buttons)
{
    return readCatalogue(bytes, catalogue, buttons, "in memory");
}

LoadStatus readCatalogue(std::span<const std::byte> bytes, Catalogue& catalogue,
                         const CategoryButtons& buttons, std::string_view source)
{
    catalogue.resetUnitNames();
    if (buttons.reset) {
        buttons.reset();
    }
    FieldReader reader(bytes);
    LoadStatus status = readFields(reader, source, catalogue, buttons);
    if (!status.ok) {
        return status;
    }
    return finishColumns(catalogue.categoryCount(), source, buttons);
}

LoadStatus loadCatalogue(const std::string& path, Catalogue& catalogue,
                         const CategoryButtons& buttons, MissingFile missing)
{
    catalogue.resetUnitNames();
    if (buttons.reset) {
        buttons.reset();
    }

    // Only a regular file is a catalogue: a FIFO, a device (/dev/zero never ends) or a
    // folder in its place is refused before anything is read from it. A device is not
    // even opened; the check after the open covers a file swapped in between.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        return unreadable(inFile(path) + " is not a regular file.");
    }
    // Opening for reading creates a missing file, empty (unless the caller refuses one),
    // and never truncates one. It does not wait: a FIFO would hold a plain open until some
    // writer came along.
    const int Flags =
        O_RDONLY | O_NOCTTY | O_CLOEXEC | (missing == MissingFile::Create ? O_CREAT : 0);
    int fd = ::open(path.c_str(), Flags | O_NONBLOCK, 0666);
    if (fd < 0 && errno == EWOULDBLOCK) {
        // Only a regular file under a lease (a file server's) refuses so: its holder is
        // asked to let go, and the open waits for that as any open does.
        fd = ::open(path.c_str(), Flags, 0666);
    }
    if (fd < 0) {
        const std::string reason = std::strerror(errno);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            return unreadable(inFile(path) +
                              (missing == MissingFile::Create
                                   ? " is missing and cannot be created: "
                                   : " is missing: ") +
                              reason + ".");
        }
        return unreadable(inFile(path) + " cannot be opened: " + reason + ".");
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable(inFile(path) + " is not a regular file.");
    }

    FieldReader reader(fd);
    LoadStatus status = readFields(reader, path, catalogue, buttons);
    const int readError = reader.readError();
    ::close(fd);
    if (readError != 0) {
        return unreadable(inFile(path) + " cannot be read: " + std::strerror(readError) + ".");
    }
    if (!status.ok) {
        return status;
    }
    return finishColumns(catalogue.categoryCount(), path, buttons);
}

namespace {

// The format states lengths as 16-bit signed numbers.
constexpr std::size_t MaxTextLength = 32767;

void writeInt16(std::string& out, int value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    out += static_cast<char>(bits & 0xFF);
    out += static_cast<char>(bits >> 8);
}

void writeText(std::string& out, const std::string& text)
{
    const std::size_t length = std::min(text.size(), MaxTextLength);
    writeInt16(out, static_cast<int>(length));
    out.append(text, 0, length);
}

// A cell that loading never filled: a single-blank name and no factor.
bool isUnloadedCell(const Catalogue& catalogue, int u, int c)
{
    return catalogue.unitName(u, c) == " " && catalogue.unitFactor(u, c).empty();
}

} // namespace

std::string writeCatalogue(const Catalogue& catalogue)
{
    std::string out;
    const int categoryCount = std::min<int>(catalogue.categoryCount(), Catalogue::MaxCategories);
    writeInt16(out, categoryCount);
    for (int c = 1; c <= categoryCount; ++c) {
        writeText(out, catalogue.categoryName(c));
        int unitCount = Catalogue::MaxUnits;
        while (unitCount > 0 && isUnloadedCell(catalogue, unitCount, c)) {
            --unitCount;
        }
        writeInt16(out, unitCount);
        for (int u = 1; u <= unitCount; ++u) {
            writeText(out, catalogue.unitName(u, c));
            writeText(out, catalogue.unitFactor(u, c));
        }
    }
    return out;
}

} // namespace mnsx
