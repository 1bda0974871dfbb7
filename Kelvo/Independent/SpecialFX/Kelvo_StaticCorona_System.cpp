/*
 * Forwards the lifecycle to one shared handler; Initialise overwrites its array pointer, so free
 * the array first.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_System.h"

Kelvo_StaticCorona_Handler Kelvo_StaticCorona_System::s_xHandler;

void Kelvo_StaticCorona_System::Initialise() { s_xHandler = Kelvo_StaticCorona_Handler(); }
void Kelvo_StaticCorona_System::Reset() { s_xHandler.Free(true); }
void Kelvo_StaticCorona_System::Shutdown() { s_xHandler.Free(false); }
