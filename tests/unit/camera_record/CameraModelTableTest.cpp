// The built-in model table: which byte pairs it answers, with which flags, and
// what a family's unknown model byte falls back to.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Camera/CameraModelTable.h"

namespace
{
// What one family must look like, written out apart from the table itself so the two can be
// compared. A change to the built-in table has to be repeated here.
struct FamilyShape
{
    unsigned char family;
    // Kept in table order, because the row test compares it as a sequence and not as a set.
    std::vector<int> models;
    // The subset of models whose row carries a series name; the colour flag expected of a row
    // depends on whether it is in here.
    std::set<int> seriesRows;
    bool colorOnPlainRows;
    bool colorOnSeriesRows;
    std::set<int> tallyRows; // rows that offer tally
    // The flags for a model byte the family does not list. They can differ from its rows: family
    // 0x11 offers tally on model 0x07 but not in its fallback.
    bool fallbackColor;
    bool fallbackTally;
};

// Both ends are included: Range(0x10, 0x17) gives eight models.
std::vector<int> Range(int first, int last)
{
    std::vector<int> v;
    for (int m = first; m <= last; ++m)
        v.push_back(m);
    return v;
}

// Appends the parts in the order given without sorting, so the caller must list them in table
// order.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Used for families in which every listed row offers tally.
std::set<int> All(const std::vector<int>& v)
{
    return {v.begin(), v.end()};
}

const std::vector<FamilyShape>& Shapes()
{
    // 8 + 2 + 8 + 4 + 4 = 26 models. Family 0x07 has the same list without 0x0D and 0x0E, so 24.
    static const std::vector<int> f06 = Join({Range(0x01, 0x08), {0x0D, 0x0E}, Range(0x10, 0x17), Range(0x20, 0x23), Range(0x30, 0x33)});
    static const std::vector<int> f07 = Join({Range(0x01, 0x08), Range(0x10, 0x17), Range(0x20, 0x23), Range(0x30, 0x33)});
    // Only families 0x08 and 0x11 lose colour on their series rows; in the others the two colour
    // values are equal.
    static const std::vector<FamilyShape> shapes = {
        {0x01, Range(0x03, 0x08), {0x08}, true, true, {}, true, false},
        {0x02, {0x01, 0x02}, {0x01, 0x02}, true, true, {}, true, false},
        {0x03, {0x01}, {}, true, true, {0x01}, true, true},
        {0x04, {0x10, 0x14}, {}, true, true, {0x10, 0x14}, true, true},
        {0x05, {0x0F, 0x13}, {}, true, true, {}, true, false},
        {0x06, f06, {}, true, true, All(f06), true, true},
        {0x07, f07, {}, true, true, All(f07), true, true},
        {0x08, Join({Range(0x01, 0x08), Range(0x11, 0x18)}), {0x01, 0x02, 0x03, 0x11, 0x12, 0x13}, true, false, {}, true, false},
        {0x10, {0x01}, {0x01}, true, true, {}, true, false},
        {0x11, Join({Range(0x01, 0x07), {0x11, 0x13}}), {0x03, 0x04, 0x13}, true, false, {0x07}, true, false},
    };
    return shapes;
}

TEST(CameraModelTable, HoldsTenFamiliesOfEightyNineRows)
{
    // The sum of the model lists in Shapes(): 6 + 2 + 1 + 2 + 2 + 26 + 24 + 16 + 1 + 9.
    EXPECT_EQ(CameraModelTable::RowCount(), 89u);
    std::map<int, std::vector<int>> byFamily;
    std::set<std::string> names;
    for (std::size_t i = 0; i < CameraModelTable::RowCount(); ++i)
    {
        const CameraModel& row = CameraModelTable::Rows()[i];
        // Rows are collected in table order, so a swapped, repeated or missing row makes the
        // comparison at the end fail.
        byFamily[row.family].push_back(row.model);
        EXPECT_TRUE(names.insert(row.name).second) << "name used twice: " << row.name;
        EXPECT_NE(std::string(row.name), CameraModelTable::NO_MODEL);
    }
    // Equal counts rule out a family that Shapes() does not know. A family missing from the table
    // would then show up below as an empty list, since operator[] creates one.
    ASSERT_EQ(byFamily.size(), Shapes().size());
    for (const FamilyShape& shape : Shapes())
        EXPECT_EQ(byFamily[shape.family], shape.models) << "family " << int(shape.family);
}

TEST(CameraModelTable, EveryRowHasItsFamilysFlagsAndSeries)
{
    for (const FamilyShape& shape : Shapes())
        for (int m : shape.models)
        {
            const CameraModel row = CameraModelTable::Lookup(shape.family, static_cast<unsigned char>(m));
            // Decides which colour value applies: family 0x08 model 0x01 is a series row and
            // expects no colour, while model 0x04 is a plain row and expects it.
            const bool series = shape.seriesRows.count(m) > 0;
            SCOPED_TRACE(testing::Message() << "family " << int(shape.family) << " model " << m);
            EXPECT_NE(std::string(row.name), CameraModelTable::NO_MODEL);
            // A series name only has to contain the series word, while a plain row must have an
            // empty text and not a null pointer.
            if (series)
                EXPECT_NE(std::string(row.seriesName).find(CameraModelTable::SERIES_WORD), std::string::npos)
                    << row.seriesName;
            else
                EXPECT_STREQ(row.seriesName, "");
            EXPECT_EQ(row.colorAdjustable, series ? shape.colorOnSeriesRows : shape.colorOnPlainRows);
            EXPECT_EQ(row.tallyCapable, shape.tallyRows.count(m) > 0);
        }
}

// Tries every byte value the family does not list, so gaps inside a range, such as 0x09 to 0x0C in
// family 0x06, are covered as well as the ends.
TEST(CameraModelTable, UnknownModelBytesFallBackPerFamily)
{
    for (const FamilyShape& shape : Shapes())
        for (int m = 0; m < 256; ++m)
        {
            if (std::find(shape.models.begin(), shape.models.end(), m) != shape.models.end())
                continue;
            const CameraModel row = CameraModelTable::Lookup(shape.family, static_cast<unsigned char>(m));
            SCOPED_TRACE(testing::Message() << "family " << int(shape.family) << " model " << m);
            EXPECT_STREQ(row.name, CameraModelTable::NO_MODEL);
            EXPECT_STREQ(row.seriesName, "");
            EXPECT_EQ(row.colorAdjustable, shape.fallbackColor);
            EXPECT_EQ(row.tallyCapable, shape.fallbackTally);
        }
}

TEST(CameraModelTable, UnknownFamiliesOfferColourAndTally)
{
    std::set<int> known;
    for (const FamilyShape& shape : Shapes())
        known.insert(shape.family);
    for (int family = 0; family < 256; ++family)
    {
        if (known.count(family))
            continue;
        // 0x01, 0x08 and 0x10 are listed models in some known families, so a lookup that matched
        // on the model byte alone would return a real name here.
        for (int m : {0x00, 0x01, 0x08, 0x10, 0xFF})
        {
            const CameraModel row = CameraModelTable::Lookup(static_cast<unsigned char>(family), static_cast<unsigned char>(m));
            EXPECT_STREQ(row.name, CameraModelTable::NO_MODEL);
            EXPECT_STREQ(row.seriesName, "");
            EXPECT_TRUE(row.colorAdjustable);
            EXPECT_TRUE(row.tallyCapable);
        }
    }
}
} // namespace
