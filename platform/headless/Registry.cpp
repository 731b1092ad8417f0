#include "platform/Registry.h"

#include "platform/Exception.h"
#include "platform/headless/Headless.h"
#include "platform/headless/State.h"

using namespace Headless;

namespace {
std::string KeyPath(std::string key) {
    while (!key.empty() && key.back() == '\\') key.pop_back();
    while (!key.empty() && key.front() == '\\') key.erase(0, 1);
    return Lower(key);
}
}  // namespace

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    CloseKey();
    const std::string path = KeyPath(Key);
    auto& reg = M().registry;
    if (!reg.count(path)) {
        if (!CanCreate) return false;
        reg[path];
        Record("RegCreateKey " + Key);
    }
    FCurrentPath = path;
    FCurrentKey = 1;
    return true;
}

std::string TRegistry::ReadString(const std::string& Name) {
    if (!FCurrentKey) return std::string();
    auto& values = M().registry[FCurrentPath];
    auto it = values.find(Lower(Name));
    if (it == values.end()) return std::string();
    if (!it->second.isString) throw ERegistryException("Invalid data type for '" + Name + "'");
    return it->second.text;
}

void TRegistry::CloseKey() {
    FCurrentKey = 0;
    FCurrentPath.clear();
}

namespace Headless {
void SetRegistryString(const std::string& key, const std::string& name, const std::string& value) {
    M().registry[KeyPath(key)][Lower(name)] = RegistryValue{true, value, 0};
}
void SetRegistryNumber(const std::string& key, const std::string& name, std::uint32_t value) {
    M().registry[KeyPath(key)][Lower(name)] = RegistryValue{false, {}, value};
}
bool RegistryKeyExists(const std::string& key) { return M().registry.count(KeyPath(key)) != 0; }
std::size_t RegistryValueCount(const std::string& key) {
    auto it = M().registry.find(KeyPath(key));
    return it == M().registry.end() ? 0 : it->second.size();
}
}  // namespace Headless
