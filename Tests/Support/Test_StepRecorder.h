#pragma once
// The names of the steps a start-up, reset or shutdown sequence runs, in order, seen through the
// sequence's step observer.
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Core.h"

// Runs pfnSequence with a recording observer installed through pfnSetObserver (removed afterwards).
std::vector<std::string> Test_RecordSteps(void (*pfnSetObserver)(Kelvo_Core::StepObserver), void (*pfnSequence)());
