/*
 * Stops on an illegal argument by throwing, or through the host without exceptions.
 */
#include "presentation/errors.h"

#include "presentation/host/platform.h"

namespace shootz {

void illegalFunctionCall() {
#if defined(__cpp_exceptions)
    throw IllegalFunctionCall();
#else
    platform().stopOnError(IllegalFunctionCallMessage);
#endif
}

}  // namespace shootz
