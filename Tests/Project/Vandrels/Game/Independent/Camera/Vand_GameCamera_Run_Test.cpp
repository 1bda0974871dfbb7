// The game camera end to end, in process: the camera level (two rooms, a doorway, a wall, a ramp)
// written as its visible and its static world and loaded by the level start with two local players,
// then run through the in-game frame and its render pass on virtual time. Two player characters of
// the least form, each with a character-controller body, walk scripted paths; the test places camera
// volumes (a fixed-angle one, a rail one that blends from the default camera, a spiral one that may
// force a cut). Each frame's engine cameras (position, orientation, field of view, part of the screen)
// are traced and key frames checked against values worked out by hand; a level static message 0x8025
// shakes both cameras; "Player.FlyCamera 1" hands the views to the fly cameras, which follow the
// scripted remotes also while a HUD interruption holds the game time at 0. Three frames are matched
// against golden pictures: the split screen of the two default cameras, the first camera's blend into
// the fixed-angle camera at half weight, and the second camera on its rail.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Dynamics/Kelvo_Collision_Box.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_CameraMode.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Core/Vand_Game_CoreTest.h"
#include "Tests/Support/Test_Console.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Golden.h"
#include "Tests/Support/Test_Maths.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player_ControlData.h"
#include "Tools/Lib/Tool_CameraLevel.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
const f32 kfWalk = 3.0f; // metres per second
const u32 kuFixed = 300001, kuRail = 300002, kuSpiral = 300003;
// The script's frames.
const u32 kuStartWalking = 60, kuStopWalking = 140, kuShakeFired = 240, kuSecondWalk = 300, kuSecondStop = 420,
		  kuFlyOn = 450, kuInterrupt = 480, kuFrames = 510;

// The level's shake: 0x8025 to the client handler a quarter of a second after its block is fired,
// amplitude 0.06, frequency 20, 0.5 s, 30 m from the second player's character.
std::vector<u8> ShakePayload()
{
	std::vector<u8> aucPayload;
	for (u32 uWord : {0x3D75C28Fu /* 0.06 */, 0x41A00000u /* 20 */, 0x3F000000u /* 0.5 */, 0x41F00000u /* 30 */, 2001u})
		for (int iShift = 24; iShift >= 0; iShift -= 8)
			aucPayload.push_back(u8(uWord >> iShift));
	return aucPayload;
}

// What one engine camera showed in a frame, and what its game camera held.
struct Seen
{
	V m_xFeet; // the character's position as the camera saw it
	V m_xPosition;
	Kelvo_Matrix_3x3 m_xOrientation;
	f32 m_fFOV;
	Kelvo_ViewingArea m_xArea;
	f32 m_fAspect;
	u32 m_uFrontVolume;
	std::vector<f32> m_afWeights;
	V m_xFrontPosition;
	Kelvo_Matrix_3x3 m_xFinalOrientation;
	bool m_bShaking;
	bool m_bFlying;
};

// A player whose body walks at the script's velocity: set again after the player's own frame, whose
// dynamics (no move, no clip) would stop it.
class WalkedPlayer : public Vand_ClientEntity_Player
{
public:
	explicit WalkedPlayer(u32 uGuid) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid), Vand_ClientEntity_Player(uGuid, VAND_CHARACTER_TYPE_TOVIK) {}
	void Update() override
	{
		Vand_ClientEntity_Player::Update();
		m_pxDynamicObject->SetLinVelocity(m_xWalk);
	}
	V m_xWalk{0, 0, 0};
};

// A character walking by its body, driven by the script.
struct Character
{
	std::unique_ptr<WalkedPlayer> m_pxEntity;
	V m_xVelocity{0, 0, 0};

	Character(u32 uGuid, u32 uOwner, const V& xFeet, f32 fHeading, const Kelvo_Collision_Box& rxShape)
		: m_pxEntity(new WalkedPlayer(uGuid))
	{
		m_pxEntity->m_uOwnerGUID = uOwner;
		m_pxEntity->m_fOrientY = fHeading;
		Kelvo_Physics_Object* pxBody = Kelvo_Physics_Object::Create(KELVO_PHYSICS_OBJECT_ACTOR);
		pxBody->SetCollisionObject(&rxShape);
		pxBody->TeleportTo(xFeet);
		pxBody->WakeUp();
		m_pxEntity->m_pxDynamicObject = pxBody;
		Show();
	}
	// The entity stands where its body is (as the last physics step left it) and asks for its walk.
	void Show()
	{
		Kelvo_Matrix_3x3 xFacing;
		Kelvo_Euler_3(0.0f, m_pxEntity->m_fOrientY, 0.0f).ToMatrix(xFacing);
		m_pxEntity->TeleportTo(m_pxEntity->m_pxDynamicObject->GetPosition(), xFacing);
		m_pxEntity->m_xWalk = m_xVelocity;
		m_pxEntity->m_pxDynamicObject->SetLinVelocity(m_xVelocity);
	}
	const Vand_GameCamera& Camera() const { return *m_pxEntity->m_pxGameCamera; }
};

