// Linked into every benchmark: it ends on SIGTERM, SIGINT and SIGHUP.
#include "end_on_signals.h"

namespace {

const bool kEndsOnSignals = (EndOnSignals(), true);

}  // namespace
