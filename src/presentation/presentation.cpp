#include "presentation/presentation.h"

#include "presentation/presentation_state.h"
#include "presentation/screen.h"

namespace shootz {

PresentationState presentation;

void resetPresentation() {
    {
        auto lock = lockSoundQueue();  // the audio output may be reading the queue
        presentation = PresentationState{};
    }
    markScreenDrawn();
    resetSoundQueue();  // and its log
}

}  // namespace shootz
