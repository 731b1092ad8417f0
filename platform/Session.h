#pragma once
#include <cstdint>
#include <string>

#include "platform/Types.h"

// A name that one process of the user's session holds at a time: a named mutex in the
// session's own namespace. The holder keeps it until the object goes.
class TSessionLock {
public:
    explicit TSessionLock(const std::string& Name);
    ~TSessionLock();
    TSessionLock(const TSessionLock&) = delete;
    TSessionLock& operator=(const TSessionLock&) = delete;
    // False when another process (or object) of the session holds the name already.
    bool Acquired() const { return FAcquired; }

private:
    std::string FName;
    THandle FHandle = 0;
    bool FAcquired = false;
};

// Posts the message to the first top-level window of the class, without waiting for it to be
// handled; false when there is no such window.
bool PostToWindowClass(const std::string& ClassName, std::uint32_t Message);
