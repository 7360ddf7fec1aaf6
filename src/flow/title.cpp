#include "flow/title.h"

#include "presentation/presentation.h"

namespace shootz {

Screen showTitle() {
    for (;;)
        if (pollKey() == KeyEsc) endProgram();
}

}  // namespace shootz
