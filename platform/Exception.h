#pragma once
#include <stdexcept>
#include <string>

// The toolkit's error family: every platform failure is one of these, with a message that
// names what failed and on which file, key or call.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A file could not be opened.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file is larger than its reader accepts: refused before anything is read.
class EFileTooLarge : public EFOpenError {
public:
    using EFOpenError::EFOpenError;
};

// A file opened but holds no picture we can decode.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A settings file could not be written.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// A call into the operating system failed; the message carries the system's own text.
class EOSError : public Exception {
public:
    using Exception::Exception;
};

// A registry value could not be read as asked.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// A COM object could not be created.
class EOleSysError : public Exception {
public:
    using Exception::Exception;
};

// A COM object does not offer an interface asked of it.
class EIntfCastError : public Exception {
public:
    using Exception::Exception;
};
