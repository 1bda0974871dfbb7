#pragma once
// The hierarchy actor the factory builds: it owns the animated model, made at the start and deleted
// at the finish, so every play starts from a fresh instance. Its animation timers follow the
// cutscene's clock, advanced at most once per change of it; while the track moves the actor, the
// primary animation's duration follows the track's speed.
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor_Hierarchy.h"

class Kelvo_ClientCutscene_Actor_Hierarchy : public Kelvo_Cutscene_Actor_Hierarchy
{
public:
	explicit Kelvo_ClientCutscene_Actor_Hierarchy(Kelvo_Cutscene* pxCutscene) : Kelvo_Cutscene_Actor_Hierarchy(pxCutscene) {}
	~Kelvo_ClientCutscene_Actor_Hierarchy() override = default;

	void Initialise() override;
	void InitialiseAttachments() override;
	void Finish() override;
	void Render() override;
	void RenderShadow() override;
	u32 GetAnimationFlagsForLastFrame() const override;
	void GetSoundPosition(Kelvo_Vector_3& rxPosition) const override;
	Kelvo_Animation* GetAnimation() override { return Animation; }
	const Kelvo_Animation* GetAnimation() const override { return Animation; }
	void UpdateAnimTimers() override;

	// The animation operations of the events. An index reads the cutscene's animation names; an empty
	// name, or no model, does nothing (-1 for the secondary ones). fTime is the event's time on the
	// cutscene's clock: the animation starts as late as that lies after the timers' last advance.
	void ChangeAnimation(int iAnimationIndex, float fTime, int iFlags, float fTweenDuration);
	void ChangeAnimation(u32 uAnimationHash, float fTime, int iFlags, float fTweenDuration);
	void PlayAnimationToPos(int iAnimationIndex, float fTime, float fStartTimer, float fEndTimer, int iFlags,
							float fTweenDuration);
	int PlaySecondaryAnimation(int iAnimationIndex, float fTime, int iFlags, float fWeight, float fTweenDuration,
							   bool bAutoRemove);
	int PlaySecondaryAnimationToPos(int iAnimationIndex, float fTime, float fStartTimer, float fEndTimer, int iFlags,
									float fWeight, float fTweenDuration, bool bAutoRemove);
	void RemoveSecondaryAnimation(int iHandle);
	// uFlags 0x1 sets the texture animation's sequence, 0x2 its speed.
	void ChangeTextureAnimation(int iSequence, float fSpeed, u32 uFlags);

	// The play flag that removes a secondary animation once it has played.
	static constexpr int kiAnimFlagAutoRemove = 0x8;

	Kelvo_Animation* Animation = nullptr;
	float LastAnimTimer = 0.0f;

private:
	// The track's speed now; 0 without tracks.
	float TrackSpeed() const;
	// The hash of the indexed animation name; 0 for an empty name.
	u32 AnimationHash(int iAnimationIndex) const;
};
