#pragma once
// The client half of a playable character. It holds the registry, the owner (the local player's
// GUID, 999 while the AI plays the character), the character type, and the character's game camera,
// which the in-game render pass runs through UpdateCamera once per drawn frame. The fields the
// cameras read (facing, locked target, look input, pitch bias, the camera locks) are set by the
// character's moves and input, which come with the characters; until then nothing forbids a switch.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ClientEntity_Actor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ServerEntity_Actor.h"

class Vand_GameCamera;
struct Vand_Player_ControlData;

class Vand_ClientEntity_Player : public Vand_ClientEntity_Actor
{
public:
	static constexpr u32 kuHashSize = 4;
	// m_uPlayerFlags.
	static constexpr u32 kuLockCameraBehind = 0x1;
	static constexpr u32 kuHardLockCameraBehind = 0x2;

	Vand_ClientEntity_Player(u32 uGuid, VAND_CHARACTER_TYPE eCharacterType);
	~Vand_ClientEntity_Player() override;

	// Under human control.
	bool IsActive() const { return m_uOwnerGUID != NO_GUID; }
	// No fly camera, no move other than the melee idle, no hand power.
	virtual bool CanSwitch() const { return true; }
	// Once per drawn frame from the render pass: switches the debug fly camera to follow
	// "Player.FlyCamera", takes the camera's view from the owning local player once it exists, and
	// runs the camera.
	virtual void UpdateCamera();
	// The local player's control data, or null while the AI plays the character or no such local
	// player exists.
	const Vand_Player_ControlData* GetControlData() const;
	// Holds the camera where it is (it only turns towards its target), or lets it go again.
	void DetachCamera(bool bDetach);

	virtual Kelvo_Vector_3 GetFeetPos() const { return GetCurrentPosition(); }
	// The height of the character's collision shape above its feet; 0 without a body.
	virtual f32 GetHeightForCamera() const;
	const Kelvo_Vector_3& GetPlayerPosition() const { return GetCurrentPosition(); }
	void GetLookAtPosition(Kelvo_Vector_3& rxOut) const { rxOut = GetCurrentPosition(); }
	const Kelvo_Matrix_3x3& GetPlayerOrientation() const { return GetCurrentOrientation(); }
	f32 GetYOrientation() const { return m_fOrientY; }
	u32 GetLockedGuid() const { return m_uLockedGuid; }
	f32 GetControlLookHorizontal() const { return m_fControlLookHorizontal; }
	f32 GetControlLookVertical() const { return m_fControlLookVertical; }
	f32 GetCameraPitchBias() const { return m_fCameraPitchBias; }
	bool GetLockCameraBehind() const { return (m_uPlayerFlags & kuLockCameraBehind) != 0; }
	bool GetHardLockCameraBehind() const { return (m_uPlayerFlags & kuHardLockCameraBehind) != 0; }

	// The live player entity with the GUID, or null.
	static Vand_ClientEntity_Player* FindPlayer(u32 uGuid);
	// Starts the shake on every player's camera; each camera tests its own range.
	static void StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration, u32 uSourceGuid,
										f32 fMaxDistance);
	static void StartShakeForAllPlayers(f32 fAmplitude, f32 fFrequency, f32 fDuration,
										const Kelvo_Vector_3& xSourcePosition, f32 fMaxDistance);
	// "Player.FlyCamera" and "Player.FlySpeed", removed at the next reset.
	static void AddConsoleCommands();

	u32 m_uOwnerGUID = 999;
	VAND_CHARACTER_TYPE m_eCharacterType;
	Vand_GameCamera* m_pxGameCamera; // owned
	bool m_bNeedToSetCamIdx = true;
	f32 m_fOrientY = 0.0f; // the facing heading, radians
	f32 m_fControlSpeed = 0.0f;	   // the movement stick's push, 0 to 1
	f32 m_fControlOrientY = 0.0f; // the heading the player is asked to turn to, radians
	u32 m_uLockedGuid = 999;
	f32 m_fControlLookHorizontal = 0.0f;
	f32 m_fControlLookVertical = 0.0f;
	f32 m_fCameraPitchBias = 0.0f; // 0 for none
	u32 m_uPlayerFlags = 0;

	static bool s_bFlyCamera;
	static f32 s_fFlySpeed; // metres per second
	static Kelvo_Hashed_List<Vand_ClientEntity_Player> s_xList;
};
