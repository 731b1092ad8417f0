#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// Paths are the system's own: PathDelim separates folders ("\" on Windows).
extern const char PathDelim;
// Name inside the folder Dir: "." and "faces" give ".\faces" on Windows.
inline std::string JoinPath(const std::string& Dir, const std::string& Name) { return Dir + PathDelim + Name; }

bool FileExists(const std::string& FileName);  // a folder of that name does not count
bool DeleteFile(const std::string& FileName);
// The system's text for why the last failed file call of this thread failed (a DeleteFile).
std::string LastSystemErrorText();
// The user's own folder for pictures (My Pictures), when the system has one.
std::optional<std::string> KnownPicturesFolder();
// Gives the file a new name, never over an existing file; false, as DeleteFile, when it can't.
bool RenameFile(const std::string& OldName, const std::string& NewName);
// Makes Dir the process's working folder; false, leaving it as it was, when the system refuses.
bool SetCurrentDir(const std::string& Dir);
// The characters up to and including the last "\" or ":".
std::string ExtractFilePath(const std::string& FileName);
// Raises EFOpenError naming the file and the system's reason; a file of more than MaxSize
// bytes is refused, naming its size, before anything is read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& FileName,
                                        std::uint64_t MaxSize = std::numeric_limits<std::uint64_t>::max());
// Writes a new file beside the old one, flushes it and renames it over the old one.
// Raises EOSError naming the file and the system's reason; the old file stays whole.
void ReplaceFileContents(const std::string& FileName, const std::string& Contents);
