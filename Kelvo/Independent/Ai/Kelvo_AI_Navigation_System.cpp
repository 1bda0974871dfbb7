#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"

Kelvo_AI_Navigation_Handler Kelvo_AI_Navigation_System::s_xHandler;
int Kelvo_AI_Navigation_System::s_iTestWaypointsResult = -1;

void Kelvo_AI_Navigation_System::Initialise()
{
	s_xHandler.Reset();
	s_iTestWaypointsResult = -1;
}

void Kelvo_AI_Navigation_System::Reset() { Initialise(); }

void Kelvo_AI_Navigation_System::Shutdown() { s_xHandler.Reset(); }
