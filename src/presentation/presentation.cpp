#include "presentation/presentation.h"

#include "presentation/presentation_state.h"

namespace shootz {

PresentationState presentation;

void resetPresentation() {
    {
        auto lock = lockSoundQueue();  // the audio output may be reading the queue
        presentation = PresentationState{};
    }
    resetSoundQueue();  // and its log
}

}  // namespace shootz