class Vand_GameCamera_Run : public Vand_Game_CoreTest
{
protected:
	Vand_GameCamera_Run()
	{
		for (const auto& rxTexture : Tool_CameraLevel::Textures())
			m_xDisc.Write(rxTexture.first, rxTexture.second);
		WriteLevel("camera", Level());
		Vand_Settings::s_uNumberOfLocalPlayers = 2;
		StartLevel();
		m_axCharacters.emplace_back(new Character(2000, 1000, V(0, -0.01f, 6), 0.0f, m_xShape));
		m_axCharacters.emplace_back(new Character(2001, 1001, V(-4, -0.01f, 22), kfTestPi, m_xShape));
		PlaceVolumes();
		// The first remote steers its fly camera: the stick forward and the cross pad's right (look
		// right) from frame 455; the second remote is left alone.
		UseInputScript("0 0 on\n0 1 on\n455 0 stick=0,1 buttons=RIGHT\n");
	}
	~Vand_GameCamera_Run() override
	{
		m_axCharacters.clear();
		m_axVolumes.clear();
		Vand_Game_Core::s_bRequestInterrupt = false;
		// The run switches the fly camera on; the players' moves stay off while it is.
		Vand_ClientEntity_Player::s_bFlyCamera = false;
	}

	static std::vector<u8> Level()
	{
		Tool_ChunkWriter xFile;
		Tool_CameraLevel::WriteTextured(xFile);
		Tool_StaticMessageChunkWriter::Message xShake;
		xShake.m_usMsgID = 0x8025;
		xShake.m_uSendTo = Kelvo_Network::TO_CLIENT_HANDLER;
		xShake.m_aucData = ShakePayload();
		xShake.m_fDelay = 0.25f;
		Tool_StaticMessageChunkWriter::Write(xFile, 6, true, false, 0, {{xShake}});
		return xFile.EndID().Data();
	}

	Vand_ClientEntity_CameraVolume& Volume(u32 uGuid, CameraType eType, const Kelvo_Bounding_Box& xBox)
	{
		m_axVolumes.emplace_back(new Vand_ClientEntity_CameraVolume(uGuid));
		Vand_ClientEntity_CameraVolume& rxVolume = *m_axVolumes.back();
		Kelvo_OrientedVolume xOriented;
		xOriented.m_xBox = xBox;
		xOriented.m_xOrient = Kelvo_Quat(0.0f, 0.0f, 0.0f, 1.0f);
		rxVolume.m_xVolume.SetVolumes(&xOriented, 1);
		Kelvo_Message xActivate = {};
		xActivate.m_usMsgID = 3; // as from its server twin
		rxVolume.HandleMessage(&xActivate);
		rxVolume.m_xProperty.m_xShared.m_iType = eType;
		return rxVolume;
	}
	// In room A a fixed-angle camera at its record's defaults (30 degrees up, 6 m along +Z) east of the
	// start and, north of it, a spiral about x 5, z 12.5 of radius 1.5 that blends from it but may
	// force a cut; in room B a rail camera 3 m up along x at z 17, looking 1.5 m above the character.
	void PlaceVolumes()
	{
		Volume(kuFixed, TYPE_FIXED_ANGLE, Kelvo_Bounding_Box(2, 8, -5, 1, 2, 9.99f));
		Vand_ClientEntity_CameraVolume& rxSpiral = Volume(kuSpiral, TYPE_SPIRAL_CAM, Kelvo_Bounding_Box(2, 8, -5, 1, 10, 15));
		ChunkData_Shared& rxSpiralShared = rxSpiral.m_xProperty.m_xShared;
		rxSpiralShared.m_uFlags = ChunkData_Shared::kuSpiralMayForceCut;
		rxSpiralShared.m_iNumInterpolateFrom = 1;
		rxSpiral.m_xProperty.m_auInterpolateFromGuid[0] = kuFixed;
		rxSpiral.m_xProperty.m_xRailCam.m_xCameraRailStart.Set(5, -10, 12.5f);
		rxSpiral.m_xProperty.m_xRailCam.m_xCameraRailEnd.Set(5, 10, 12.5f);
		rxSpiral.m_xProperty.m_xRailCam.m_fRadius = 1.5f;
		Vand_ClientEntity_CameraVolume& rxRail = Volume(kuRail, TYPE_RAIL_CAM, Kelvo_Bounding_Box(-8, 0, -5, 1, 16.5f, 19.5f));
		rxRail.m_xProperty.m_xShared.m_uFlags = ChunkData_Shared::kuRaiseLookAt;
		rxRail.m_xProperty.m_xShared.m_fLookAtOffset = 1.5f;
		rxRail.m_xProperty.m_xRailCam.m_xCameraRailStart.Set(-7, -3, 17);
		rxRail.m_xProperty.m_xRailCam.m_xCameraRailEnd.Set(-1, -3, 17);
	}

