#include "settings/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

// Opens path for reading without waiting on it: a FIFO would otherwise hold the
// open until a writer comes. fd is -1 when the file is missing or is not a regular
// file, and also when it cannot be opened; missing tells the first case apart.
int openRegularFile(const std::string& path, bool& missing)
{
    missing = false;
    // A device is not even opened (opening some has effects of its own); the check
    // after the open covers a file swapped in between.
    struct stat before {};
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        return -1;
    }
    constexpr int Flags = O_RDONLY | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), Flags | O_NONBLOCK);
    if (fd < 0 && errno == EWOULDBLOCK) {
        // Only a regular file under a lease (a file server's) refuses so: its holder is
        // asked to let go, and the open waits for that as any open does.
        fd = ::open(path.c_str(), Flags);
    }
    if (fd < 0) {
        missing = errno == ENOENT;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The whole file, or nothing when it is missing; nullopt when it exists but cannot
// be read (a folder, a FIFO, a device, no permission).
std::optional<std::string> readFile(const std::string& path, bool& missing)
{
    const int fd = openRegularFile(path, missing);
    if (fd < 0) {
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

// Why a write is refused for an owner; the messages name the place and the reason.
std::string anotherUser(uid_t owner)
{
    return "another user (uid " + std::to_string(owner) + ")";
}

std::string belongsToAnother(const std::string& place, uid_t owner)
{
    return place + " belongs to " + anotherUser(owner);
}

std::string linkOfAnother(const std::string& place, uid_t owner)
{
    return place + " is a link that belongs to " + anotherUser(owner);
}

// A folder the file may be replaced in under ownFolderOnly, judged by what it is
// (fstat of the opened folder); "" when it may.
std::string foreignFolder(const std::string& folder, const struct stat& info)
{
    if (info.st_uid != ::geteuid()) {
        return belongsToAnother(folder, info.st_uid);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return folder + " can be written by others (mode " + mode + ")";
    }
    return {};
}

// A symbolic link that someone else put there; "" when path is no link or the user's.
std::string foreignLink(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && info.st_uid != ::geteuid()) {
        return linkOfAnother(path, info.st_uid);
    }
    return {};
}

std::string folderOf(const std::string& path)
{
    const std::filesystem::path split(path);
    return split.has_parent_path() ? split.parent_path().string() : std::string(".");
}

// The file a write replaces: the path itself, or through symbolic links the regular
// file they lead to, split into its folder and its name. nullopt when the write must
// not happen: the path (or what it leads to) is something other than a regular file,
// a link leads nowhere (creating a file where a link points is not asked for), the
// file is write-protected or belongs to another user, or (under ownFolderOnly) the
// path is a link of another user's; refusal then says why for the owners.
struct Target {
    std::string folder;
    std::string name;
    bool exists = false;
    mode_t mode = 0;
};

std::optional<Target> writeTarget(const std::string& path, const WriteRules& rules,
                                  std::string& refusal)
{
    std::string resolved = path;
    struct stat info {};
    bool exists = ::lstat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        return std::nullopt;
    }
    if (exists && S_ISLNK(info.st_mode)) {
        if (rules.ownFolderOnly && info.st_uid != ::geteuid()) {
            refusal = linkOfAnother(path, info.st_uid);
            return std::nullopt;
        }
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            return std::nullopt;
        }
        resolved = real;
        std::free(real);
        if (::lstat(resolved.c_str(), &info) != 0) {
            return std::nullopt;
        }
    }

    Target target;
    target.name = std::filesystem::path(resolved).filename().string();
    target.folder = folderOf(resolved);
    if (target.name.empty() || target.name == "." || target.name == "..") {
        return std::nullopt;
    }
    if (exists) {
        if (!S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        // The new file would be this user's: another user's file stays theirs.
        if (info.st_uid != ::geteuid()) {
            refusal = belongsToAnother(resolved, info.st_uid);
            return std::nullopt;
        }
        // A file nobody may write stays as it is, even for a user whose rights would
        // let the rename pass; one this user may not write likewise.
        if ((info.st_mode & 0222) == 0 ||
            ::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0) {
            return std::nullopt;
        }
        target.exists = true;
        target.mode = info.st_mode & 07777;
    }
    return target;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }
    // Closes it now, reporting a failed close (a late write error on some file systems).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string temporaryName(const std::string& name, int attempt)
{
    return name + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(attempt);
}

// Fills a new file and sets its permission bits; false on any failure.
bool fill(int fd, std::string_view content, const Target& target)
{
    // The new file takes the old one's permission bits; where that is not allowed
    // (bits the process may not set) it keeps the usual ones rather than failing.
    if (target.exists) {
        (void)::fchmod(fd, target.mode);
    }
    return writeAll(fd, content) && ::fsync(fd) == 0;
}

// A temporary name of target's whose process is gone: it was killed in the moment
// between naming its new file and renaming it (or, without unnamed files, while it
// wrote). Such leftovers are removed by the next write that succeeds.
void removeLeftoverTemporaries(int folder, const std::string& name)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    const std::string prefix = name + ".tmp";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        if (!entryName.starts_with(prefix)) {
            continue;
        }
        // prefix, the process number, ".", the attempt number
        const std::string_view rest = entryName.substr(prefix.size());
        const std::size_t dot = rest.find('.');
        const auto digits = [](std::string_view text) {
            return !text.empty() && text.size() <= 10 &&
                   std::all_of(text.begin(), text.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
        };
        if (dot == std::string_view::npos || !digits(rest.substr(0, dot)) ||
            !digits(rest.substr(dot + 1))) {
            continue;
        }
        const long pid = std::stol(std::string(rest.substr(0, dot)));
        if (pid <= 0 || pid == ::getpid() || pid > std::numeric_limits<pid_t>::max()) {
            continue;
        }
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlinkat(folder, std::string(entryName).c_str(), 0);
        }
    }
    ::closedir(dir);
}

