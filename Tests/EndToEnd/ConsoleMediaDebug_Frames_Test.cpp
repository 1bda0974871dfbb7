// The console-variable, debug, media and sound entities and the damage volume end to end, in process,
// over the world level: a level file made with the fixture writers holds a counted and a time trigger,
// console-variable entities ("Test.Counter" mirroring the count, "Test.Elapsed" the time trigger's
// elapsed time, two named "Test.Shared", "Test.Flag" and the dotless "NoDot"), static-message blocks
// that send 88 of each operation, 86 to the counter and 5 to a debug message trigger (1 s before its
// text, 2 s of it), a dialogue trigger of two speakers, a music trigger at volume 0.5, a meta-music
// trigger of flags 0x13, a video trigger and a sound controller over a phonon the test made, a waypoint
// on the path of a test object of GUID 1000 and a damage volume through a test row. It is loaded through
// the real loader and run frame by frame in the in-game frame's order on virtual time, the render pass
// drawing each frame with the unit font as font 0. Mid-run the level is saved, reset and loaded.
// Golden frames: the level before the debug text shows, with it, and with it and the waypoint's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ClientEntity_ConsoleVar.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_ConsoleVar.h"
#include "Kelvo/Independent/Entity/Intangible/Kelvo_ServerEntity_DamageVolume.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_DialogueTrigger.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_MusicTrigger.h"
#include "Kelvo/Independent/Entity/Media/Kelvo_ServerEntity_SoundController.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugMessageTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_DebugWaypointTrigger.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_PlaybackObject.h"
#include "Kelvo/Independent/Sound/Kelvo_Dialogue_System.h"
#include "Kelvo/Independent/Sound/Kelvo_MetaMusic_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Music_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Wii/Bink/Kelvo_Wii_Bink.h"
#include "Tests/Kelvo/Independent/Entity/Kelvo_EntityTest.h"
#include "Tests/Support/Test_Font.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_MediaEntityWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"