	// The script of frame f: the first character walks east, later north; the second walks south into
	// room B's rail camera; the shake's block is fired; the fly cameras are switched on and the
	// remotes steer them, through a HUD interruption.
	void Script(u32 f)
	{
		Character& rxFirst = *m_axCharacters[0];
		Character& rxSecond = *m_axCharacters[1];
		const bool bFirstWalk = f >= kuStartWalking && f < kuStopWalking;
		const bool bSecondWalk = f >= kuSecondWalk && f < kuSecondStop;
		rxFirst.m_xVelocity = bFirstWalk ? V(kfWalk, 0, 0) : (bSecondWalk ? V(0, 0, kfWalk) : V(0, 0, 0));
		rxSecond.m_xVelocity = bFirstWalk ? V(0, 0, -kfWalk) : V(0, 0, 0);
		if (f == kuShakeFired)
			Kelvo_StaticMessage_System::s_xHandler.SendMessages(0, Kelvo_Entity::NO_GUID, 0.0f);
		if (f == kuFlyOn)
		{
			bool bDone = false;
			Test_ConsoleRun("Player.FlyCamera 1", &bDone);
			EXPECT_TRUE(bDone);
		}
		Vand_Game_Core::s_bRequestInterrupt = f >= kuInterrupt;
	}
	// One frame of the script, the game and what its cameras showed. Only the frames that may give a
	// picture are drawn: the others would be most of the run's time.
	void Step(u32 f, Test_LeaveOutDraws& rxLeftOut)
	{
		Script(f);
		for (auto& rpxCharacter : m_axCharacters)
			rpxCharacter->Show();
		m_afGameTime.push_back(Kelvo_Timers::s_fGameTime);
		const bool bBlending = m_uHalfBlend == 0 && !m_axSeen.empty() && m_axSeen.back()[0].m_afWeights.size() == 2;
		rxLeftOut.Drawing(f == kuStartWalking - 1 || f == kuShakeFired - 1 || bBlending);
		Frame();
		m_axSeen.push_back({Look(*m_axCharacters[0], 0), Look(*m_axCharacters[1], 1)});
		m_axControls.push_back(Vand_Player::FindPlayer(1000)->GetControlData());
		// The pictures: the last frame before the walks, the first of the first camera's blend at half
		// weight or more (a frame into the blend), and the last before the shake.
		const std::vector<f32>& afFirst = m_axSeen.back()[0].m_afWeights;
		if (f == kuStartWalking - 1)
			m_xSplitScreen = Test_ShownFrame();
		else if (m_uHalfBlend == 0 && afFirst.size() == 2 && afFirst[0] >= 0.5f)
		{
			m_uHalfBlend = f;
			m_xHalfBlend = Test_ShownFrame();
		}
		else if (f == kuShakeFired - 1)
			m_xRail = Test_ShownFrame();
	}
	static Seen Look(const Character& rxCharacter, u32 uCamera)
	{
		const Kelvo_CameraData& rxEngine = Kelvo_Camera::s_axCameraStorage[uCamera];
		const Vand_GameCamera& rxCamera = rxCharacter.Camera();
		const Vand_CameraModeList& rxModes = rxCamera.m_xModeList;
		Seen xSeen{rxCharacter.m_pxEntity->GetCurrentPosition(),
				   rxEngine.Position,
				   rxEngine.Orientation,
				   2.0f * rxEngine.HalfFieldOfViewX,
				   rxEngine.ViewingArea,
				   rxEngine.XOverYAspectRatio,
				   rxModes.GetFrontMode() ? rxModes.GetFrontMode()->m_uCameraVolumeGuid : 0u,
				   {},
				   rxModes.GetFrontMode() ? rxModes.GetFrontMode()->m_xCameraPosition : V(0, 0, 0),
				   rxCamera.m_xFinalOrientation,
				   rxCamera.m_axCameraShakes[0].IsActive(),
				   rxModes.GetDebugFlyCam() != nullptr};
		for (s32 i = 0; i < rxModes.m_iNumActiveBlendedModes; ++i)
			xSeen.m_afWeights.push_back(rxModes.m_apxMode[i]->m_fInterpolationWeight);
		return xSeen;
	}
	void Run()
	{
		Test_LeaveOutDraws xLeftOut;
		for (u32 f = 0; f < kuFrames; ++f)
			Step(f, xLeftOut);
	}
	// The first frame from f on whose first camera's front mode belongs to the volume, or kuFrames.
	u32 FirstFrameIn(u32 uCamera, u32 uVolume, u32 f = 0) const
	{
		while (f < kuFrames && m_axSeen[f][uCamera].m_uFrontVolume != uVolume)
			++f;
		return f;
	}

