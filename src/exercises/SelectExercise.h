#pragma once

#include "exercises/Exercise.h"

namespace book {

// What the two picking families (multi-select and choice rows) share beyond the
// protocol: their try-again popup, closed by removeTry, and their againBtn, armed with
// PlayAgain and taking pointer input only while armed. Each family writes its own
// PlayAgain.
class SelectExercise : public Exercise {
public:
    explicit SelectExercise(const Protocol& protocol) : Exercise(protocol) {}

    void numberOfTry();
    void removeTry(platform::PointerEvent& e);
    void createRefreshBtn();
    void removeRefreshBtn();
    // A right judging, before the family takes its items' input away: the GoodPopup,
    // checkBtn disarmed (finalResult), againBtn armed.
    void judged_right();
    virtual void PlayAgain(platform::PointerEvent& e) = 0;
};

}  // namespace book
