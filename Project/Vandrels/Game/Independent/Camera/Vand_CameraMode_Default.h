#pragma once
// The camera of ordinary play. It orbits behind its own player (whatever its target says) at the
// follow distance of the game type; turns with the look input or towards a locked-on target; swings
// behind the direction of travel; looks down slopes; settles its pitch after landings; keeps its
// height steady through jumps (the tracked height lags the feet); and is pulled in by level geometry
// through the two springs of Vand_CameraFollow. Its field of view comes from the table whenever its
// flags give it its own (as its constructor's do).
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode_Shared.h"

class Vand_ClientEntity_Player;

class Vand_CameraMode_Default : public Vand_CameraMode_Shared
{
public:
	static constexpr f32 dbg_fCameraTiltLimit = 1.2566371f; // the look input's pitch step per frame
	static constexpr f32 kfLowestPitch = -1.0471976f;		  // looking 60 degrees down
	static constexpr f32 dbg_fCameraXConstraintLower = 0.5235988f; // looking 30 degrees up
	static constexpr f32 kfLockedTargetPitchBias = -0.25f;
	static constexpr f32 kfTravelSpeed = 0.1f; // metres per second
	static constexpr f32 kfLandingDelay = 0.35f;
	static constexpr f32 kfGlideHeightOffset = 2.0f;
	static constexpr f32 kfNotTracking = 999.0f; // a tracked height this large or more: not yet tracking
	static constexpr u16 kusNearSpringFlags = 0x2304;
	static constexpr u16 kusFarSpringFlags = 0x2104;

	// With bBehindPlayer the camera starts level behind the player's facing, otherwise it continues
	// the game camera's last view.
	Vand_CameraMode_Default(const Vand_GameCamera& rxCamera, bool bBehindPlayer);

	void Update() override;

	// Whether the two console variables have been registered in this run (they are only once).
	static bool s_bConsoleVariablesRegistered;

	f32 m_fLookOrientX = 0.0f; // pitch, positive looks up
	f32 m_fLookOrientY = 0.0f; // heading, not wrapped
	f32 m_fCurrentOffsetNear;
	f32 m_fCurrentOffsetFar;
	Kelvo_Vector_3 m_xVelocitySamples[4] = {};
	u32 m_uCurrentVelocitySample = 0;
	Kelvo_Vector_3 m_xTrackingPlayerPos{0.0f, 1000.0f, 0.0f};
	f32 m_fOnGroundTimer = 0.0f;
	bool m_bLanding = false;

private:
	static void RegisterConsoleVariables();
	void TurnTowardsLockedTarget(const Vand_ClientEntity_Player& rxPlayer, const Kelvo_Vector_3& F, f32 dt);
	void TurnByLookInput(const Vand_ClientEntity_Player& rxPlayer, f32 dt);
	void LockBehind(const Vand_ClientEntity_Player& rxPlayer, f32 dt);
	void FollowTravel(const Kelvo_Vector_3& A, f32 s, f32 dt);
	void UpdateLanding(const Vand_ClientEntity_Player& rxPlayer, f32 dt);
	void TiltTowardsSlope(const Vand_ClientEntity_Player& rxPlayer, const Kelvo_Vector_3& A, f32 s, f32 dt);
	void TrackHeight(const Vand_ClientEntity_Player& rxPlayer, const Kelvo_Vector_3& F, f32 dt);
};
