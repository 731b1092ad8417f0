/*
 * Gives the toolkit its file and folder operations over the system's ANSI calls. The simple ones
 * answer true or false and leave the reason in the thread's last error, so LastSystemErrorText has
 * to be called before another system call replaces it. Reading a file, saving one and the working
 * folder functions throw instead, with the system's text in the message. A save writes a second
 * file beside the target and renames it over the target, so a failed write leaves the old contents
 * in place.
 */
#include "platform/win32/Win.h"

#include <shlobj.h>

#include "platform/FileSystem.h"

#include <algorithm>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

extern const char PathDelim = '\\';

// False for a folder, and also when the attributes can't be read at all.
bool FileExists(const std::string& FileName) {
    const DWORD attributes = ::GetFileAttributesA(FileName.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const std::string& FileName) { return ::DeleteFileA(FileName.c_str()) != 0; }

std::string LastSystemErrorText() { return win32::SystemErrorText(::GetLastError()); }

std::optional<std::string> KnownPicturesFolder() {
    // A folder that does not exist gives S_FALSE, which FAILED lets pass, with an empty path; the
    // test of the first character catches that.
    char path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0])
        return std::nullopt;
    return std::string(path);
}

// Fails when NewName exists or lies on another volume, since neither replacing nor copying is
// asked for.
bool RenameFile(const std::string& OldName, const std::string& NewName) {
    return ::MoveFileExA(OldName.c_str(), NewName.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool SetCurrentDir(const std::string& Dir) { return ::SetCurrentDirectoryA(Dir.c_str()) != 0; }

// Keeps everything through the last "\" or ":": "C:\a\b.txt" gives "C:\a\", "C:b.txt" gives "C:",
// and a bare name gives an empty string. "/" does not count as a separator.
std::string ExtractFilePath(const std::string& FileName) {
    // A trail byte of a double-byte character may look like "\": step over whole characters.
    std::size_t end = 0;
    for (std::size_t i = 0; i < FileName.size(); ++i) {
        const char c = FileName[i];
        if (c == '\\' || c == ':')
            end = i + 1;
        else if (::IsDBCSLeadByte(static_cast<BYTE>(c)))
            ++i;
    }
    return FileName.substr(0, end);
}

// Others may write to the file meanwhile. The size is taken once: bytes added later are not read,
// and a file that shrank gives a shorter result.
std::vector<std::uint8_t> ReadFileBytes(const std::string& FileName, std::uint64_t MaxSize) {
    const TFileHandle file(::CreateFileA(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    auto fail = [&](const char* what) {
        // Read first, before building the message can change it.
        const DWORD code = ::GetLastError();
        throw EFOpenError(std::string(what) + " file \"" + FileName + "\". " + win32::SystemErrorText(code));
    };
    if (!file) fail("Cannot open");
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size)) fail("Cannot read");
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (static_cast<std::uint64_t>(size.QuadPart) > MaxSize)
        throw EFileTooLarge("Cannot read file \"" + FileName + "\". It holds " + std::to_string(size.QuadPart) +
                            " bytes, more than the " + std::to_string(MaxSize) + " it may have");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        // At most 1 MiB a call, which keeps the count within a DWORD: 2.5 MiB takes three reads.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!::ReadFile(file.Get(), bytes.data() + done, want, &n, nullptr)) fail("Cannot read");
        if (n == 0) break;  // shorter than it was a moment ago
        done += n;
    }
    bytes.resize(done);
    return bytes;
}

namespace {

// Writes the whole text to a new file; the system's error code, or 0.
DWORD WriteNewFile(const std::string& name, const std::string& contents) {
    // Not shared with anyone while it is written; a file left under this name is emptied and
    // reused.
    TFileHandle file(
        ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ::GetLastError();
    std::size_t done = 0;
    while (done < contents.size()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(contents.size() - done, 1u << 20));
        if (!::WriteFile(file.Get(), contents.data() + done, want, &n, nullptr)) return ::GetLastError();
        // A write that succeeds with no bytes would otherwise repeat forever.
        if (n == 0) return ERROR_WRITE_FAULT;
        done += n;
    }
    // The contents must be on the disk before the rename puts them under the real name.
    if (!::FlushFileBuffers(file.Get())) return ::GetLastError();
    // Closed by hand so that an error is seen; Release keeps the destructor from closing the
    // handle again.
    if (!::CloseHandle(file.Release())) return ::GetLastError();
    return 0;
}

}  // namespace

void ReplaceFileContents(const std::string& FileName, const std::string& Contents) {
    // In the same folder, so the rename stays on one volume.
    const std::string temp = FileName + ".new";
    // The code comes as an argument because DeleteFileA may replace the last error.
    auto fail = [&](DWORD code) {
        ::DeleteFileA(temp.c_str());
        throw EOSError("Can't save \"" + FileName + "\": " + win32::SystemErrorText(code));
    };
    // Windows refuses to rename over a read-only file; Wine does not, so ask first.
    const DWORD attributes = ::GetFileAttributesA(FileName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) fail(ERROR_ACCESS_DENIED);
    if (const DWORD code = WriteNewFile(temp, Contents)) fail(code);
    if (!::MoveFileExA(temp.c_str(), FileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail(::GetLastError());
}

namespace native {

std::string WorkingFolder() {
    std::string folder(MAX_PATH, '\0');
    for (;;) {
        // Returns the length without the zero when the folder fits, otherwise the size needed with
        // it. A path of 300 characters returns 301 for the first buffer of 260, then 300. The loop
        // asks again in case the folder changed in between.
        const DWORD n = ::GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
        if (n == 0) win32::ThrowLastError("Can't read the working folder");
        if (n < folder.size()) {
            folder.resize(n);
            return folder;
        }
        folder.resize(n);  // the size asked for, with its terminating zero
    }
}

void SetWorkingFolder(const std::string& folder) {
    if (!::SetCurrentDirectoryA(folder.c_str()))
        win32::ThrowLastError("Can't return to the working folder \"" + folder + "\"");
}

}  // namespace native