namespace
{
typedef Kelvo_Vector_3 V3;
typedef Tool_TriggerWriter T;
typedef Tool_DebugEntityWriter D;
typedef Tool_MediaEntityWriter M;
typedef Tool_StaticMessageChunkWriter S;
typedef Kelvo_CommandConsole_VarRepository VarRepo;

constexpr u32 kuCounted = 3101, kuTime = 3102, kuCounterVar = 3201, kuElapsedVar = 3202, kuShared1 = 3203, kuShared2 = 3204,
			  kuNoDot = 3205, kuFlagVar = 3206, kuText = 3301, kuDialogue = 3401, kuMusic = 3402, kuMeta = 3403,
			  kuVideo = 3404, kuSound = 3405, kuWaypoint = 3501, kuVolume = 3601, kuObject = 1000, kuPhonon = 100000;
constexpr u16 NONE = 0xFFFF;

// The blocks the test fires, by index.
enum : u32
{
	B_SET,		// 88 set 2.5 to "Test.Shared"
	B_ADD,		// 88 add 1.25 to it
	B_MULTIPLY, // 88 multiply by 2 to it
	B_TOGGLE,	// 88 toggle to "Test.Flag"
	B_NODOT,	// 88 set 5 to "NoDot"
	B_COUNT,	// 86 +2 to the counted trigger
	B_TEXT,		// 5 to the debug message trigger
	B_MEDIA,	// 5 to the dialogue, music, meta-music and video triggers
	B_SOUND_ON, // 5, 4 and 3 to the sound controller
	B_SOUND_OFF,
	B_SOUND_ACTIVATE,
	B_BLOCKS
};

// The script's frames (60 a second). The two movie requests of the media frames each draw two black frames
// before finding their movie missing: four frames of time the script's frames do not count, so the debug
// text fired before them shows four script frames early.
constexpr u32 kuMovieFrames = 2 * 2;
constexpr u32 kuSetFrame = 10, kuTextFrame = 20, kuMediaFrame = 30, kuSoundFrame = 40, kuObjectIn = 100, kuObjectOut = 160,
			  kuShownFrom = kuTextFrame + 1 + 60 - kuMovieFrames, kuDisable = 230, kuSecondText = 240, kuDestroyFirst = 250, kuDeleteNoDot = 260,
			  kuSave = 300, kuFrames = 330;

// The debug text's place (line 1) and the waypoint's.
const V3 kxWaypointAt(5.0f, -1.0f, 6.0f);
const V3 kxObjectOutside(5.0f, 0.0f, 1.5f), kxObjectInside(5.0f, 0.0f, 6.5f);

T::Bytes Word(u32 u) { return {u8(u >> 24), u8(u >> 16), u8(u >> 8), u8(u)}; }
u32 Bits_ConsoleMediaDebugFrames(f32 f)
{
	u32 u;
	std::memcpy(&u, &f, 4);
	return u;
}
S::Message Send(u16 usID, u32 uTo, const T::Bytes& aucData = {})
{
	S::Message x;
	x.m_usMsgID = usID;
	x.m_uSendTo = uTo;
	x.m_aucData = aucData;
	return x;
}
S::Message Change(u32 uTo, u32 uOperation, f32 fOperand) { return Send(88, uTo, T::Join({Word(uOperation), Word(Bits_ConsoleMediaDebugFrames(fOperand))})); }

D::ConsoleVar Var(s32 iType, const char* szName, u32 uTracked = 999, u32 uFlags = 0)
{
	D::ConsoleVar x;
	x.m_iType = iType;
	x.m_xName = szName;
	x.m_uTrackedGuid = uTracked;
	x.m_uFlags = uFlags;
	return x;
}

void WriteLevel(Tool_ChunkWriter& rxOut)
{
	std::vector<S::Block> axBlocks(B_BLOCKS);
	axBlocks[B_SET] = {Change(kuShared1, 0, 2.5f)};
	axBlocks[B_ADD] = {Change(kuShared1, 1, 1.25f)};
	axBlocks[B_MULTIPLY] = {Change(kuShared1, 2, 2.0f)};
	axBlocks[B_TOGGLE] = {Change(kuFlagVar, 3, 0.0f)};
	axBlocks[B_NODOT] = {Change(kuNoDot, 0, 5.0f)};
	axBlocks[B_COUNT] = {Send(86, kuCounted, Word(2))};
	axBlocks[B_TEXT] = {Send(5, kuText)};
	axBlocks[B_MEDIA] = {Send(5, kuDialogue), Send(5, kuMusic), Send(5, kuMeta), Send(5, kuVideo)};
	axBlocks[B_SOUND_ON] = {Send(5, kuSound)};
	axBlocks[B_SOUND_OFF] = {Send(4, kuSound)};
	axBlocks[B_SOUND_ACTIVATE] = {Send(3, kuSound)};
	S::Write(rxOut, 6, true, false, 0, axBlocks);

	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	const T::Bytes aucHead = T::ActivatableHead(3, true), aucNoBlocks = T::TriggerPart(4, {NONE, NONE, NONE, NONE, NONE});
	T::Time xTime;
	xTime.m_fTime = xTime.m_fRemaining = 100.0f;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuTime, 1, uNoClient, T::Join({aucHead, aucNoBlocks, T::TimePart(xTime)}));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuCounted, 13, uNoClient, T::Join({aucHead, aucNoBlocks, T::CountedPart(T::Counted())}));

	Tool_EntityChunkWriter::WriteEntity(rxOut, kuCounterVar, 74, 0, D::ConsoleVarRecord(Var(1, "Test.Counter", kuCounted)));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuElapsedVar, 74, 0, D::ConsoleVarRecord(Var(2, "Test.Elapsed", kuTime, 1)));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuShared1, 74, 0, D::ConsoleVarRecord(Var(2, "Test.Shared")));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuShared2, 74, 0, D::ConsoleVarRecord(Var(2, "Test.Shared")));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuNoDot, 74, 0, D::ConsoleVarRecord(Var(1, "NoDot")));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuFlagVar, 74, 0, D::ConsoleVarRecord(Var(0, "Test.Flag")));

	// Yellow text on line 1, a second after its trigger, for two seconds.
	D::DebugMessage xText;
	xText.m_szText = "Debug 100%";
	xText.m_fPreDisplayTime = 1.0f;
	xText.m_fTimeToDisplay = 2.0f;
	xText.m_afColour[2] = 0.0f;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuText, 47, uNoClient, T::Join({aucHead, aucNoBlocks, D::DebugMessagePart(xText)}));

	M::Dialogue xDialogue;
	xDialogue.m_uEventHash = Kelvo_GetHashID("greeting");
	xDialogue.m_axMappings = {{0x11, kuCounterVar}, {0x22, kuText}};
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuDialogue, 62, uNoClient, T::Join({aucHead, M::DialoguePart(xDialogue)}));
	M::Music xMusic;
	xMusic.m_iTrack = 3;
	xMusic.m_fVolume = 0.5f;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuMusic, 24, uNoClient, T::Join({aucHead, M::MusicPart(xMusic)}));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuMeta, 31, uNoClient, T::Join({aucHead, M::MetaMusicPart(0xBEEF, 0x13)}));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuVideo, 28, uNoClient, T::Join({aucHead, aucNoBlocks, M::VideoPart(0x01000000, "intro")}));
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuSound, 14, 0, T::Join({T::ActivatableHead(3, false), M::SoundControllerPart(kuPhonon)}));

	// Cyan lines while the test object is within 2 m, its title always.
	D::Waypoint xWaypoint;
	xWaypoint.m_xPosition = kxWaypointAt;
	xWaypoint.m_fTriggerRadius = 2.0f;
	xWaypoint.m_xTitle = "WP";
	xWaypoint.m_axLines[0] = "Near";
	xWaypoint.m_afColour[0] = 0.0f;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuWaypoint, 70, uNoClient, T::Join({aucHead, aucNoBlocks, D::WaypointPart(xWaypoint)}));

	D::DamageVolume xVolume;
	xVolume.m_xBox = Kelvo_Bounding_Box(1, 2, -1, 0, 1, 2);
	xVolume.m_fDamagePerSec = 7.5f;
	xVolume.m_uFlags = 0x40000000;
	xVolume.m_uObjectTypes = 1;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuVolume, 22, uNoClient, D::DamageVolumeRecord(xVolume));
}

