#pragma once
// The camera of one player character, owned by its client entity and updated once per drawn frame
// from the in-game render pass (through the player's UpdateCamera), before the world is drawn.
//
// Each update finds the camera volume the player stands in and keeps the mode list in step with it
// (a new mode blended in or cut to, an older one brought back, a default follow camera when the
// player is in no volume), lets every mode compute its pose, then works out the frame's pose (a
// cutscene's camera, a detached camera, the debug fly camera, a blend or the front mode) and places
// the engine camera of its view with up to four shakes. With two local players outside the
// mini-games camera 0 draws the left half of the screen and camera 1 the right half.
//
// No allocation per frame: modes are made only when the player changes volume (or the debug camera
// is switched); the shakes and mode slots are fixed arrays.
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraModeList.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraShake.h"

class Vand_ClientEntity_CameraVolume;
class Vand_ClientEntity_Player;
struct Vand_Player_ControlData;

class Vand_GameCamera
{
public:
	static constexpr f32 kfDefaultFOV = 1.3089981f;		// about 75 degrees
	static constexpr f32 kfFOVTolerance = 0.008726646f; // half a degree
	static constexpr f32 kfSplitScreenAspect = 0.5f;
	static constexpr f32 kfDefaultBlendTime = 1.0f;
	static constexpr u32 kuNumShakes = 4;

	explicit Vand_GameCamera(const Vand_ClientEntity_Player& rxPlayer);
	~Vand_GameCamera();
	Vand_GameCamera(const Vand_GameCamera&) = delete;
	Vand_GameCamera& operator=(const Vand_GameCamera&) = delete;

	// The frame's volume choice, the modes' poses and the engine camera; always 1.
	u32 Update();
	// Chooses, makes, brings back or blends modes by the player's camera volume; always 1.
	u32 UpdateCameraVolume();
	// Works out the frame's pose from the modes and places the engine camera with it. Nothing at all
	// while a cutscene drives the camera.
	void SetCamera();
	// Shakes a copy of the pose, places and frames the engine camera of m_iCameraIndex and records the
	// unshaken pose. The field of view is passed on when forced or when it changed by more than the
	// tolerance.
	void SetCamera(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOriMat, f32 fFOV, bool bForceFOV);

	// The GUID of the player entity: the target of modes whose volume names none.
	u32 GetDefaultTarget() const;
	// The player's local control data, or null.
	const Vand_Player_ControlData* GetControlData() const;
	static f32 GetDefaultFOV() { return kfDefaultFOV; }
	const Kelvo_Matrix_3x3& GetFinalCameraOri() const { return m_xFinalOrientation; }
	// The angles of the front mode's look orientation; zero without a front mode.
	Kelvo_Euler_3 GetCameraLookOrient() const;
	// Sets the look angles of a front default follow camera; nothing for another front mode.
	void SetDefaultCameraOrient(f32 fOrientX, f32 fOrientY);
	bool IsDefaultCameraActive() const;
	// A shake in the first free slot when its source is nearer than fMaxDist to the camera's last
	// unshaken position; dropped when all four slots run. The GUID form follows a renderable entity
	// (none for 999 or an unknown GUID); the other form a fixed position.
	void StartShake(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid, f32 fMaxDist);
	void StartShake(f32 fAmplitude, f32 fFrequency, f32 fDuration, const Kelvo_Vector_3& xSourcePosition, f32 fMaxDist);

	const Vand_ClientEntity_Player* m_xPlayer; // the owner, never null, not owned
	s32 m_iCameraIndex = 0;
	Vand_CameraModeList m_xModeList;
	Kelvo_Vector_3 m_xFinalPosition{0.0f, 0.0f, 0.0f};
	Kelvo_Matrix_3x3 m_xFinalOrientation{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
	bool m_bDetached = false;
	Vand_CameraShake m_axCameraShakes[kuNumShakes];

private:
	void ChangeVolume(const Vand_ClientEntity_CameraVolume& rxVolume, u32 uCurrentGuid);
	void BlendBackToDefaultCamera();
	// The first free shake slot when the source is nearer than fMaxDist to the last unshaken camera
	// position, else null.
	Vand_CameraShake* FreeShakeInRange(const Kelvo_Vector_3& xSourcePosition, f32 fMaxDist);
};
