// The game's hooks of the cutscenes: no cutscene, actor, event or attachment kinds of its own, and the
// cameras' starting field of view.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Attachment.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

Kelvo_Cutscene* Kelvo_Cutscene::Project_AllocateCutscene(int, const Kelvo_String&) { return nullptr; }

Kelvo_Cutscene_Actor* Kelvo_Cutscene_Actor::Project_AllocateActor(int, bool, Kelvo_Cutscene*) { return nullptr; }

Kelvo_Cutscene_Event* Kelvo_Cutscene_Event::Project_AllocateEvent(int, Kelvo_Cutscene*) { return nullptr; }

Kelvo_Cutscene_Attachment* Kelvo_Cutscene_Attachment::Project_AllocateAttachment(Kelvo_Cutscene_Actor_Hierarchy*, int)
{
	return nullptr;
}

// 75 degrees.
float Kelvo_Cutscene::Project_GetDefaultInitialFOV() { return 1.3089969f; }
