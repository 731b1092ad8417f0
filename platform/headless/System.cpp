// The headless machine's state, and how its backend records and delivers what happens.
#include <cctype>

#include "platform/Application.h"
#include "platform/headless/State.h"

namespace Headless {

Machine& M() {
    static Machine machine;
    return machine;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Record(std::string entry) { M().log.push_back(std::move(entry)); }

void Deliver(const std::function<void()>& event) {
    try {
        event();
    } catch (const std::exception& e) {
        if (!Application) throw;
        Application->ShowException(e);
    }
}

}  // namespace Headless
