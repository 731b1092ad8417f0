#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The faces in the order Names gives them: a face's number is its place, counting from 0.
class TFaceCatalogue {
public:
    TFaceCatalogue() = default;
    explicit TFaceCatalogue(std::vector<std::string> Names) : FNames(std::move(Names)) {}

    std::int32_t Count() const { return static_cast<std::int32_t>(FNames.size()); }
    // Number runs from 0 to Count() - 1.
    const std::string& Name(std::int32_t Number) const { return FNames.at(static_cast<std::size_t>(Number)); }
    const std::vector<std::string>& Names() const { return FNames; }

    void Add(std::string Name) { FNames.push_back(std::move(Name)); }
    // The faces after it move down one.
    void Remove(std::int32_t Number);
    // The first face whose name is Name as the settings reader compares section names; -1 when none.
    std::int32_t Find(const std::string& Name) const;

private:
    std::vector<std::string> FNames;
};
