// The group-sort exercise on the real content: cells that refuse nothing, homes that a
// failure moves onto the cells, and the check that a success switches off.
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
    for (int k = 0; k < 8; ++k) drop_on(drag(k), cells[k]);
    EXPECT_EQ(at("drag0"), at("ch00"));
    EXPECT_EQ(at("drag1"), at("ch00"));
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

TEST_F(GroupSort, AfterAFailureARightItemCallsItsCellHome) {
    const XY start4 = at("drag4");
    drop_on("drag0", "ch01");
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(at("drag0"), at("ch01"));
    EXPECT_EQ(at("drag4"), start4) << "the wrong ones keep their start as home";
    drop_nowhere("drag0");
    EXPECT_EQ(at("drag0"), at("ch01")) << "it returns to its cell";
    ASSERT_TRUE(click("againBtn"));
    EXPECT_EQ(at("drag0"), at("ch01")) << "the reset leaves it there";
    EXPECT_EQ(wrong(), nullptr);
    EXPECT_EQ(e->counter, 1);
}

TEST_F(GroupSort, APressDoesNotChangeTheDrawingOrder) {
    const auto before = ex->child_index(c("drag0"));
    drop_on("drag0", "ch00");
    EXPECT_EQ(ex->child_index(c("drag0")), before);
}

}  // namespace
