/*
 * Defines five global switches, all off at program start; Initialise turns them off again,
 * discarding whatever was set before it.
 */
#include "Kelvo/Independent/Debugging/Kelvo_Debugging.h"

bool Kelvo_Debugging::HighlightCurves = false;
bool Kelvo_Debugging::GraphicNovel = false;
bool Kelvo_Debugging::GraphicNovel2 = false;
bool Kelvo_Debugging::Wireframe = false;
bool Kelvo_Debugging::WolfVision = false;

void Kelvo_Debugging::Initialise()
{
	HighlightCurves = false;
	GraphicNovel = false;
	GraphicNovel2 = false;
	Wireframe = false;
	WolfVision = false;
}