// The test object the waypoint watches, at the place the test gives.
class MovedObject : public Kelvo_ServerEntity_PhysicalObject
{
public:
	explicit MovedObject(u32 uGuid) : Kelvo_Entity_Server(uGuid), Kelvo_ServerEntity_PhysicalObject(0) { Classification = 0x8034; }
	const V3& GetPosition() const override { return m_xAt; }
	V3 m_xAt = kxObjectOutside;
};

// The damage volume of the test row: the game's class deals the damage; this one counts its updates.
class TestVolume : public Kelvo_ServerEntity_DamageVolume
{
public:
	using Kelvo_ServerEntity_DamageVolume::Kelvo_ServerEntity_DamageVolume;
	static Kelvo_Entity_Server* Create(Kelvo_Entity_ChunkData& rxData)
	{
		auto* pxVolume = new TestVolume(rxData.GetGuid());
		pxVolume->InitialiseFromChunkBuffer(rxData.Cursor());
		return pxVolume;
	}
	void Update() override { ++m_iUpdates; }
	int m_iUpdates = 0;
};

class ConsoleMediaDebug_Frames : public Test_WorldFrames
{
protected:
	static void Handler(const Kelvo_Message*) {}

	void SetUp() override
	{
		Kelvo_ClassifiedList_System::Initialise();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, Handler, Handler, 2, 2, 1, nullptr);
		Kelvo_Physics_System::Reset();
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Kelvo_Timers::s_fFrameRate = 60.0f;
		Kelvo_Timers::Initialise();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_StaticMessage_System::SetMessageFilterCallback(nullptr);
		Kelvo_CommandConsole::EarlyInitialise();
		Kelvo_ServerEntity_DebugMessageTrigger::m_uStringDisplayCount = 0;
		Kelvo_ServerEntity_DebugWaypointTrigger::s_uStringDisplayCount = 0;
		Kelvo_Dialogue_System::Initialise();
		new Kelvo_Dialogue_Event("greeting");
		Kelvo_MetaMusic_System::Reset();
		Kelvo_Music_System::Stop(0.0f);
		Kelvo_Wii_Bink::ForgetMoviesAsked();
		m_pxPhonon = Kelvo_Phonon_System::s_xHandler.AllocatePhonon(kuPhonon);
	}
	void TearDown() override
	{
		m_axPlayers.clear();
		Kelvo_Entity_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_ClassifiedList_System::Shutdown();
		Kelvo_Physics_System::Reset();
		Kelvo_StaticMessage_System::Reset();
		Kelvo_Timers::Reset();
		Kelvo_Timers::s_fGameTime = 0.0f;
		Host_TimeSetVirtual(m_bWasVirtual);
		Kelvo_CommandConsole::Shutdown();
		Kelvo_Font_System::Shutdown();
		Kelvo_Phonon_System::Reset();
		Kelvo_Dialogue_System::Shutdown();
		Kelvo_MetaMusic_System::Reset();
		Kelvo_Music_System::Stop(0.0f);
		Kelvo_Wii_Bink::ForgetMoviesAsked();
		Kelvo_ServerEntity_DebugMessageTrigger::s_bEnableMessages = true;
	}

	void Load()
	{
		LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteLevel);
		ASSERT_TRUE(Test_LoadFont(m_xDisc, Test_UnitFont(), "unit"));
		Kelvo_Texture_Management::LoadTextures();
		Kelvo_CommandConsole::LateInitialise();
		MakeTestEntities();
	}
	// The object the waypoint watches and camera 0, looking along +Z down room A.
	void MakeTestEntities()
	{
		m_pxObject = new MovedObject(kuObject);
		if (m_axPlayers.empty())
			AddPlayer(0).m_xEye = V3(5.0f, -1.6f, 1.0f);
	}

	// Frame f of the script: the blocks and the object's path, then the in-game frame's steps and its
	// render pass.
	Test_Picture Step()
	{
		const u32 f = m_uFrame;
		if (f >= kuSetFrame && f < kuSetFrame + B_TEXT)
			Fire(f - kuSetFrame);
		if (f == kuTextFrame || f == kuSecondText)
			Fire(B_TEXT);
		if (f == kuMediaFrame || f == kuMediaFrame + 1)
			Fire(B_MEDIA);
		if (f >= kuSoundFrame && f < kuSoundFrame + 3)
			Fire(B_SOUND_ON + f - kuSoundFrame);
		if (f == kuDisable)
			Execute(u"DebugMessageTriggerEnable false");
		if (f == kuDestroyFirst)
			SendTo(2, kuShared1);
		if (f == kuDeleteNoDot)
			SendTo(2, kuNoDot);
		m_pxObject->m_xAt = f >= kuObjectIn && f < kuObjectOut ? kxObjectInside : kxObjectOutside;
		Kelvo_Timers::HandlePrimaryTimer();
		Kelvo_Network::Update();
		Kelvo_Entity_System::Update();
		Kelvo_Physics_System::Update();
		Kelvo_Network::EndOfFrameUpdate();
		const Test_Picture xShown = Frame();
		m_axValues.push_back({Value("Test.Counter"), Value("Test.Elapsed"), Value("Test.Shared"), Value("Test.Flag"),
							  Value("Unclassified.NoDot")});
		m_axTextPixels.push_back(Count(xShown, 90, 110, 330, 145, Yellow));
		m_axWaypointPixels.push_back(Count(xShown, 250, 150, 450, 330, Cyan));
		m_abPhonon.push_back({m_pxPhonon->m_bIsActive, m_pxPhonon->m_bShouldTrigger});
		m_pxPhonon->m_bShouldTrigger = false;
		++m_uFrame;
		return xShown;
	}
	void StepTo(u32 uFrame)
	{
		while (m_uFrame < uFrame)
			Step();
	}
	static void Fire(u32 uBlock) { Kelvo_StaticMessage_System::s_xHandler.SendMessages(int(uBlock), 999, 0.0f); }
	static void SendTo(u16 usID, u32 uTo)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usID, 0, 0, nullptr);
		pxMsg->To = uTo;
		pxMsg->From = Kelvo_Entity::NO_GUID;
		Kelvo_Network::Send(pxMsg, true, true);
	}
	static void Execute(const char16_t* wszLine)
	{
		bool bResult = false;
		EXPECT_TRUE(Kelvo_CommandConsole::Execute(wszLine, &bResult, [](const char16_t*) {}));
		EXPECT_TRUE(bResult);
	}
	// The variable's value as the console reads it, or NaN when it is not registered.
	static double Value(const char* szName)
	{
		const VarRepo::Var* pxVar = VarRepo::Find(szName);
		if (!pxVar || !pxVar->m_xData.uPtrVal)
			return NAN;
		switch (pxVar->m_eType)
		{
		case VarRepo::Var::TYPE_BOOL:
			return *pxVar->m_xData.pbData ? 1.0 : 0.0;
		case VarRepo::Var::TYPE_INT:
			return *pxVar->m_xData.piData;
		default:
			return *pxVar->m_xData.pfData;
		}
	}
	// The pixels of [x0, x1) x [y0, y1) of the colour.
	static u32 Count(const Test_Picture& rxPicture, u32 x0, u32 y0, u32 x1, u32 y1, bool (*pfnColour)(const u8*))
	{
		u32 uCount = 0;
		for (u32 y = y0; y < y1; ++y)
			for (u32 x = x0; x < x1; ++x)
				uCount += pfnColour(rxPicture.Pixel(x, y)) ? 1 : 0;
		return uCount;
	}
	static bool Yellow(const u8* puc) { return puc[0] > 200 && puc[1] > 200 && puc[2] < 60; }
	static bool Cyan(const u8* puc) { return puc[0] < 60 && puc[1] > 200 && puc[2] > 200; }
	template <class E> static E* Server(u32 uGuid) { return dynamic_cast<E*>(Kelvo_Entity_Server::s_xList.Find(uGuid)); }

	bool m_bWasVirtual = false;
	u32 m_uFrame = 0;
	MovedObject* m_pxObject = nullptr;
	Kelvo_Phonon* m_pxPhonon = nullptr;
	struct Values
	{
		double m_dCounter, m_dElapsed, m_dShared, m_dFlag, m_dNoDot;
	};
	std::vector<Values> m_axValues;
	std::vector<u32> m_axTextPixels, m_axWaypointPixels;
	std::vector<std::pair<bool, bool>> m_abPhonon;
	Kelvo_EntityTest_ScopedCreator<Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator>, Kelvo_Chunk_Entity::ServerCreator>
		m_xVolumeRow{Kelvo_Chunk_Entity::s_xProjectServerCreators, 22, &TestVolume::Create};
};
} // namespace

