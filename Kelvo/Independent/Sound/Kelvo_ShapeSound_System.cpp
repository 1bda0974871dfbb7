/*
 * Owns the one shape-sound registry; Reset and Shutdown both empty it, and Initialise does
 * nothing.
 */
#include "Kelvo/Independent/Sound/Kelvo_ShapeSound_System.h"

Kelvo_ShapeSound_Handler Kelvo_ShapeSound_System::s_xHandler;

void Kelvo_ShapeSound_System::Initialise() {}
void Kelvo_ShapeSound_System::Reset() { s_xHandler.Reset(); }
void Kelvo_ShapeSound_System::Shutdown() { s_xHandler.Reset(); }