	const Kelvo_Collision_Box m_xShape{-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f};
	std::vector<std::unique_ptr<Character>> m_axCharacters;
	std::vector<std::unique_ptr<Vand_ClientEntity_CameraVolume>> m_axVolumes;
	std::vector<std::array<Seen, 2>> m_axSeen;
	std::vector<f32> m_afGameTime; // the game time each frame ran on
	std::vector<Vand_Player_ControlData> m_axControls; // the first local player's, each frame
	Test_Picture m_xSplitScreen, m_xHalfBlend, m_xRail;
	u32 m_uHalfBlend = 0; // the frame of m_xHalfBlend
};

// The camera's look: the third column of its orientation.
V Forward(const Kelvo_Matrix_3x3& m) { return m.GetColumn3(); }

::testing::AssertionResult LooksAt(const Seen& rxSeen, const V& xPoint, f32 fTolerance = 1e-4f)
{
	V d = xPoint - rxSeen.m_xPosition;
	d.Normalise();
	return Test_Near(d, Forward(rxSeen.m_xOrientation), fTolerance);
}

TEST_F(Vand_GameCamera_Run, CamerasFollowVolumesBlendsShakesAndTheFlyCamera)
{
	ASSERT_EQ("", m_xDisc.LoadLog());
	Run();
	const f32 kfDefaultFOV = 24.433f * 0.017453292f; // the table's 4:3 screen, two cameras
	const f32 kfFixedFOV = 1.3089981f;

	// Frame 0: default cameras cut in behind each character. The second stands free: 9 m behind and
	// 2.1 m up. The first has the south wall 3 m behind it: its far spring stops 0.105 short of it.
	const Seen& rxFirst0 = m_axSeen[0][0];
	const Seen& rxSecond0 = m_axSeen[0][1];
	EXPECT_EQ(std::vector<f32>{1.0f}, rxSecond0.m_afWeights);
	EXPECT_EQ(999u, rxSecond0.m_uFrontVolume);
	EXPECT_TRUE(Test_Near(rxSecond0.m_xFeet + V(0, -2.1f, 9.0f), rxSecond0.m_xPosition, 2e-3f));
	EXPECT_TRUE(Test_Near(Kelvo_Euler_3(0, -kfTestPi, 0), [&] {
		Kelvo_Euler_3 e;
		e.FromMatrix(rxSecond0.m_xOrientation);
		return e;
	}(), 1e-5f));
	EXPECT_TRUE(Test_Near(V(rxFirst0.m_xFeet.x, rxFirst0.m_xFeet.y - 2.1f, 0.105f), rxFirst0.m_xPosition, 2e-3f));
	// Split screen: camera 0 the left half, camera 1 the right, each half as wide.
	for (u32 c = 0; c < 2; ++c)
	{
		const Seen& rxSeen = m_axSeen[0][c];
		EXPECT_EQ(0.5f, rxSeen.m_xArea.Width);
		EXPECT_EQ(1.0f, rxSeen.m_xArea.Height);
		EXPECT_EQ(0.5f * f32(c), rxSeen.m_xArea.XOffset);
		EXPECT_EQ(0.0f, rxSeen.m_xArea.YOffset);
		EXPECT_FLOAT_EQ(0.5f * 4.0f / 3.0f, rxSeen.m_fAspect);
		EXPECT_NEAR(kfDefaultFOV, rxSeen.m_fFOV, 1e-6f);
	}

	// The first character walks east into the fixed-angle volume: the fixed camera blends in from
	// weight 0 (no step in the frame of the change), a quarter after 0.25 s, and fully after 1 s.
	const u32 uFixed = FirstFrameIn(0, kuFixed);
	ASSERT_LT(uFixed, kuStopWalking);
	EXPECT_EQ((std::vector<f32>{0.0f, 1.0f}), m_axSeen[uFixed][0].m_afWeights);
	const Seen& rxQuarter = m_axSeen[uFixed + 15][0];
	ASSERT_EQ(2u, rxQuarter.m_afWeights.size());
	EXPECT_NEAR(0.25f, rxQuarter.m_afWeights[0], 1e-4f);
	EXPECT_NEAR(0.75f, rxQuarter.m_afWeights[1], 1e-4f);
	// The blended field of view is passed on, the two modes' mixed by weight.
	EXPECT_NEAR(0.25f * kfFixedFOV + 0.75f * kfDefaultFOV, rxQuarter.m_fFOV, 1e-4f);
	// The fixed camera stands at (0, -3, 5.196152) from the character's position, every frame.
	for (u32 f = uFixed; f < uFixed + 90; ++f)
		EXPECT_TRUE(Test_Near(m_axSeen[f][0].m_xFeet + V(0, -3.0f, 5.196152f), m_axSeen[f][0].m_xFrontPosition, 1e-4f)) << f;
	const Seen& rxFull = m_axSeen[uFixed + 61][0];
	EXPECT_EQ(std::vector<f32>{1.0f}, rxFull.m_afWeights);
	EXPECT_TRUE(Test_Near(rxFull.m_xFeet + V(0, -3.0f, 5.196152f), rxFull.m_xPosition, 1e-4f));
	EXPECT_TRUE(LooksAt(rxFull, rxFull.m_xFeet));
	EXPECT_NEAR(kfFixedFOV, rxFull.m_fFOV, 1e-6f);
	// Half way: 30 steps of 1/60 s.
	EXPECT_EQ(uFixed + 30, m_uHalfBlend);
	EXPECT_NEAR(0.5f, m_axSeen[m_uHalfBlend][0].m_afWeights[0], 1e-4f);

	// The second character walks south into the rail volume: the rail camera blends in from its
	// default camera and, once alone, stands on the rail at the character's x, 3 m up at z 17, looking
	// 1.5 m above it.
	const u32 uRail = FirstFrameIn(1, kuRail);
	ASSERT_LT(uRail, kuStopWalking);
	EXPECT_EQ((std::vector<f32>{0.0f, 1.0f}), m_axSeen[uRail][1].m_afWeights);
	const Seen& rxRail = m_axSeen[uRail + 70][1];
	EXPECT_EQ(std::vector<f32>{1.0f}, rxRail.m_afWeights);
	EXPECT_TRUE(Test_Near(V(rxRail.m_xFeet.x, -3.0f, 17.0f), rxRail.m_xPosition, 1e-4f));
	EXPECT_TRUE(LooksAt(rxRail, rxRail.m_xFeet + V(0, -1.5f, 0)));
	EXPECT_EQ(std::vector<f32>{1.0f}, m_axSeen[kuShakeFired - 1][1].m_afWeights);
	EXPECT_EQ(kuRail, m_axSeen[kuShakeFired - 1][1].m_uFrontVolume);

	// The pictures: the default cameras side by side (the first with the wall behind it); the first
	// camera half way between its default and fixed-angle cameras; the second camera up on its rail.
	EXPECT_TRUE(Test_MatchesGolden("camera_split_screen", m_xSplitScreen));
	EXPECT_TRUE(Test_MatchesGolden("camera_half_blend", m_xHalfBlend));
	EXPECT_TRUE(Test_MatchesGolden("camera_rail", m_xRail));

	// The level's 0x8025 reaches the client handler a quarter of a second after its block is fired:
	// both cameras shake from that frame, turning the view but not moving it.
	u32 uShake = kuShakeFired;
	while (uShake < kuSecondWalk && !m_axSeen[uShake][0].m_bShaking)
		++uShake;
	ASSERT_LT(uShake, kuSecondWalk);
	EXPECT_GE(uShake, kuShakeFired + 14);
	EXPECT_LE(uShake, kuShakeFired + 16);
	for (u32 c = 0; c < 2; ++c)
	{
		EXPECT_TRUE(m_axSeen[uShake][c].m_bShaking) << c;
		EXPECT_FALSE(m_axSeen[uShake - 1][c].m_bShaking) << c;
		const Seen& rxShaken = m_axSeen[uShake + 5][c];
		EXPECT_FALSE(Test_Near(rxShaken.m_xFinalOrientation, rxShaken.m_xOrientation, 1e-4f)) << c;
		EXPECT_TRUE(Test_Near(rxShaken.m_xFrontPosition, rxShaken.m_xPosition, 0.0f)) << c;
		EXPECT_FALSE(m_axSeen[uShake + 40][c].m_bShaking) << "half a second later it is over";
	}

	// The first character walks north into the spiral volume, which lists the fixed-angle volume: the
	// blend would carry the camera outside the spiral's cylinder, so it is cut at once.
	const u32 uSpiral = FirstFrameIn(0, kuSpiral, kuSecondWalk);
	ASSERT_LT(uSpiral, kuSecondStop);
	EXPECT_EQ(std::vector<f32>{1.0f}, m_axSeen[uSpiral][0].m_afWeights);
	EXPECT_TRUE(Test_Near(m_axSeen[uSpiral][0].m_xFrontPosition, m_axSeen[uSpiral][0].m_xPosition, 0.0f));
	EXPECT_NEAR(kfFixedFOV, m_axSeen[uSpiral][0].m_fFOV, 1e-6f);

	// "Player.FlyCamera 1": both views go to fly cameras that start where the cameras were. The first
	// follows its remote: each frame it turns right by pi x the look value x the real frame time and
	// moves along its view by the stick x 15 m/s, also while the interruption holds the game time at 0;
	// the second, untouched, stays.
	for (u32 c = 0; c < 2; ++c)
	{
		EXPECT_FALSE(m_axSeen[kuFlyOn - 1][c].m_bFlying);
		EXPECT_TRUE(m_axSeen[kuFlyOn][c].m_bFlying);
		EXPECT_TRUE(Test_Near(m_axSeen[kuFlyOn - 1][c].m_xPosition, m_axSeen[kuFlyOn][c].m_xPosition, 1e-4f)) << c;
	}
	EXPECT_TRUE(Test_Near(m_axSeen[kuFlyOn][1].m_xPosition, m_axSeen[kuFrames - 1][1].m_xPosition, 0.0f));
	EXPECT_EQ(0.0f, m_afGameTime[kuFrames - 1]);
	EXPECT_GT(m_axControls[kuFrames - 1].m_xDirection.y, 0.5f);
	EXPECT_EQ(1.0f, m_axControls[kuFrames - 1].m_fLookHorizontal);
	u32 uMovedPaused = 0;
	for (u32 f = kuFlyOn + 1; f < kuFrames; ++f)
	{
		const Seen& rxBefore = m_axSeen[f - 1][0];
		const Seen& rxNow = m_axSeen[f][0];
		const Vand_Player_ControlData& rxInput = m_axControls[f];
		const f32 T = 1.0f / 60.0f;
		Kelvo_Euler_3 xBefore, xNow;
		xBefore.FromMatrix(rxBefore.m_xOrientation);
		xNow.FromMatrix(rxNow.m_xOrientation);
		EXPECT_NEAR(Kelvo_Maths::RadiansToZeroCentredRange(xBefore.y + T * kfTestPi * rxInput.m_fLookHorizontal), xNow.y, 1e-4f) << f;
		const V xMove = V(rxInput.m_xDirection.x, 0, rxInput.m_xDirection.y) * rxNow.m_xOrientation * (T * 15.0f);
		EXPECT_TRUE(Test_Near(rxBefore.m_xPosition + xMove, rxNow.m_xPosition, 1e-3f)) << f;
		if (m_afGameTime[f] == 0.0f && xMove.Magnitude() > 0.1f)
			++uMovedPaused;
	}
	EXPECT_GT(uMovedPaused, 20u);
}
} // namespace