TEST_F(ConsoleMediaDebug_Frames, VariablesTextsMediaAndSoundOverALevel)
{
	Load();
	ASSERT_NE(Server<Kelvo_ServerEntity_ConsoleVar>(kuCounterVar), nullptr);
	ASSERT_NE(Server<Kelvo_ServerEntity_DebugWaypointTrigger>(kuWaypoint), nullptr);
	auto* pxVolume = Server<TestVolume>(kuVolume);
	ASSERT_NE(pxVolume, nullptr);
	EXPECT_EQ(pxVolume->m_fDamagePerSec, 7.5f);
	EXPECT_TRUE(pxVolume->IsActive());
	// The first "Test.Shared" owns its variable, the second does not; "NoDot" is filed as
	// "Unclassified.NoDot".
	EXPECT_TRUE(Kelvo_ClientEntity_ConsoleVar::FindLive(kuShared1)->OwnsConsoleVar());
	EXPECT_FALSE(Kelvo_ClientEntity_ConsoleVar::FindLive(kuShared2)->OwnsConsoleVar());
	EXPECT_NE(VarRepo::Find("Unclassified.NoDot"), nullptr);
	EXPECT_EQ(VarRepo::Find("NoDot"), nullptr);
	// The sound controller's record says inactive: its phonon is off from the load.
	EXPECT_FALSE(m_pxPhonon->m_bIsActive);

	EXPECT_TRUE(Test_MatchesGolden("console_media_debug_start", Step()));
	StepTo(kuShownFrom + 4);
	EXPECT_TRUE(Test_MatchesGolden("console_media_debug_text", Step()));
	StepTo(kuObjectIn + 20);
	EXPECT_TRUE(Test_MatchesGolden("console_media_debug_waypoint", Step()));
	StepTo(kuSave);

	// The console's values frame by frame: a block fired in frame f reaches the client twin within that
	// frame, and so does the count mirrored after 86; the elapsed time counts up by a frame's time each
	// frame, and by the movie requests' black frames (the frame they land in depends on the frame buffers
	// in flight, so the two media frames only step up by one to three frames).
	for (u32 f = 0; f < kuSave; ++f)
	{
		SCOPED_TRACE(f);
		const Values& rx = m_axValues[f];
		const double dShared = f < kuSetFrame + B_SET ? 0.0 : f < kuSetFrame + B_ADD ? 2.5 : f < kuSetFrame + B_MULTIPLY ? 3.75 : 7.5;
		EXPECT_EQ(rx.m_dShared, dShared);
		EXPECT_EQ(rx.m_dFlag, f < kuSetFrame + B_TOGGLE ? 0.0 : 1.0);
		if (f < kuDeleteNoDot)
			EXPECT_EQ(rx.m_dNoDot, 0.0) << "not reached by 88";
		else
			EXPECT_TRUE(std::isnan(rx.m_dNoDot)) << "gone with its entity";
		EXPECT_EQ(rx.m_dCounter, f < kuSetFrame + B_COUNT ? 0.0 : 2.0);
		if (f < kuMediaFrame || f >= kuMediaFrame + 2)
		{
			const u32 uFramesPassed = f + 1 + (f < kuMediaFrame ? 0 : kuMovieFrames);
			EXPECT_NEAR(rx.m_dElapsed, f32(uFramesPassed) / 60.0f, 0.005) << "elapsed, through the frame";
		}
		else
		{
			const double dStep = (rx.m_dElapsed - m_axValues[f - 1].m_dElapsed) * 60.0;
			EXPECT_GT(dStep, 0.995) << "elapsed, a movie request's black frames in this frame";
			EXPECT_LT(dStep, 3.005) << "elapsed, a movie request's black frames in this frame";
		}
	}

	// The debug text: from 1 s after its trigger for 2 s, queued still in the frame its time runs out;
	// not at all after the command switched it off.
	for (u32 f = 0; f < kuSave; ++f)
	{
		const bool bShown = f >= kuShownFrom && f <= kuShownFrom + 120;
		if (bShown)
			EXPECT_GT(m_axTextPixels[f], 300u) << "frame " << f << ": nine glyphs of 5 x 10, '%' among them";
		else
			EXPECT_EQ(m_axTextPixels[f], 0u) << "frame " << f;
	}
	// The waypoint's title and lines while the object is in its radius.
	for (u32 f = 0; f < kuSave; ++f)
	{
		const bool bInside = f >= kuObjectIn && f < kuObjectOut;
		if (bInside)
			EXPECT_GT(m_axWaypointPixels[f], 250u) << "frame " << f << ": \"WP\" and \"Near\"";
		else
			EXPECT_EQ(m_axWaypointPixels[f], 0u) << "frame " << f;
	}

	// The media: the dialogue with its two speakers, the music at byte 64, play then state 4, the
	// movie once per trigger.
	ASSERT_EQ(Kelvo_Dialogue_System::GetNumHandlesInUse(), 2);
	for (s32 iHandle = 0; iHandle < 2; ++iHandle)
	{
		const Kelvo_Dialogue_PlaybackObject& rxDialogue = *Kelvo_Dialogue_System::GetPlaybackObject(iHandle);
		EXPECT_EQ(rxDialogue.m_uInstanceGuid, kuDialogue);
		EXPECT_EQ(rxDialogue.m_usMessageBlockFromInstance, 0xFFFFu);
		EXPECT_EQ(rxDialogue.FindSpeaker(0x11), kuCounterVar);
		EXPECT_EQ(rxDialogue.FindSpeaker(0x22), kuText);
	}
	EXPECT_EQ(Kelvo_Network::s_xLastMusicRequest.m_ucTrack, 3u);
	EXPECT_EQ(Kelvo_Network::s_xLastMusicRequest.m_ucVolume, 64u);
	const Kelvo_MetaMusic_System::Request& rxPlay = Kelvo_MetaMusic_System::GetLastRequest(114);
	const Kelvo_MetaMusic_System::Request& rxState = Kelvo_MetaMusic_System::GetLastRequest(115);
	EXPECT_EQ(rxPlay.m_uCount, 2u);
	EXPECT_EQ(rxState.m_uCount, 2u);
	EXPECT_LT(rxPlay.m_uOrder, rxState.m_uOrder);
	EXPECT_EQ(std::vector<u8>(rxState.m_aucPayload, rxState.m_aucPayload + rxState.m_uSize), std::vector<u8>({4, 1}));
	ASSERT_EQ(Kelvo_Wii_Bink::GetNumberOfMoviesAsked(), 2u);
	EXPECT_STREQ(Kelvo_Wii_Bink::GetMovieAsked(1), "FMV/intro.bik");

	// The phonon follows 5 (on and triggered), 4 (off) and 3 (on).
	EXPECT_EQ(m_abPhonon[kuSoundFrame - 1], std::make_pair(false, false));
	EXPECT_EQ(m_abPhonon[kuSoundFrame], std::make_pair(true, true));
	EXPECT_EQ(m_abPhonon[kuSoundFrame + 1], std::make_pair(false, false));
	EXPECT_EQ(m_abPhonon[kuSoundFrame + 2], std::make_pair(true, false));

	// The second "Test.Shared" took the variable over with its value; code registering the name then
	// takes it, the level's value not copied.
	EXPECT_EQ(Kelvo_ClientEntity_ConsoleVar::FindLive(kuShared1), nullptr);
	EXPECT_TRUE(Kelvo_ClientEntity_ConsoleVar::FindLive(kuShared2)->OwnsConsoleVar());
	static float s_fCodes = -1.0f;
	EXPECT_TRUE(Kelvo_CommandConsole::AddVar(u"Test.Shared", &s_fCodes, -10.0f, 10.0f, Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN, 0));
	EXPECT_FALSE(Kelvo_ClientEntity_ConsoleVar::FindLive(kuShared2)->OwnsConsoleVar());
	EXPECT_EQ(Value("Test.Shared"), -1.0);
	SendTo(2, kuShared2);
	Step();
	EXPECT_EQ(Value("Test.Shared"), -1.0) << "the code's variable stays";

	// Saved, reset and loaded: the entities keep their settings and register their variables again.
	Kelvo_StaticSaveBlock xSave(65536);
	ASSERT_TRUE(Kelvo_LoadAndSave::SaveToBuffer(xSave));
	m_axPlayers.clear();
	ASSERT_TRUE(Kelvo_LoadAndSave::LoadFromBuffer(xSave, true));
	MakeTestEntities();
	EXPECT_EQ(VarRepo::Find("Unclassified.NoDot"), nullptr);
	auto* pxCounter = Server<Kelvo_ServerEntity_ConsoleVar>(kuCounterVar);
	auto* pxElapsed = Server<Kelvo_ServerEntity_ConsoleVar>(kuElapsedVar);
	ASSERT_TRUE(pxCounter && pxElapsed);
	EXPECT_EQ(pxCounter->m_uEntityToTrackGuid, kuCounted);
	EXPECT_EQ(pxElapsed->m_uFlags, 1u);
	auto* pxText = Server<Kelvo_ServerEntity_DebugMessageTrigger>(kuText);
	ASSERT_NE(pxText, nullptr);
	EXPECT_STREQ(pxText->m_xStringToDisplay.Buffer, "Debug 100%");
	EXPECT_EQ(pxText->m_fPreDisplayTime, 1.0f);
	auto* pxMusic = Server<Kelvo_ServerEntity_MusicTrigger>(kuMusic);
	ASSERT_NE(pxMusic, nullptr);
	EXPECT_EQ(pxMusic->m_fVolume, 0.5f);
	auto* pxDialogue = Server<Kelvo_ServerEntity_DialogueTrigger>(kuDialogue);
	ASSERT_NE(pxDialogue, nullptr);
	EXPECT_EQ(pxDialogue->GetNumberOfMappings(), 2u);
	auto* pxSound = Server<Kelvo_ServerEntity_SoundController>(kuSound);
	ASSERT_NE(pxSound, nullptr);
	EXPECT_TRUE(pxSound->IsActive());
	pxVolume = Server<TestVolume>(kuVolume);
	ASSERT_NE(pxVolume, nullptr);
	EXPECT_EQ(pxVolume->m_xVolume.MaxX, 2.0f);
	EXPECT_EQ(pxVolume->m_uObjectTypeFlags, 1u);
	EXPECT_TRUE(pxVolume->IsActive());
	StepTo(kuFrames);
	EXPECT_EQ(Value("Test.Counter"), 2.0) << "the count mirrored again";
	EXPECT_EQ(Value("Test.Flag"), 0.0) << "registered again with its type's default";
	EXPECT_GT(Value("Test.Elapsed"), f32(kuSave) / 60.0f);
	EXPECT_TRUE(Kelvo_ClientEntity_ConsoleVar::FindLive(kuFlagVar)->OwnsConsoleVar());
}
