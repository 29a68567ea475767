// A front that reaches for the dialogue's own state: it must not compile, as a front sees only
// the dialogue's public headers (dialogue.h, screen.h and what they use).
#include "dialogue/dialogue.h"
#include "dialogue/session.h"
