/*
 * Carries out the program's file operations on the host's real disk, logging those that change
 * something and failing where a test has asked for it. Names pass through Local before they reach
 * the disk, while log lines and error texts keep the caller's spelling. Delete and rename answer
 * false and leave their reason in the machine's lastError; reading and replacing throw instead.
 * FileStep runs just before a change to the disk, so a simulated kill finds it not yet made.
 * TTempFolder gives a test a working folder of its own for all this to act on.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/headless/Headless.h"
#include "platform/headless/State.h"

namespace fs = std::filesystem;

namespace {
// The program names files the Windows way; here either separator will do.
fs::path Local(const std::string& name) {
    std::string p = name;
    for (char& c : p)
        if (c == '\\') c = '/';
    return fs::path(p);
}

// Counts down to the kill: after KillAtFileStep(2) the first step lowers 2 to 1 and goes on, the
// second reaches 0 and throws. At 0 the countdown is off, so later steps run normally.
void FileStep() {
    if (int& due = Headless::M().killAtFileStep; due > 0 && --due == 0) throw Headless::TKilled{};
}
}  // namespace

// The host's own, so that what the program names is what a test finds on disk.
extern const char PathDelim = '/';

// The error code keeps a bad path from throwing; it simply counts as absent, and so does a folder.
bool FileExists(const std::string& FileName) {
    std::error_code ec;
    return fs::is_regular_file(Local(FileName), ec);
}

bool DeleteFile(const std::string& FileName) {
    // Ahead of the log entry, so a killed delete leaves neither a line in the log nor a change on
    // disk.
    FileStep();
    Headless::Record("DeleteFile " + FileName);
    auto& m = Headless::M();
    // Checked before the file is looked up, so the arranged failure is used up even when the file
    // doesn't exist.
    if (m.failNextDelete) {
        m.lastError = *m.failNextDelete;
        m.failNextDelete.reset();
        return false;
    }
    std::error_code ec;
    // fs::remove would also take an empty folder, so anything but a regular file is turned away
    // here as not found.
    if (!fs::is_regular_file(Local(FileName), ec)) {
        m.lastError = std::strerror(ENOENT);
        return false;
    }
    if (!fs::remove(Local(FileName), ec)) {
        m.lastError = ec.message();
        return false;
    }
    return true;
}

// Worth reading only straight after a call that answered false: success doesn't clear the text of
// an earlier failure.
std::string LastSystemErrorText() { return Headless::M().lastError; }

std::optional<std::string> KnownPicturesFolder() { return std::nullopt; }

bool RenameFile(const std::string& OldName, const std::string& NewName) {
    FileStep();
    Headless::Record("RenameFile " + OldName + " " + NewName);
    auto& m = Headless::M();
    std::error_code ec;
    // fs::rename may replace an existing target without a word, so a taken new name is refused
    // beforehand. When the old file is missing and the new name is taken, the reason given is
    // EEXIST.
    if (!fs::is_regular_file(Local(OldName), ec) || fs::exists(Local(NewName), ec)) {
        m.lastError = std::strerror(fs::exists(Local(NewName), ec) ? EEXIST : ENOENT);
        return false;
    }
    fs::rename(Local(OldName), Local(NewName), ec);
    if (ec) m.lastError = ec.message();
    return !ec;
}

bool SetCurrentDir(const std::string& Dir) {
    Headless::Record("SetCurrentDir " + Dir);
    std::error_code ec;
    fs::current_path(Local(Dir), ec);
    return !ec;
}

std::string ExtractFilePath(const std::string& FileName) {
    // The Windows separators, and the host's own.
    const size_t i = FileName.find_last_of("\\:/");
    // The separator stays on: "C:\a\b.txt" gives "C:\a\", "C:b.txt" gives "C:", and a bare "b.txt"
    // gives an empty string.
    return i == std::string::npos ? std::string() : FileName.substr(0, i + 1);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& FileName, std::uint64_t MaxSize) {
    const fs::path path = Local(FileName);
    std::error_code ec;
    // Asked first, because some systems let fopen open a folder and fail only at the read.
    if (fs::is_directory(path, ec)) throw EFOpenError("Cannot open file \"" + FileName + "\". It is a folder");
    // Compared as files on disk, not as text, so another spelling of the same path fails too. The
    // existence check comes first because equivalent needs a file to compare.
    if (const auto& injected = Headless::M().failReads;
        injected && fs::exists(path, ec) && fs::equivalent(path, injected->first, ec))
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + injected->second);
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
    const std::uintmax_t size = fs::file_size(path, ec);
    // Refused before any byte is read, so an oversized file costs no memory. A file of exactly
    // MaxSize bytes still passes.
    if (!ec && size > MaxSize) {
        std::fclose(f);
        throw EFileTooLarge("Cannot read file \"" + FileName + "\". It holds " + std::to_string(size) +
                            " bytes, more than the " + std::to_string(MaxSize) + " it may have");
    }
    std::vector<std::uint8_t> bytes;
    // Grown by doubling, a big file would briefly take twice its size.
    if (!ec) bytes.reserve(std::size_t(size));
    std::uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before the stream is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw EFOpenError("Cannot read file \"" + FileName + "\". " + std::strerror(errno));
    return bytes;
}

// Writes the whole text to a ".new" file beside the target, then renames it over the target, so
// the old contents stay complete until the new ones are.
void ReplaceFileContents(const std::string& FileName, const std::string& Contents) {
    Headless::Record("Write " + FileName);
    const fs::path path = Local(FileName);
    const fs::path temp = fs::path(path.string() + ".new");
    // Never returns: it removes the half-made file and throws, so the lines after a call to it
    // rely on success. An error in the removal is ignored to keep the first reason.
    auto fail = [&](const std::string& reason) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw EOSError("Can't save \"" + FileName + "\": " + reason);
    };
    std::error_code ec;
    // A read-only file stays as it is, as the system keeps it, whoever asks.
    if (fs::exists(path, ec) && (fs::status(path, ec).permissions() & fs::perms::owner_write) == fs::perms::none)
        fail(std::strerror(EACCES));
    // A kill here leaves the disk as it was.
    FileStep();
    std::FILE* f = std::fopen(temp.string().c_str(), "wb");
    if (!f) fail(std::strerror(errno));
    // fwrite may only fill the buffer; the flush brings out errors such as a full disk while they
    // can still be reported.
    const bool written = std::fwrite(Contents.data(), 1, Contents.size(), f) == Contents.size() && std::fflush(f) == 0;
    // Saved because fclose may overwrite errno.
    const int e = errno;
    // fclose stands first in the condition so that the stream is closed even when the write
    // failed.
    if (std::fclose(f) != 0 || !written) fail(std::strerror(written ? errno : e));
    if (auto& injected = Headless::M().failNextReplace;
        injected && (injected->first.empty() || injected->first == FileName)) {
        // Copied before the reset, which destroys the string it comes from.
        const std::string reason = injected->second;
        injected.reset();
        fail(reason);
    }
    // A kill here skips fail, so the finished ".new" file stays beside the untouched old one, as
    // after a real crash.
    FileStep();
    fs::rename(temp, path, ec);
    if (ec) fail(ec.message());
}

namespace Headless {

TTempFolder::TTempFolder() {
    FPrevious = fs::current_path().string();
    std::random_device rd;
    // create_directory answers false for a name already taken, so only a newly made folder is
    // accepted. After 102 failed tries (attempt 0 to 101) it gives up.
    for (int attempt = 0; FPath.empty(); ++attempt) {
        const fs::path p = fs::temp_directory_path() / ("divo-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec))
            FPath = p.string();
        else if (attempt > 100)
            throw EOSError("Can't make a temporary folder in " + fs::temp_directory_path().string());
    }
    fs::current_path(FPath);
}

TTempFolder::~TTempFolder() {
    std::error_code ec;
    // The working folder is left before it is deleted, as some systems refuse to remove a folder
    // in use. Error codes keep the destructor from throwing.
    fs::current_path(FPrevious, ec);
    fs::remove_all(FPath, ec);
}

void TTempFolder::Write(const std::string& name, const std::string& contents) const {
    Write(name, std::vector<std::uint8_t>(contents.begin(), contents.end()));
}

void TTempFolder::Write(const std::string& name, const std::vector<std::uint8_t>& contents) const {
    const fs::path p = fs::path(FPath) / Local(name);
    // Lets a test write "sub\file.txt" without making "sub" first.
    fs::create_directories(p.parent_path());
    std::FILE* f = std::fopen(p.string().c_str(), "wb");
    if (!f) throw EOSError("Can't write " + p.string());
    if (!contents.empty()) std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
}

// Past the program's reads, so that a test sees the bytes even while reads are made to fail.
std::string TTempFolder::Read(const std::string& name) const {
    std::ifstream in(fs::path(FPath) / Local(name), std::ios::binary);
    if (!in) throw EFOpenError("Can't read " + (fs::path(FPath) / Local(name)).string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace Headless

namespace native {

std::string WorkingFolder() { return fs::current_path().string(); }

// Takes back what WorkingFolder returned. Unlike SetCurrentDir it logs nothing and throws on
// failure.
void SetWorkingFolder(const std::string& folder) {
    std::error_code ec;
    fs::current_path(Local(folder), ec);
    if (ec) throw EOSError("Can't return to the working folder \"" + folder + "\": " + ec.message());
}

}  // namespace native
