#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Exception.h"
#include "platform/Native.h"

extern const char PathDelim = '/';

namespace {

thread_local int lastError = 0;

bool Failed() {
    lastError = errno;
    return false;
}

// A descriptor closed when it goes, for the paths that give up early.
class TFile {
public:
    explicit TFile(int fd) : FFd(fd) {}
    ~TFile() {
        if (FFd >= 0) ::close(FFd);
    }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    int Get() const { return FFd; }
    // Closes it now: false with errno set when the system reports a late write error.
    bool Close() { return ::close(std::exchange(FFd, -1)) == 0; }

private:
    int FFd;
};

// Writes the whole text to a new file, on the disk before it returns; errno's value, or 0.
int WriteNewFile(const std::string& name, const std::string& contents) {
    TFile file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0) return errno;
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(file.Get(), contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0) return errno;
    if (!file.Close()) return errno;
    return 0;
}

// The folder's entry of a renamed file reaches the disk too.
void SyncFolderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    TFile dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

bool FileExists(const std::string& FileName) {
    struct stat st {};
    return ::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& FileName) {
    struct stat st {};
    if (::lstat(FileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Failed();
    }
    return ::unlink(FileName.c_str()) == 0 || Failed();
}

std::string LastSystemErrorText() { return std::strerror(lastError); }

std::optional<std::string> KnownPicturesFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty()) return std::nullopt;
    return std::string(folder.toLocal8Bit().constData());
}

// Never over an existing file: the system refuses rather than replaces.
bool RenameFile(const std::string& OldName, const std::string& NewName) {
    if (::renameat2(AT_FDCWD, OldName.c_str(), AT_FDCWD, NewName.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return Failed();
    // A file system without that kind of rename: a second name, then the first one goes.
    if (::link(OldName.c_str(), NewName.c_str()) != 0) return Failed();
    if (::unlink(OldName.c_str()) != 0) {
        const int e = errno;
        ::unlink(NewName.c_str());
        errno = e;
        return Failed();
    }
    return true;
}

bool SetCurrentDir(const std::string& Dir) { return ::chdir(Dir.c_str()) == 0 || Failed(); }

std::string ExtractFilePath(const std::string& FileName) {
    const std::size_t i = FileName.find_last_of('/');
    return i == std::string::npos ? std::string() : FileName.substr(0, i + 1);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& FileName, std::uint64_t MaxSize) {
    auto fail = [&](const char* what, int code) {
        throw EFOpenError(std::string(what) + " file \"" + FileName + "\". " + std::strerror(code));
    };
    TFile file(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) fail("Cannot open", errno);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) fail("Cannot read", errno);
    if (S_ISDIR(st.st_mode)) fail("Cannot open", EISDIR);
    if (static_cast<std::uint64_t>(st.st_size) > MaxSize)
        throw EFileTooLarge("Cannot read file \"" + FileName + "\". It holds " + std::to_string(st.st_size) +
                            " bytes, more than the " + std::to_string(MaxSize) + " it may have");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("Cannot read", errno);
        if (n == 0) break;  // shorter than it was a moment ago
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

void ReplaceFileContents(const std::string& FileName, const std::string& Contents) {
    const std::string temp = FileName + ".new";
    auto fail = [&](int code) {
        ::unlink(temp.c_str());
        throw EOSError("Can't save \"" + FileName + "\": " + std::strerror(code));
    };
    // A read-only file stays as it is, as on Windows, though POSIX would rename over it (and
    // root may write anything).
    struct stat st {};
    if (::stat(FileName.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) fail(EACCES);
    if (const int code = WriteNewFile(temp, Contents)) fail(code);
    if (::rename(temp.c_str(), FileName.c_str()) != 0) fail(errno);
    SyncFolderOf(FileName);
}

namespace native {

std::string WorkingFolder() {
    std::string folder(4096, '\0');
    while (!::getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE) throw EOSError(std::string("Can't read the working folder: ") + std::strerror(errno));
        folder.resize(folder.size() * 2);
    }
    return folder.c_str();
}

void SetWorkingFolder(const std::string& folder) {
    if (::chdir(folder.c_str()) != 0)
        throw EOSError("Can't return to the working folder \"" + folder + "\": " + std::strerror(errno));
}

}  // namespace native
