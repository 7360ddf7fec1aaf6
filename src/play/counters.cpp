#include "play/counters.h"

namespace shootz {

PlayCounters playCounters;

}  // namespace shootz
