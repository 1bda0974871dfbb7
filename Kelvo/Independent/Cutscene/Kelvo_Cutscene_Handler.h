#pragma once
// The store of a level's cutscenes and the sets that record which of them are current. Every set is
// keyed by the hash of the cutscene's name. A start or an end is recorded in a pending set and
// reaches the current set at the system's next update, so a cutscene that ends during a frame stays
// current, not playing, for the rest of that frame; an end and a start between two updates cancel.
// Only the store owns its cutscenes.
#include "Kelvo/Independent/Core/Kelvo_TemplateHashTree.h"

class Kelvo_Cutscene;
class Kelvo_Cutscene_Actor;

class Kelvo_Cutscene_Handler
{
public:
	typedef Kelvo_TemplateHashTree<Kelvo_Cutscene*> CutsceneTree;

	Kelvo_Cutscene_Handler() = default;
	Kelvo_Cutscene_Handler(const Kelvo_Cutscene_Handler&) = delete;
	Kelvo_Cutscene_Handler& operator=(const Kelvo_Cutscene_Handler&) = delete;

	// False, storing nothing, when the name's hash is stored already or the store is being walked.
	bool AddCutscene(Kelvo_Cutscene* pxCutscene);
	Kelvo_Cutscene* GetCutsceneByHash(u32 uHash) const;
	void CutsceneStarted(Kelvo_Cutscene* pxCutscene);
	void CutsceneFinished(Kelvo_Cutscene* pxCutscene);
	// The first actor with that GUID over every stored cutscene, playing or not.
	Kelvo_Cutscene_Actor* FindCutsceneActor(u32 uGuid);

	// Moves the pending starts into the current set and the pending ends out of it.
	void SettlePendingSets();
	// Finishes every current cutscene, empties the sets and deletes every stored cutscene.
	void StopAndDeleteAll();

	static u32 s_uFindCutsceneActorGuid;

	CutsceneTree m_xCutsceneStorage;
	CutsceneTree m_xCurrentCutscenes;
	CutsceneTree m_xInitialisingCutscenes;
	CutsceneTree m_xFinishingCutscenes;
};
