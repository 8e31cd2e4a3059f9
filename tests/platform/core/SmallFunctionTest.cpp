#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/SmallFunction.h"

namespace {

struct Box {
    std::size_t value = 0;
};

using Reader = engine::SmallFunction<std::string(const Box&, std::size_t)>;

// What a copy answers once the callable it was copied from is gone: one kept in place (a member
// pointer), and one too large or not plain bytes (a captured list), kept on the heap.
TEST(SmallFunctionTest, CopiesAnswerAsTheOriginalAfterItIsGone) {
    std::optional<Reader> original = Reader(
        [member = &Box::value](const Box& b, std::size_t add) { return std::to_string(b.*member + add); });
    std::vector<Reader> copies{*original};
    original = Reader([names = std::vector<std::string>{"zero", "one", "two"}](
                          const Box& b, std::size_t add) { return names.at(b.value + add); });
    copies.push_back(*original);
    Reader assigned;
    assigned = copies.back();
    original.reset();

    const Box box{1};
    EXPECT_EQ(copies[0](box, 41), "42");
    EXPECT_EQ(copies[1](box, 1), "two");
    EXPECT_EQ(assigned(box, 0), "one");
    EXPECT_TRUE(static_cast<bool>(assigned));
    EXPECT_FALSE(static_cast<bool>(Reader()));
}

}  // namespace
