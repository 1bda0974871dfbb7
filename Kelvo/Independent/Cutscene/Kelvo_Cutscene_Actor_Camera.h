#pragma once
// A cutscene camera: follows its tracks, aims along the track or at a camera-target actor, can play
// a keyframed camera animation on top and shake like a hand-held camera. The cutscene's active
// camera drives the view (the client class hands the pose to the engine camera).
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"

class Kelvo_Hierarchy_Anim;

class Kelvo_Cutscene_Actor_Camera : public Kelvo_Cutscene_Actor
{
public:
	u32 GetChunkSize() override;
	bool LoadFromChunk(const Kelvo_Chunk_Actor* pxHeader, Kelvo_Cutscene_ChunkReader& rxIn) override;
	static constexpr int kiAnimationFlagLoop = 0x1;
	static constexpr int kiAnimationFlagKeepLookAt = 0x20000000;

	explicit Kelvo_Cutscene_Actor_Camera(Kelvo_Cutscene* pxCutscene);
	~Kelvo_Cutscene_Actor_Camera() override = default;

	void Initialise() override;
	void Update(float fFrameTime) override;
	u32 GetDefaultTrackFlags() const override;
	// Starts the named camera animation (-1: none) as if it had started at fTime on the cutscene's
	// clock.
	virtual void ChangeAnimation(int iAnimationIndex, float fTime, int iFlags);
	// Looks at the cutscene's actor of that name; null looks at nothing. The target name is kept.
	void SetCameraTarget(const char* szName);

	bool m_bHandheldCamera = false;
	float m_fHandheldFrequency = 4.0f;
	float m_fHandheldPitch = 0.1f;
	float m_fHandheldYaw = 0.1f;
	float m_fHandheldRoll = 0.05f;
	float m_fHandheldSpeedScale = 1.0f;
	float m_fHandheldMinScale = 0.2f;
	Kelvo_String m_xTargetName;
	float m_fInitialFOV;
	Kelvo_Cutscene_Actor* Target = nullptr;
	const Kelvo_Hierarchy_Anim* m_pxAnim = nullptr;
	float m_fAnimTimer = 0.0f;
	float m_fLastAnimUpdateTime = 0.0f;
	int m_iAnimationFlags = 0;
	float m_fCurrentFOV;

protected:
	void WriteRecord(Kelvo_Cutscene_ChunkWriter& rxOut) const override;

private:
	void AimAtTarget(const Kelvo_Cutscene_Track& rxTrack);
	void ApplyAnimation();
	void ApplyHandheldNoise(const Kelvo_Cutscene_Track& rxTrack);
};