enum class Outcome { Done, Failed, Unsupported };

// The new file has no name until it is complete: an unnamed file in the target's
// folder, given a name only to be renamed over the target at once. A kill before
// that leaves nothing behind.
Outcome replaceThroughUnnamedFile(int folder, std::string_view content, const Target& target)
{
    FileDescriptor fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        // File systems without unnamed files, and kernels that predate them.
        return (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) ? Outcome::Unsupported
                                                                           : Outcome::Failed;
    }
    if (!fill(fd.get(), content, target)) {
        return Outcome::Failed;
    }
    // Naming an open file needs its /proc entry (the direct form needs a privilege).
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(target.name, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const bool ok =
                fd.close() && ::renameat(folder, name.c_str(), folder, target.name.c_str()) == 0;
            if (!ok) {
                ::unlinkat(folder, name.c_str(), 0);
            }
            return ok ? Outcome::Done : Outcome::Failed;
        }
        if (errno != EEXIST) {
            // No /proc, or a file system that will not name the file this way; the
            // unnamed file goes with its descriptor.
            return Outcome::Unsupported;
        }
    }
    return Outcome::Failed;
}

// The same with a named temporary file, removed again on every failure.
bool replaceThroughNamedFile(int folder, std::string_view content, const Target& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = temporaryName(target.name, attempt);
        FileDescriptor fd(
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        bool ok = fill(fd.get(), content, target);
        ok = fd.close() && ok;
        ok = ok && ::renameat(folder, name.c_str(), folder, target.name.c_str()) == 0;
        if (!ok) {
            ::unlinkat(folder, name.c_str(), 0);
        }
        return ok;
    }
    return false;
}

// Under ownFolderOnly: the folder held open is one of the user's own. It is judged
// on the handle, so whatever folder the path led to at the open is the one judged.
bool ownFolder(int folder, const std::string& name, std::string& refusal)
{
    struct stat info {};
    if (::fstat(folder, &info) != 0) {
        return false;
    }
    refusal = foreignFolder(name, info);
    return refusal.empty();
}

// Under ownFolderOnly: the folder the path names is not a link of another user's and
// is one of the user's own.
bool namedFolderIsOwn(const std::string& path, std::string& refusal)
{
    const std::string named = folderOf(path);
    refusal = foreignLink(named);
    if (!refusal.empty()) {
        return false;
    }
    const FileDescriptor folder(::open(named.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return folder.get() >= 0 && ownFolder(folder.get(), named, refusal);
}

bool replaceProfile(std::string_view section, std::span<const ProfileEntry> entries,
                    const std::string& path, const WriteRules& rules, std::string& refusal)
{
    if (rules.ownFolderOnly && !namedFolderIsOwn(path, refusal)) {
        return false;
    }
    const std::optional<Target> target = writeTarget(path, rules, refusal);
    if (!target) {
        return false;
    }
    const std::string file = target->folder + "/" + target->name;
    bool missing = false;
    const std::optional<std::string> old = readFile(file, missing);
    if (!old && (!missing || target->exists)) {
        return false;
    }
    std::string content = old ? *old : std::string();
    for (const ProfileEntry& entry : entries) {
        content = withProfileValue(content, section, entry.key, entry.value);
    }

    // A handle on the folder itself (no right to list it needed), so that every step
    // below works in the one folder even should it be renamed meanwhile.
    const FileDescriptor folder(::open(target->folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return false;
    }
    // The folder held is the one the file is replaced in: through a link, the link's
    // target's folder, which must be the user's own as well.
    if (rules.ownFolderOnly && !ownFolder(folder.get(), target->folder, refusal)) {
        return false;
    }
    // What lies in the target's place is checked once more just before it is replaced.
    struct stat info {};
    if (::fstatat(folder.get(), target->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return false;
        }
        if (info.st_uid != ::geteuid()) {
            refusal = belongsToAnother(file, info.st_uid);
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }
    bool done = false;
    switch (replaceThroughUnnamedFile(folder.get(), content, *target)) {
    case Outcome::Done:
        done = true;
        break;
    case Outcome::Failed:
        return false;
    case Outcome::Unsupported:
        done = replaceThroughNamedFile(folder.get(), content, *target);
        break;
    }
    if (done) {
        removeLeftoverTemporaries(folder.get(), target->name);
    }
    return done;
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
    const ProfileEntry entry{key, value};
    return writePrivateProfileStrings(section, std::span(&entry, 1), path);
}

bool writePrivateProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                                const std::string& path, const WriteRules& rules,
                                std::string* refusal)
{
    std::string refused;
    const bool done = replaceProfile(section, entries, path, rules, refused);
    if (refusal) {
        *refusal = done ? std::string() : refused;
    }
    return done;
}

} // namespace mnsx::profile
