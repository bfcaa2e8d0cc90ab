#include "settings/profile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mnsx::profile {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// One line of the file: its text without the line ending, and where it lies.
struct Line {
    std::string_view text;
    std::size_t begin = 0;   // offset of the line's first byte
    std::size_t end = 0;     // offset just past its text (before any CR LF)
    std::size_t next = 0;    // offset of the following line
    bool terminated = false; // ends in LF
};

class Lines {
public:
    explicit Lines(std::string_view content) : m_content(content) {}

    std::optional<Line> next()
    {
        if (m_position >= m_content.size()) {
            return std::nullopt;
        }
        Line line;
        line.begin = m_position;
        const std::size_t lf = m_content.find('\n', m_position);
        line.terminated = lf != std::string_view::npos;
        line.next = line.terminated ? lf + 1 : m_content.size();
        line.end = line.terminated ? lf : m_content.size();
        if (line.end > line.begin && m_content[line.end - 1] == '\r') {
            --line.end;
        }
        line.text = m_content.substr(line.begin, line.end - line.begin);
        m_position = line.next;
        return line;
    }

private:
    std::string_view m_content;
    std::size_t m_position = 0;
};

// "[name]" after optional blanks; the name is what lies between "[" and the last "]".
std::optional<std::string_view> sectionName(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = text.rfind(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(text.substr(1, close - 1));
}

// "key=value": the key is the blank-trimmed text before the first "="; a comment
// line (";" first) and a line without "=" hold no key.
struct KeyLine {
    std::string_view key;
    std::size_t valueOffset = 0; // within the line text: just past "=" and its blanks
};

std::optional<KeyLine> keyLine(std::string_view text)
{
    const std::string_view content = trimmed(text);
    if (content.empty() || content.front() == ';') {
        return std::nullopt;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    KeyLine line;
    line.key = trimmed(text.substr(0, equals));
    line.valueOffset = equals + 1;
    while (line.valueOffset < text.size() && isBlank(text[line.valueOffset])) {
        ++line.valueOffset;
    }
    return line;
}

std::string_view unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string clipped(std::string_view text, std::size_t bufferSize)
{
    if (bufferSize == 0) {
        return {};
    }
    return std::string(text.substr(0, std::min(text.size(), bufferSize - 1)));
}

// Where the first section of that name starts and ends, and the key's line in it.
struct Match {
    bool sectionFound = false;
    std::size_t lastNonBlankNext = 0;   // just past the section's last non-blank line
    bool lastNonBlankTerminated = true; // whether that line has its line ending
    std::optional<Line> keyLine;
};

Match findKey(std::string_view content, std::string_view section, std::string_view key)
{
    Match match;
    Lines lines(content);
    bool inSection = false;
    while (const auto line = lines.next()) {
        if (const auto name = sectionName(line->text)) {
            if (inSection) {
                break; // only the first section of that name counts
            }
            inSection = sameName(*name, section);
            if (inSection) {
                match.sectionFound = true;
                match.lastNonBlankNext = line->next;
                match.lastNonBlankTerminated = line->terminated;
            }
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (!trimmed(line->text).empty()) {
            match.lastNonBlankNext = line->next;
            match.lastNonBlankTerminated = line->terminated;
        }
        if (const auto parsed = keyLine(line->text); parsed && sameName(parsed->key, key)) {
            match.keyLine = line;
            break;
        }
    }
    return match;
}

// The file's own line ending: CR LF when its first line ends so, else LF.
std::string_view lineEnding(std::string_view content)
{
    const std::size_t lf = content.find('\n');
    if (lf != std::string_view::npos && lf > 0 && content[lf - 1] == '\r') {
        return "\r\n";
    }
    return "\n";
}

// Ends the file's last line, which has no line feed. A CR already there is the first
// half of a CR LF (reading takes it for the line's end), so only the LF is added; a
// whole line ending after it would make that CR part of the line's value.
void endLastLine(std::string& out, std::string_view eol)
{
    out.append(!out.empty() && out.back() == '\r' ? std::string_view("\n") : eol);
}

// The whole file, or nothing when it is missing; nullopt when it exists but cannot
// be read (a folder, no permission).
std::optional<std::string> readFile(const std::string& path, bool& missing)
{
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return std::nullopt;
    }
    std::string content;
    std::vector<char> chunk(1 << 16);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        content.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// A fresh temporary file beside target, created with the usual permissions (0666
// less the umask); its name, or nullopt.
std::optional<std::string> createTemporary(const std::string& target, int& fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name =
            target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(attempt);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return name;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::string profileValue(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::size_t bufferSize)
{
    const Match match = findKey(content, section, key);
    if (!match.keyLine) {
        return clipped(defaultValue, bufferSize);
    }
    const std::string_view text = match.keyLine->text;
    const std::size_t offset = keyLine(text)->valueOffset;
    return clipped(unquoted(trimmed(text.substr(offset))), bufferSize);
}

std::string withProfileValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value)
{
    // A line break in the value would split the line and start a key of its own.
    value = value.substr(0, std::min(value.find('\n'), value.find('\r')));
    const std::string_view eol = lineEnding(content);
    const Match match = findKey(content, section, key);
    std::string out;
    out.reserve(content.size() + section.size() + key.size() + value.size() + 8);

    if (match.keyLine) {
        const Line& line = *match.keyLine;
        std::size_t valueStart = line.begin + keyLine(line.text)->valueOffset;
        if (valueStart == line.end) {
            valueStart = line.begin + line.text.find('=') + 1; // no old value: no blanks
        }
        out.append(content.substr(0, valueStart));
        out.append(value);
        out.append(content.substr(line.end));
        return out;
    }

    std::string entry = std::string(key) + "=" + std::string(value) + std::string(eol);
    if (match.sectionFound) {
        out.append(content.substr(0, match.lastNonBlankNext));
        if (!match.lastNonBlankTerminated) {
            endLastLine(out, eol);
        }
        out.append(entry);
        out.append(content.substr(match.lastNonBlankNext));
        return out;
    }

    out.append(content);
    if (!content.empty() && content.back() != '\n') {
        endLastLine(out, eol);
    }
    out.append("[").append(section).append("]").append(eol);
    out.append(entry);
    return out;
}

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::string& path)
{
    bool missing = false;
    const std::optional<std::string> content = readFile(path, missing);
    if (!content) {
        return clipped(defaultValue, bufferSize);
    }
    return profileValue(*content, section, key, defaultValue, bufferSize);
}

bool writePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path)
{
    // Through a symbolic link the file it points to is replaced, not the link.
    std::string target = path;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (ec) {
            return false;
        }
        target = resolved.string();
    }

    bool missing = false;
    const std::optional<std::string> old = readFile(target, missing);
    if (!old && !missing) {
        return false;
    }
    const std::string content = withProfileValue(old ? *old : std::string(), section, key, value);

    int fd = -1;
    const std::optional<std::string> temporary = createTemporary(target, fd);
    if (!temporary) {
        return false;
    }
    // The new file takes the old one's permission bits; where that is not allowed
    // (bits the process may not set) it keeps the usual ones rather than failing.
    struct stat info {};
    if (old && ::stat(target.c_str(), &info) == 0) {
        (void)::fchmod(fd, info.st_mode & 07777);
    }
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary->c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary->c_str());
    }
    return ok;
}

} // namespace mnsx::profile
