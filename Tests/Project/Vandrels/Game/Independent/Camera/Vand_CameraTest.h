#pragma once
// The game camera's tests: stub players (the least player entity, placed and turned by the test),
// camera volumes, the frame's clocks set by hand, and the settings and engine cameras the cameras
// read, all put back when the test ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Box.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Support/Test_Maths.h"

// A player entity whose rendered velocity the test sets (it is what a player without a body reports).
class Vand_CameraTest_Player : public Vand_ClientEntity_Player
{
public:
	Vand_CameraTest_Player(u32 uGuid, VAND_CHARACTER_TYPE eType)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, eType)
	{
	}
	void SetVelocity(const Kelvo_Vector_3& xVelocity) { m_xCurrentVelocity = xVelocity; }
};

class Vand_CameraTest : public ::testing::Test
{
protected:
	static constexpr u32 kuPlayerGuid = 2000;
	static constexpr f32 kfFrame = 1.0f / 60.0f;

	Vand_CameraTest();
	~Vand_CameraTest() override;

	// A player entity at the position, facing the heading.
	Vand_CameraTest_Player& AddPlayer(u32 uGuid = kuPlayerGuid, const Kelvo_Vector_3& xFeet = Kelvo_Vector_3(0, 0, 0),
										f32 fHeading = 0.0f);
	static void Place(Vand_ClientEntity_Player& rxPlayer, const Kelvo_Vector_3& xFeet, f32 fHeading = 0.0f);
	// A local player (GUID 1000 + index) owning the player entity; its control data is the test's.
	Vand_Player& AddLocalPlayer(u32 uIndex, Vand_ClientEntity_Player* pxOwned = nullptr);
	// An active camera volume of the type and priority; the whole world without boxes.
	Vand_ClientEntity_CameraVolume& AddVolume(u32 uGuid, CameraType eType, s32 iPriority = 50,
											  const Kelvo_Bounding_Box* pxBox = nullptr);
	// The clocks of one frame: its real time, its game time at the scale, and the local scaled time
	// moved on by the game time.
	static void SetFrameTime(f32 fFrameTime, f32 fTimeScale = 1.0f);
	// A frame of the camera's update.
	static void Frame(Vand_ClientEntity_Player& rxPlayer, f32 fFrameTime = kfFrame, f32 fTimeScale = 1.0f);

	static Vand_GameCamera& CameraOf(Vand_ClientEntity_Player& rxPlayer) { return *rxPlayer.m_pxGameCamera; }

	std::vector<std::unique_ptr<Vand_CameraTest_Player>> m_axPlayers;
	std::vector<std::unique_ptr<Vand_ClientEntity_CameraVolume>> m_axVolumes;
	std::vector<std::unique_ptr<Vand_Player>> m_axLocalPlayers;

private:
	f32 m_fFrameTime, m_fGameTime, m_fLocalScaledTime;
	VAND_GAMETYPES m_eGameType;
	u32 m_uNumberOfLocalPlayers;
	s32 m_iNumberOfCameras;
	f32 m_fScreenAspect;
	bool m_bCutscene;
	bool m_bFlyCamera;
	f32 m_fFlySpeed;
};
