/*
 * Runs the base update before the turning step, and skips both for an actor without tracks.
 */
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Shape.h"

void Kelvo_Cutscene_Actor_Shape::Update(float fFrameTime)
{
	if (NumberOfTracks <= 0)
		return;
	Kelvo_Cutscene_Actor::Update(fFrameTime);
	if (!m_bAttached)
		UpdateOrientation();
}
