// The group-sort exercise on the real content: cells that refuse nothing and share
// themselves out, the cells a failure keeps the right items to, and the check that a
// success switches off.
#include <string>

#include "DragFixture.h"
#include "exercises/ArmedControl.h"
#include "exercises/GroupSortExercise.h"

namespace {

using book::ArmedControl;
using book::GroupSortExercise;

class GroupSort : public DragFixture {
protected:
    void SetUp() override { e = &make<GroupSortExercise>("Symbol54copy5_194"); }
    GroupSortExercise* e = nullptr;
};

TEST_F(GroupSort, EveryItemOnACellOfItsGroupSucceedsAlsoSeveralOnOneCell) {
    const char* cells[] = {"ch00", "ch00", "ch02", "ch03", "ch13", "ch11", "ch13", "ch13"};
    std::vector<std::pair<std::string, std::string>> on;
    for (int k = 0; k < 8; ++k) on.emplace_back(drag(k), cells[k]);
    for (const auto& [item, cell] : on) drop_on(item, cell);
    expect_laid_out(on);
    heard();
    ASSERT_TRUE(click("checkBtn"));
    h.frames(1);
    ASSERT_NE(good(), nullptr);
    EXPECT_TRUE(played(heard(), "AllUn/effect/true.mp3"));
    EXPECT_FALSE(c("checkBtn").pointer_input());
    EXPECT_FALSE(c("checkBtn").hand_cursor());
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(reacts(drag(k)));
    ASSERT_TRUE(click("againBtn"));
    EXPECT_EQ(good(), nullptr);
    EXPECT_TRUE(c("checkBtn").pointer_input());
    EXPECT_TRUE(ArmedControl::armed(c("checkBtn"), *e, "checkWords"));
    EXPECT_TRUE(reacts("drag0"));
}

TEST_F(GroupSort, AnItemOfTheOtherGroupGoesHomeAndEveryFailureSounds) {
    const XY home0 = at("drag0");
    drop_on("drag0", "ch10");
    EXPECT_EQ(at("drag0"), at("ch10")) << "cells refuse nothing";
    heard();
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(click("checkBtn"));
        h.frames(1);
        ASSERT_NE(wrong(), nullptr);
        EXPECT_EQ(wrong()->current_frame(), 2);
        EXPECT_TRUE(played(heard(), "AllUn/effect/false.mp3"));
    }
    EXPECT_EQ(at("drag0"), home0);
    EXPECT_EQ(e->counter, 3);
}

TEST_F(GroupSort, AfterAFailureARightItemKeepsToItsCellUntilAgainSendsItToItsStart) {
    const XY start0 = at("drag0"), start4 = at("drag4");
    drop_on("drag0", "ch01");
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(at("drag0"), at("ch01"));
    EXPECT_EQ(at("drag4"), start4) << "the wrong ones wait where they started";
    drop_nowhere("drag0");
    EXPECT_EQ(at("drag0"), at("ch01")) << "it returns to its cell";
    ASSERT_TRUE(click("againBtn"));
    EXPECT_EQ(at("drag0"), start0) << "again starts over";
    EXPECT_EQ(wrong(), nullptr);
    EXPECT_EQ(e->counter, 1);
    drop_nowhere("drag0");
    EXPECT_EQ(at("drag0"), start0) << "no cell keeps it any more";
}

// After a failure the user moves an item that was right into the other group: the
// judging sends it back to where it started, not into the cell it once lay on, so the
// check after that does not pass on a placement the user never made.
TEST_F(GroupSort, AnItemMovedIntoTheWrongGroupAfterAFailureGoesBackToItsStart) {
    std::vector<XY> starts;
    for (int k = 0; k < 8; ++k) starts.push_back(at(drag(k)));
    const char* cells[] = {"ch00", "ch01", "ch02", "ch03", "ch10", "ch11", "ch12", "ch12"};
    for (int k = 0; k < 7; ++k) drop_on(drag(k), cells[k]);  // drag7 stays at its start
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(wrong(), nullptr);
    close(wrong());
    drop_on("drag0", "ch10");
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(wrong(), nullptr);
    EXPECT_EQ(at("drag0"), starts[0]);
    EXPECT_EQ(c("drag0").scale_x(), 1.0);
    expect_laid_out({{"drag4", "ch10"}});
    close(wrong());
    drop_on("drag7", "ch12");
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(good(), nullptr) << "drag0 lies on no cell";
    EXPECT_NE(wrong(), nullptr);
    ASSERT_TRUE(click("againBtn"));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(at(drag(k)), starts[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(c(drag(k)).scale_x(), 1.0) << k;
    }
}

TEST_F(GroupSort, APressDoesNotChangeTheDrawingOrder) {
    const auto before = ex->child_index(c("drag0"));
    drop_on("drag0", "ch00");
    EXPECT_EQ(ex->child_index(c("drag0")), before);
}

}  // namespace
