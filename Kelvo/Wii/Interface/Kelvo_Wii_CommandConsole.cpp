#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"

// A black, untextured panel, a border of 7.5 spaces and small text.
void Kelvo_CommandConsole::Platform_Initialise()
{
	SetBorderX(7.5f);
	SetFontScale(0.55f);
	SetTexture(-1);
	SetBackgroundColour(0xFF000000u);
}
