#pragma once
// The dialogue store's records by name hash: one tree each of events, lines and line templates. The
// trees hold pointers; the records file themselves when made and leave when destroyed. Records filed
// before the reset point (the core sound files) are permanent and survive level resets.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_Dialogue_Event;
class Kelvo_Dialogue_Line;
class Kelvo_Dialogue_Line_Template;

class Kelvo_Dialogue_Handler
{
public:
	Kelvo_Dialogue_Event* FindEvent(u32 uHashID) const;
	Kelvo_Dialogue_Line* FindLine(u32 uHashID) const;
	Kelvo_Dialogue_Line_Template* FindLineTemplate(u32 uHashID) const;
	// Every event's last played item back to none (before a saved state is applied).
	void ResetInGameState();
	// Marks every record filed so far permanent (the sound system's start-up, after the core sounds).
	void SetResetPoint();

	Kelvo_TemplateHashTree<Kelvo_Dialogue_Event*> m_xEventTree;
	Kelvo_TemplateHashTree<Kelvo_Dialogue_Line*> m_xLineTree;
	Kelvo_TemplateHashTree<Kelvo_Dialogue_Line_Template*> m_xLineTemplateTree;
};
