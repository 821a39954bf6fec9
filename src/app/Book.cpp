/*
 * Ties the book's classes to content symbols by filling a registry that the caller owns. The
 * program and the page tours call it on a fresh Registry before building the Stage or Harness that
 * takes it.
 */
#include "app/Book.h"

#include <memory>

#include "common/RowTable.h"
#include "exercises/ChoiceRowsExercise.h"
#include "exercises/DragMatchAltExercise.h"
#include "exercises/DragMatchExercise.h"
#include "exercises/GoodPopup.h"
#include "exercises/GridDropExercise.h"
#include "exercises/GroupSortExercise.h"
#include "exercises/LineMatchExercise.h"
#include "exercises/MultiSelectExercise.h"
#include "exercises/WrongPopup.h"
#include "pages/AutoReturnClip.h"
#include "pages/ListenStrip.h"
#include "pages/ReadAloudPage.h"
#include "platform/Registry.h"
#include "shell/Intro.h"
#include "shell/RootScreen.h"
#include "shell/SubPager.h"
#include "shell/UnitHost.h"
#include "shell/UnitPager.h"
#include "shell/UnitsMenu.h"

namespace book {

void register_book(platform::Registry& registry) {
    // These classes have one symbol each, named here directly.
    registry.bind<RootScreen>("RootScreen");
    registry.bind<Intro>("korbeni1MU43_1");
    registry.bind<UnitsMenu>("korbeni1MU44_8");
    registry.bind<UnitHost>("Book_data0");
    // The pagers take their symbols from row tables that book_sounds also walks, so a new row
    // there reaches both the binding and the sound list.
    RowTable::bind<UnitPager>(registry, UnitPager::rows());
    RowTable::bind<SubPager>(registry, SubPager::rows());
    // From here on each class supplies its own symbols through bind_all.
    ReadAloudPage::bind_all(registry);
    GoodPopup::bind_all(registry);
    WrongPopup::bind_all(registry);
    MultiSelectExercise::bind_all(registry);
    ChoiceRowsExercise::bind_all(registry);
    DragMatchExercise::bind_all(registry);
    DragMatchAltExercise::bind_all(registry);
    GridDropExercise::bind_all(registry);
    GroupSortExercise::bind_all(registry);
    LineMatchExercise::bind_all(registry);
    ListenStrip::bind_all(registry);
    AutoReturnClip::bind_all(registry);
}

}  // namespace book
