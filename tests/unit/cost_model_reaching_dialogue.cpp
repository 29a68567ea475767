// A part of the cost model that reaches for the dialogue: it must not compile.
#include "cost_model/load_inputs.h"
#include "dialogue/questions.h"
