#include "presentation/presentation.h"

#include "presentation/pacing.h"

namespace shootz {

void resetPresentation() {
    resetModelClock();
    resetScreen();
    resetTimer();
    clearTypeAhead();
    setRandomState(0);
    resetSound();
}

}  // namespace shootz
