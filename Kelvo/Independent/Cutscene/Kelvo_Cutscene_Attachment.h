#pragma once
// Something hung on a marker of a hierarchy actor's model (a model, a shape, another actor, an entity,
// a corona or a particle effect), switched on and off by the cutscene's events through its id. The
// carrying actor starts, moves, draws and finishes it with its own model. Each kind reacts to being
// switched in HandleActiveStatusChange; this base only keeps the state.
#include "Kelvo/Independent/Core/Kelvo_String.h"

class Kelvo_Animation;
class Kelvo_Cutscene_Actor_Hierarchy;

class Kelvo_Cutscene_Attachment
{
public:
	// m_uFlags: active from the cutscene's start.
	static constexpr u32 kuFlagActiveAtStart = 0x1;

	explicit Kelvo_Cutscene_Attachment(Kelvo_Cutscene_Actor_Hierarchy* pxActor) : m_pxActor(pxActor) {}
	virtual ~Kelvo_Cutscene_Attachment() = default;
	Kelvo_Cutscene_Attachment(const Kelvo_Cutscene_Attachment&) = delete;
	Kelvo_Cutscene_Attachment& operator=(const Kelvo_Cutscene_Attachment&) = delete;

	virtual int GetType() const { return -1; }
	// Active at the start when flagged.
	virtual void Initialise();
	// Inactive.
	virtual void Finish();
	virtual void Update(float) {}
	virtual void Render() {}
	virtual void RenderShadow() {}
	virtual void PreDestructionCleanup() {}
	virtual void InvalidateBonesUpdateFrameStamp() {}
	virtual void HandleActiveStatusChange() {}

	// A change of state runs HandleActiveStatusChange once; the present state changes nothing.
	void Activate(bool bActive);

	Kelvo_Cutscene_Actor_Hierarchy* m_pxActor;
	Kelvo_String m_xMarkerName;
	u32 m_uFlags = kuFlagActiveAtStart;
	Kelvo_String m_xName;
	u32 m_uID = 0;
	bool m_bActive = false;
	Kelvo_Animation* m_pxAnimation = nullptr;
};
