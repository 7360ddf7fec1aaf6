/*
 * Prints the question and reads a line until the text equals one of the two answers, moving the
 * cursor back each time.
 */
#include "flow/play_again.h"

#include "presentation/presentation.h"

namespace shootz {

Screen askPlayAgain() {
    for (;;) {
        moveTextCursor(12, 13);
        printText("Play Again? y/n", true);
        const TypedLine answer = readLine(LineKind::Text);
        if (answer.text == "y") return {ScreenId::ShowTitle};
        if (answer.text == "n") return {ScreenId::ShowCredits};
    }
}

}  // namespace shootz
