/*
 * Defines the two key arrays, zeroed before any code runs.
 */
#include "Kelvo/Independent/Input/Kelvo_UserInput.h"

u8 Kelvo_UserInput::CurrentInput[NUM_KEYS] = {};
u8 Kelvo_UserInput::PreviousInput[NUM_KEYS] = {};
