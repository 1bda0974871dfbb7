#pragma once
// Switches the primary animation of the target: a hierarchy actor changes (or plays to a position) the
// cutscene's animation of the index, as if it had started at the event's time; a camera actor starts
// its camera animation of the index. The two top bits of the flags are the event's own: play to a
// position, and (hierarchy actors) leave the animation's movement out.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"

class Kelvo_ClientCutscene_Actor_Hierarchy;

class Kelvo_Cutscene_Event_AnimationChange : public Kelvo_Cutscene_Event
{
public:
	static constexpr int kiFlagPlayToPosition = int(0x80000000u);
	static constexpr int kiFlagIgnoreMovement = 0x40000000;
	// The flags the actor's plain and play-to-position operations are given.
	static constexpr int kiActorFlags = 0x3FFFFFFF;
	static constexpr int kiActorFlagsToPosition = 0x3FFFFFFE;

	explicit Kelvo_Cutscene_Event_AnimationChange(Kelvo_Cutscene* pxCutscene, int iType = TYPE_ANIMATION_CHANGE)
		: Kelvo_Cutscene_Event(pxCutscene, iType)
	{
	}

	void Trigger(Kelvo_Cutscene* pxCutscene) override;
	// Loads the animation through the target unless it is loaded already.
	void LoadFiles() override;
	// Gives up the animation's name slot (once, however many events share it).
	void PreDestructionCleanup(Kelvo_Cutscene* pxCutscene) override;

	int m_iAnimationIndex = -1;
	int m_iAnimationFlags = 1;
	float m_fTweenDuration = 0.2f;
	float m_fStartTimer = 0.0f;
	float m_fEndTimer = 0.0f;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;

	// The target as a hierarchy actor with its animation operations, or none.
	Kelvo_ClientCutscene_Actor_Hierarchy* HierarchyTarget() const;
	bool PlaysToPosition() const { return (m_iAnimationFlags & kiFlagPlayToPosition) != 0; }
};
