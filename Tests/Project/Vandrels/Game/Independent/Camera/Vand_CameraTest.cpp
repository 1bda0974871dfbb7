/*
 * Gives each camera test a known set of the process-wide values that the cameras read, and puts
 * them back afterwards. The constructor saves the old values as members before it writes its own,
 * and the destructor deletes the test's entities and then restores them. In between, the Add
 * helpers create entities that the fixture's vectors own and hand out references to them. Time
 * moves only when a test calls SetFrameTime, or Frame, which sets the clocks and then runs one
 * player's camera on them.
 */
#include "Tests/Project/Vandrels/Game/Independent/Camera/Vand_CameraTest.h"

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"

// The old values are read in the initialiser list because the body overwrites them. A further
// global changed by a test needs a member, a read here and a restore in the destructor.
Vand_CameraTest::Vand_CameraTest()
	: m_fFrameTime(Kelvo_Timers::s_fFrameTime), m_fGameTime(Kelvo_Timers::s_fGameTime),
	  m_fLocalScaledTime(Kelvo_Timers::s_fLocalScaledTime), m_eGameType(Vand_Settings::s_eGameType),
	  m_uNumberOfLocalPlayers(Vand_Settings::s_uNumberOfLocalPlayers), m_iNumberOfCameras(Kelvo_Camera::s_iNumberOfCameras),
	  m_fScreenAspect(Kelvo_Camera::s_fPhysicalScreenXOverYAspectRatio),
	  m_bCutscene(Kelvo_Render::s_bCutsceneHasCameraControl), m_bFlyCamera(Vand_ClientEntity_Player::s_bFlyCamera),
	  m_fFlySpeed(Vand_ClientEntity_Player::s_fFlySpeed)
{
	// Entities are filed in classified lists, whose nodes come from these pools.
	Kelvo_ClassifiedList_System::Initialise();
	// The follow cameras sweep their springs through the physics world: empty unless a test loads one.
	Kelvo_Physics_System::Reset();
	Vand_Settings::s_eGameType = VAND_GAMETYPE_NORMAL;
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
	Kelvo_Camera::SetNumberOfCameras(1);
	Kelvo_Camera::SetPhysicalScreenAspectRatio(4.0f / 3.0f);
	Kelvo_Render::s_bCutsceneHasCameraControl = false;
	Vand_ClientEntity_Player::s_bFlyCamera = false;
	Vand_ClientEntity_Player::s_fFlySpeed = 15.0f;
	Kelvo_Timers::s_fLocalScaledTime = 0.0f;
	// This adds a frame to the local scaled time, so the reset to 0 has to come first. A test
	// therefore starts at 1/60 s, not at 0.
	SetFrameTime(kfFrame);
}

Vand_CameraTest::~Vand_CameraTest()
{
	// Cleared by hand because members are destroyed only after this body: the entities would
	// otherwise outlive the physics reset and the restored settings.
	m_axPlayers.clear();
	m_axVolumes.clear();
	m_axLocalPlayers.clear();
	Kelvo_Physics_System::Reset();
	Kelvo_Timers::s_fFrameTime = m_fFrameTime;
	Kelvo_Timers::s_fGameTime = m_fGameTime;
	Kelvo_Timers::s_fLocalScaledTime = m_fLocalScaledTime;
	Vand_Settings::s_eGameType = m_eGameType;
	Vand_Settings::s_uNumberOfLocalPlayers = m_uNumberOfLocalPlayers;
	Kelvo_Camera::SetNumberOfCameras(m_iNumberOfCameras);
	Kelvo_Camera::SetPhysicalScreenAspectRatio(m_fScreenAspect);
	Kelvo_Render::s_bCutsceneHasCameraControl = m_bCutscene;
	Vand_ClientEntity_Player::s_bFlyCamera = m_bFlyCamera;
	Vand_ClientEntity_Player::s_fFlySpeed = m_fFlySpeed;
	// SetCameraIndex picks the slot that the calls after it write to. The slots and the index are
	// not saved: they end at neutral values and at index 0, whatever they were before.
	for (u32 i = 0; i < Kelvo_Camera::kuNumberOfCameraSlots; ++i)
	{
		Kelvo_Camera::SetCameraIndex(i);
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, 0.0f, 0.0f));
		Kelvo_Camera::SetPosition(Kelvo_Vector_3(0.0f, 0.0f, 0.0f));
	}
	Kelvo_Camera::SetCameraIndex(0);
}

