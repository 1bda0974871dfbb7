#pragma once
// One way of placing a game camera. Every drawn frame each mode held by the camera's mode list first
// resolves the entity it frames (UpdateTargetPosOrient) and then computes a whole candidate view in
// its Update: camera position, orientation, look-at point (target position plus target offset) and
// field of view. The list blends the candidates of up to four modes by their weights; the game camera
// hands the result, with its shakes, to the engine camera.
//
// Class tree: Vand_CameraMode (abstract) with the debug fly camera; Vand_CameraMode_Shared (a camera
// volume's shared settings) with the default follow, glide, static, fixed-angle (with chat and
// hand-power), rail (with spiral) cameras. Create builds the mode for a volume's camera type.
//
// World axes: +Y is down, so the world's up is (0, -1, 0). A camera looks along the third column of
// its orientation. Modes run on the frame's game time, except the debug fly camera (real time).
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraVolumeData.h"

class Vand_ClientEntity_Player;
class Vand_GameCamera;

class Vand_CameraMode
{
public:
	static constexpr f32 kfPi = 3.14159265f;

	// Builds the mode for the data's camera type, copies the volume's settings into it and gives it
	// the volume's GUID; null for a type outside 0 to 7 or when no memory can be had. The caller's
	// mode list owns it from then on.
	static Vand_CameraMode* Create(const Vand_GameCamera& rxCamera, const Vand_CameraVolumeData& rxData, u32 uVolumeGuid);

	explicit Vand_CameraMode(const Vand_GameCamera& rxCamera);
	virtual ~Vand_CameraMode() = default;
	Vand_CameraMode(const Vand_CameraMode&) = delete;
	Vand_CameraMode& operator=(const Vand_CameraMode&) = delete;

	// This frame's camera position, orientation and look-at point.
	virtual void Update() = 0;
	// Copies the volume's settings that the mode uses; the base uses none.
	virtual void SetData(const Vand_CameraVolumeData&) {}
	virtual CameraType GetType() const { return NUM_CAMERA_TYPES; }
	virtual bool IsEnabledOverrideLookAtOffset() const { return false; }
	virtual f32 GetLookAtOffset() const { return 0.0f; }
	// The GUID of the entity framed: the camera's own player.
	virtual u32 GetTarget() const;
	// The orientation from which the player's controls take their camera-relative directions.
	virtual const Kelvo_Matrix_3x3& GetLookOrientation() const { return m_xCameraOrientation; }
	// Horizontal, radians: the game camera's default.
	virtual f32 GetFOV() const;
	// Whether a blend into this mode must end at once, asked with the blended camera position.
	virtual bool IsCutForced(const Kelvo_Vector_3&) const { return false; }

	// Resolves the target: a client player, else a game client physical object, else a renderable of
	// the GUID GetTarget gives, and the camera's own player when there is none (or for 999).
	void UpdateTargetPosOrient();
	// The player whose camera holds the mode; never null.
	const Vand_ClientEntity_Player* GetPlayer() const;
	// The look-at point: the target position plus the target offset.
	Kelvo_Vector_3 GetLookAtPoint() const { return m_xTargetPosition + m_xTargetOffset; }

	// An orientation looking from one point at another, with no roll; the identity when they are the
	// same point. Every mode's aim and the game camera's blended and detached views use it.
	static void LookFromTo(Kelvo_Matrix_3x3& xOut, const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo);

	const Vand_GameCamera* m_xParent; // not owned
	Kelvo_Vector_3 m_xCameraPosition;
	Kelvo_Matrix_3x3 m_xCameraOrientation;
	Kelvo_Vector_3 m_xTargetPosition;
	Kelvo_Matrix_3x3 m_xTargetOrientation;
	Kelvo_Vector_3 m_xTargetOffset;
	u32 m_uCameraVolumeGuid;	  // 999 for a mode made without a volume
	f32 m_fInterpolationWeight; // owned by the mode list
	f32 m_fOffsetSpeed;		  // nothing reads it

protected:
	// The last step of the modes that look at their target: aims from the camera position at the
	// look-at point.
	void AimAtLookAtPoint() { LookFromTo(m_xCameraOrientation, m_xCameraPosition, GetLookAtPoint()); }

private:
	void TargetPlayer(const Vand_ClientEntity_Player& rxPlayer, bool bRaise, f32 fOffset);
	void TargetEntity(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation, f32 fOffset);
};
