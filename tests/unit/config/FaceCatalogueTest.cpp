#include <gtest/gtest.h>

#include "config/FaceCatalogue.h"

namespace {

// Names compare as the settings reader compares section names; the first of equal names wins.
TEST(FaceCatalogue, FindsANameAsTheSettingsReaderWould) {
    const TFaceCatalogue c({"Oval", " Tall", "", "WIDE", "wide"});
    const struct {
        const char* name;
        std::int32_t number;
    } cases[] = {{"Oval", 0}, {"oval", 0}, {"Tall", 1}, {"Tall ", 1}, {"wide", 3}, {"", 2}, {"Round", -1}};
    for (const auto& k : cases) EXPECT_EQ(c.Find(k.name), k.number) << '"' << k.name << '"';
    EXPECT_EQ(TFaceCatalogue().Find(""), -1);
}

TEST(FaceCatalogue, RemovingAFaceMovesTheFacesAfterItDownOne) {
    TFaceCatalogue c({"Oval", "Tall"});
    c.Add("Wide");
    c.Add("Mine");
    c.Remove(1);
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"Oval", "Wide", "Mine"}));
    EXPECT_EQ(c.Find("Mine"), 2);
    c.Remove(3);  // no such face
    c.Remove(-1);
    EXPECT_EQ(c.Count(), 3);
    c.Remove(2);
    EXPECT_EQ(c.Name(c.Count() - 1), "Wide");
}

}  // namespace