Vand_CameraTest_Player& Vand_CameraTest::AddPlayer(u32 uGuid, const Kelvo_Vector_3& xFeet, f32 fHeading)
{
	// The vector holds pointers, so references handed out earlier stay valid when it grows.
	m_axPlayers.emplace_back(new Vand_CameraTest_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK));
	Vand_CameraTest_Player& rxPlayer = *m_axPlayers.back();
	Place(rxPlayer, xFeet, fHeading);
	return rxPlayer;
}

void Vand_CameraTest::Place(Vand_ClientEntity_Player& rxPlayer, const Kelvo_Vector_3& xFeet, f32 fHeading)
{
	Kelvo_Matrix_3x3 xFacing;
	Kelvo_Euler_3(0.0f, fHeading, 0.0f).ToMatrix(xFacing);
	rxPlayer.TeleportTo(xFeet, xFacing);
	// The heading is held twice, in the orientation matrix and in this angle. A test that turns a
	// player must change both, or they disagree.
	rxPlayer.m_fOrientY = fHeading;
}

Vand_Player& Vand_CameraTest::AddLocalPlayer(u32 uIndex, Vand_ClientEntity_Player* pxOwned)
{
	m_axLocalPlayers.emplace_back(new Vand_Player(1000 + uIndex));
	Vand_Player& rxLocal = *m_axLocalPlayers.back();
	rxLocal.SetLocalPlayerIndex(uIndex);
	if (pxOwned)
		pxOwned->m_uOwnerGUID = rxLocal.GetGuid();
	return rxLocal;
}

Vand_ClientEntity_CameraVolume& Vand_CameraTest::AddVolume(u32 uGuid, CameraType eType, s32 iPriority,
															 const Kelvo_Bounding_Box* pxBox)
{
	m_axVolumes.emplace_back(new Vand_ClientEntity_CameraVolume(uGuid));
	Vand_ClientEntity_CameraVolume& rxVolume = *m_axVolumes.back();
	Kelvo_Message xActivate = {};
	xActivate.m_usMsgID = 3; // as from its server twin
	rxVolume.HandleMessage(&xActivate);
	// Written after the activation message, so the caller's priority and type are the last ones
	// set.
	rxVolume.m_xVolume.m_iPriority = iPriority;
	rxVolume.m_xProperty.m_xShared.m_iType = eType;
	if (pxBox)
	{
		Kelvo_OrientedVolume xBox;
		xBox.m_xBox = *pxBox;
		xBox.m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
		rxVolume.m_xVolume.SetVolumes(&xBox, 1);
	}
	return rxVolume;
}

void Vand_CameraTest::SetFrameTime(f32 fFrameTime, f32 fTimeScale)
{
	Kelvo_Timers::s_fFrameTime = fFrameTime;
	Kelvo_Timers::s_fGameTime = fFrameTime * fTimeScale;
	// The local scaled time adds up over calls, while the other two are replaced. With a scale of
	// 0 a frame of 0.1 s still has its real time, but this clock stands.
	Kelvo_Timers::s_fLocalScaledTime += Kelvo_Timers::s_fGameTime;
}

void Vand_CameraTest::Frame(Vand_ClientEntity_Player& rxPlayer, f32 fFrameTime, f32 fTimeScale)
{
	// The clocks must be set before the update that reads them. Each call moves them on, so
	// calling this for two players makes two frames of time, not one shared frame.
	SetFrameTime(fFrameTime, fTimeScale);
	rxPlayer.m_pxGameCamera->Update();
}
