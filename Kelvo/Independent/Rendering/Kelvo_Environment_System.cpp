#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"

#include "Kelvo/Independent/Rendering/Kelvo_Environment.h"

Kelvo_Environment* Kelvo_Environment_System::s_pxCurrentEnvironment = nullptr;

void Kelvo_Environment_System::Initialise()
{
	delete s_pxCurrentEnvironment;
	s_pxCurrentEnvironment = new Kelvo_Environment;
}

void Kelvo_Environment_System::Reset() { Initialise(); }

void Kelvo_Environment_System::Shutdown()
{
	delete s_pxCurrentEnvironment;
	s_pxCurrentEnvironment = nullptr;
}
