#include "Kelvo/Independent/Light/Kelvo_GI_Solution.h"

void Kelvo_GI_Solution::Initialise() {}
void Kelvo_GI_Solution::Reset() {}
void Kelvo_GI_Solution::Shutdown() {}
