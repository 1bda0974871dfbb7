// Active sounds: the 128 handles (a freed one handed out next, bad handles ignored), what creating a
// sound takes from its sample, positional volume, pan and fade from the listeners, one-shots held by
// nobody, the voice given up after more than 10 silent frames and taken again, the headroom on every
// volume that reaches a voice, and a mapping's sound playing the real sample.
#include <gtest/gtest.h>

#include <cmath>

#include "Host/AX/mix.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Sound/Kelvo_ActiveSoundSample.h"
#include "Kelvo/Independent/Sound/Kelvo_SoundProperties.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Wii/Sound/Kelvo_AX.h"
#include "Tests/Support/Test_Cameras.h"
#include "Tests/Support/Test_Sound.h"

namespace
{
typedef Kelvo_Sound_System S_SoundSystemActiveSounds;
typedef Kelvo_ActiveSoundSample A;

class Kelvo_ActiveSoundsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(m_xSound.LoadLevelBank({{500, "hum", 500.0f, 0.5f, true}, {501, "blip", 500.0f, 0.05f}}));
	}
	static const A& Sound(s32 iHandle) { return *S_SoundSystemActiveSounds::GetActiveSound(iHandle); }
	static s32 Voice(s32 iHandle) { return Sound(iHandle).m_iPlayingSoundHandle; }
	// The mixer's channel of a sound's voice, with the settings of the last update applied.
	static const Host_MIXChannel& Channel(s32 iHandle)
	{
		MIXUpdateSettings();
		return Host_MIXGetChannel(Kelvo_AX::s_axActiveSounds[Voice(iHandle)].m_pxAXVPB->index);
	}
	// One listener at the origin looking along +Z (its right +X).
	static void OneListener()
	{
		S_SoundSystemActiveSounds::s_iNumSplitScreens = 1;
		S_SoundSystemActiveSounds::s_axSoundCentre[0] = Kelvo_Vector_3(0, 0, 0);
		S_SoundSystemActiveSounds::s_axSoundOrientation[0].Identity();
	}

	Test_SoundSystem m_xSound;
};

// A positional record at the place, with spherical ranges 2 and 10.
A At(const Kelvo_Vector_3& xPlace)
{
	A x;
	x.m_x3dData.m_xPosition = xPlace;
	x.m_x3dData.m_xSphericalData = {2.0f, 10.0f};
	return x;
}

struct Heard
{
	f32 m_fVolume, m_fPan, m_fFade;
	bool m_bAudible;
};
Heard Hear(const A& rxSound)
{
	Heard x;
	x.m_bAudible = S_SoundSystemActiveSounds::Calculate3dVolumePanAndFade(rxSound, x.m_fVolume, x.m_fPan, x.m_fFade);
	return x;
}
} // namespace

TEST_F(Kelvo_ActiveSoundsTest, The128HandlesAreHandedOutAndAFreedOneComesNext)
{
	std::vector<s32> aiHandles;
	for (s32 i = 0; i < S_SoundSystemActiveSounds::kiNumActiveSounds; ++i)
		aiHandles.push_back(S_SoundSystemActiveSounds::CreateSound(501));
	for (s32 i = 0; i < S_SoundSystemActiveSounds::kiNumActiveSounds; ++i)
		EXPECT_EQ(aiHandles[size_t(i)], i);
	EXPECT_EQ(S_SoundSystemActiveSounds::CreateSound(501), -1) << "all in use";
	s32 iFreed = aiHandles[5];
	S_SoundSystemActiveSounds::DestroySound(iFreed);
	EXPECT_EQ(iFreed, -1);
	EXPECT_EQ(S_SoundSystemActiveSounds::CreateSound(501), 5);
	EXPECT_EQ(S_SoundSystemActiveSounds::CreateSound(999), -1) << "not loaded";
	// Handles out of range or not in use: nothing happens.
	s32 iBad = 200;
	S_SoundSystemActiveSounds::DestroySound(iBad);
	EXPECT_EQ(iBad, 200);
	S_SoundSystemActiveSounds::SetSoundVolume(-1, 2.0f);
	S_SoundSystemActiveSounds::SetSoundVolume(400, 2.0f);
	EXPECT_FALSE(S_SoundSystemActiveSounds::PlaySound(-1, true));
	S_SoundSystemActiveSounds::StopAll();
	EXPECT_EQ(S_SoundSystemActiveSounds::GetNumberOfActiveSounds(), S_SoundSystemActiveSounds::kiNumActiveSounds) << "every sound is held";
	for (s32 i = 0; i < S_SoundSystemActiveSounds::kiNumActiveSounds; ++i)
		S_SoundSystemActiveSounds::FinishedWithSoundHandle(aiHandles[size_t(i)]);
	S_SoundSystemActiveSounds::StopAll();
	EXPECT_EQ(S_SoundSystemActiveSounds::GetNumberOfActiveSounds(), 0);
}

TEST_F(Kelvo_ActiveSoundsTest, ASoundTakesItsSamplesScalesAndRanges)
{
	Kelvo_SoundProperties& rxHum = *S_SoundSystemActiveSounds::GetSoundPropertiesByID(500);
	rxHum.m_fVolumeScale = 0.5f;
	rxHum.m_fPitchScale = 2.0f;
	rxHum.m_fDefaultOuterRadius = 30.0f;
	const Kelvo_Vector_3 xPlace(1, 2, 3);
	s32 iHum = S_SoundSystemActiveSounds::Create3dSound(500, &xPlace, 12.0f, 3.0f);
	const s32 iHumHandle = iHum;
	EXPECT_EQ(Sound(iHum).m_fVolume, 0.5f);
	EXPECT_EQ(Sound(iHum).m_fPitch, 2.0f);
	EXPECT_EQ(Sound(iHum).m_x3dData.m_xSphericalData.m_fInnerRange, 3.0f) << "the outer range comes first";
	EXPECT_EQ(Sound(iHum).m_x3dData.m_xSphericalData.m_fOuterRange, 12.0f);
	EXPECT_TRUE(Sound(iHum).Is(A::kuUse3dVol));
	EXPECT_TRUE(Sound(iHum).Is(A::kuUseEQ)) << "the filter default of positioned sounds";
	S_SoundSystemActiveSounds::SetSoundVolume(iHum, 3.0f);
	S_SoundSystemActiveSounds::SetSoundPitch(iHum, 0.5f);
	EXPECT_EQ(Sound(iHum).m_fVolume, 1.5f);
	EXPECT_EQ(Sound(iHum).m_fPitch, 1.0f);
	S_SoundSystemActiveSounds::SetSoundRadius(iHum, -1.0f, -1.0f);
	EXPECT_EQ(Sound(iHum).m_x3dData.m_xSphericalData.m_fInnerRange, 1.0f);
	EXPECT_EQ(Sound(iHum).m_x3dData.m_xSphericalData.m_fOuterRange, 30.0f);
	S_SoundSystemActiveSounds::SetSoundOrient(iHum, Kelvo_Quat(0, 0, 0, 1));
	EXPECT_EQ(Sound(iHum).m_x3dData.m_xInverseOrient.w, -1.0f);
	S_SoundSystemActiveSounds::SetSoundForcedPanAndFade(iHum, 0.2f, 0.3f);
	S_SoundSystemActiveSounds::DestroySound(iHum);
	const s32 iBlip = S_SoundSystemActiveSounds::CreateSound(501);
	EXPECT_EQ(iBlip, iHumHandle);
	EXPECT_EQ(Sound(iBlip).m_uFlags, A::kuDefaultFlags);
	EXPECT_EQ(Sound(iBlip).m_fForcedPan, 0.2f) << "kept when the record was freed";
	EXPECT_FALSE(Sound(iBlip).Is(A::kuUse3dVol));
}

// Distances 1, 6 and 10 within ranges 2 and 10; a listener at the sound whatever its ranges; the
// direction to the sound against the listener's facing; the average over two listeners; bounding
// boxes; cuboid falloff turned by the sound's orientation.
TEST_F(Kelvo_ActiveSoundsTest, PositionalVolumePanAndFadeComeFromTheListeners)
{
	OneListener();
	const struct
	{
		Kelvo_Vector_3 m_xPlace;
		f32 m_fVolume, m_fPan, m_fFade;
	} axCases[] = {
		{{0, 0, 2}, 1.0f, 0.5f, 1.0f},	{{0, 0, 6}, 0.5f, 0.5f, 1.0f},	{{0, 0, 10}, 0.0f, 0.5f, 1.0f},
		{{6, 0, 0}, 0.5f, 1.0f, 0.5f},	{{-6, 0, 0}, 0.5f, 0.0f, 0.5f}, {{0, 0, -6}, 0.5f, 0.5f, 0.0f},
		// Within the inner range pan and fade move towards the centre: half way at half the range.
		{{1, 0, 0}, 1.0f, 0.75f, 0.5f}, {{0, 0, 1}, 1.0f, 0.5f, 0.75f}, {{0, 0.0005f, 0}, 1.0f, 0.5f, 0.5f},
	};
	for (const auto& rxCase : axCases)
	{
		const Heard x = Hear(At(rxCase.m_xPlace));
		SCOPED_TRACE(::testing::Message() << rxCase.m_xPlace.x << " " << rxCase.m_xPlace.y << " " << rxCase.m_xPlace.z);
		EXPECT_NEAR(x.m_fVolume, rxCase.m_fVolume, 1e-4f);
		EXPECT_NEAR(x.m_fPan, rxCase.m_fPan, 1e-4f);
		EXPECT_NEAR(x.m_fFade, rxCase.m_fFade, 1e-4f);
		EXPECT_EQ(x.m_bAudible, rxCase.m_fVolume != 0.0f);
	}
	A xScaled = At({0, 0, 6});
	xScaled.m_fVolume = 1.5f;
	EXPECT_NEAR(Hear(xScaled).m_fVolume, 0.75f, 1e-4f);

	// Two listeners, one hearing the sound ahead at full volume, one out of its range: the average.
	S_SoundSystemActiveSounds::s_iNumSplitScreens = 2;
	S_SoundSystemActiveSounds::s_axSoundCentre[1] = Kelvo_Vector_3(0, 0, 50);
	S_SoundSystemActiveSounds::s_axSoundOrientation[1].Identity();
	const Heard xTwo = Hear(At({0, 0, 2}));
	EXPECT_NEAR(xTwo.m_fVolume, 0.5f, 1e-4f);
	EXPECT_NEAR(xTwo.m_fPan, 0.5f, 1e-4f) << "0.5 and 0.5";
	EXPECT_NEAR(xTwo.m_fFade, 0.5f, 1e-4f) << "1.0 and 0.0 (the sound behind the second)";

	// A box round the first listener: heard there only, or (inverted) from outside only.
	OneListener();
	A xBoxed = At({0, 0, 1});
	xBoxed.Set(A::kuUseBoundingBox, true);
	xBoxed.m_x3dData.m_xBoundingBox = Kelvo_Bounding_Box(-1, 1, -1, 1, -1, 1);
	EXPECT_NEAR(Hear(xBoxed).m_fVolume, 1.0f, 1e-4f);
	xBoxed.m_x3dData.m_xBoundingBox = Kelvo_Bounding_Box(2, 3, -1, 1, -1, 1);
	EXPECT_FALSE(Hear(xBoxed).m_bAudible) << "the listener is outside the box";
	xBoxed.Set(A::kuInvertBoundingBox, true);
	EXPECT_NEAR(Hear(xBoxed).m_fVolume, 1.0f, 1e-4f);

	// A cuboid: inner half extents 1, outer 3 along x and 11 along z; turned a quarter about y, the
	// offset along z falls off along x.
	A xCuboid = At({0, 0, 2});
	xCuboid.Set(A::kuUse3dCuboid, true);
	xCuboid.m_x3dData.m_xCuboidData = {Kelvo_Vector_3(1, 1, 1), Kelvo_Vector_3(3, 3, 11)};
	EXPECT_NEAR(Hear(xCuboid).m_fVolume, 0.9f, 1e-4f);
	xCuboid.Set(A::kuUseOrient, true);
	xCuboid.m_x3dData.m_xInverseOrient = Kelvo_Quat(0, std::sin(0.785398f), 0, -std::cos(0.785398f));
	EXPECT_NEAR(Hear(xCuboid).m_fVolume, 0.5f, 1e-4f);
	xCuboid.m_x3dData.m_xPosition = Kelvo_Vector_3(0, 4, 0);
	EXPECT_FALSE(Hear(xCuboid).m_bAudible);

	S_SoundSystemActiveSounds::s_iNumSplitScreens = 0;
	const Heard xNobody = Hear(At({0, 0, 1}));
	EXPECT_FALSE(xNobody.m_bAudible);
	EXPECT_EQ(xNobody.m_fPan, 0.0f);
	EXPECT_EQ(xNobody.m_fFade, 0.0f);
	EXPECT_FALSE(S_SoundSystemActiveSounds::IsSphereInRange(Kelvo_Vector_3(0, 0, 0), 100.0f));
	OneListener();
	EXPECT_TRUE(S_SoundSystemActiveSounds::IsSphereInRange(Kelvo_Vector_3(0, 0, 2), 2.01f));
	EXPECT_FALSE(S_SoundSystemActiveSounds::IsSphereInRange(Kelvo_Vector_3(0, 0, 2), 2.0f));
	EXPECT_TRUE(S_SoundSystemActiveSounds::IsBBInRange(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1)));
	EXPECT_FALSE(S_SoundSystemActiveSounds::IsBBInRange(Kelvo_Bounding_Box(0.1f, 1, 0, 1, 0, 1)));
}

// A one-shot held by nobody: freed at the first update after its voice stops, or at once when it was
// out of hearing.
TEST_F(Kelvo_ActiveSoundsTest, AOneShotHeldByNobodyIsFreedWhenItEnds)
{
	Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, 0), 0.0f, 0);
	S_SoundSystemActiveSounds::Update();
	const Kelvo_Vector_3 xNear(0, 0, 1), xFar(0, 0, 100);
	EXPECT_TRUE(S_SoundSystemActiveSounds::PlayOneShotSound(501, &xNear, 10.0f, 2.0f, 1.0f, 1.0f));
	EXPECT_EQ(S_SoundSystemActiveSounds::GetNumberOfActiveSounds(), 1);
	S_SoundSystemActiveSounds::Update();
	EXPECT_EQ(S_SoundSystemActiveSounds::GetNumberOfActiveSounds(), 1) << "still playing";
	Test_RenderSound(3200);
	S_SoundSystemActiveSounds::Update();
	EXPECT_EQ(S_SoundSystemActiveSounds::GetNumberOfActiveSounds(), 0);
	EXPECT_FALSE(S_SoundSystemActiveSounds::PlayOneShotSound(501, &xFar, 10.0f, 2.0f, 1.0f, 1.0f)) << "out of hearing";
	EXPECT_EQ(S_SoundSystemActiveSounds::GetNumberOfActiveSounds(), 1);
	S_SoundSystemActiveSounds::Update();
	EXPECT_EQ(S_SoundSystemActiveSounds::GetNumberOfActiveSounds(), 0);
	EXPECT_FALSE(S_SoundSystemActiveSounds::PlayOneShotSound(999, nullptr, 10.0f, 2.0f, 1.0f, 1.0f)) << "not loaded";
}

// Out of range, a looping sound keeps its voice for 10 frames and gives it up in the 11th; in range
// again it takes a voice at once. A one-shot that stopped while heard keeps its record for its holder.
TEST_F(Kelvo_ActiveSoundsTest, TheVoiceGoesAfterMoreThanTenSilentFramesAndComesBack)
{
	Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, 0), 0.0f, 0);
	S_SoundSystemActiveSounds::Update();
	const Kelvo_Vector_3 xPlace(0, 0, 1);
	s32 iHum = S_SoundSystemActiveSounds::Create3dSound(500, &xPlace, 10.0f, 2.0f);
	ASSERT_TRUE(S_SoundSystemActiveSounds::PlaySound(iHum, true));
	EXPECT_NE(Voice(iHum), -1);
	Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, 50), 0.0f, 0);
	for (s32 i = 1; i <= 10; ++i)
	{
		S_SoundSystemActiveSounds::Update();
		EXPECT_NE(Voice(iHum), -1) << "silent frame " << i;
	}
	S_SoundSystemActiveSounds::Update();
	EXPECT_EQ(Voice(iHum), -1) << "the 11th";
	EXPECT_TRUE(S_SoundSystemActiveSounds::PlaySound(iHum, true)) << "a looping sound out of hearing counts as started";
	Test_PlaceCamera(0, Kelvo_Vector_3(0, 0, 0), 0.0f, 0);
	S_SoundSystemActiveSounds::Update();
	EXPECT_NE(Voice(iHum), -1);

	s32 iBlip = S_SoundSystemActiveSounds::Create3dSound(501, &xPlace, 10.0f, 2.0f);
	ASSERT_TRUE(S_SoundSystemActiveSounds::PlaySound(iBlip, false));
	Test_RenderSound(3200);
	for (s32 i = 1; i <= 11; ++i)
		S_SoundSystemActiveSounds::Update();
	EXPECT_EQ(Voice(iBlip), -1);
	EXPECT_NE(S_SoundSystemActiveSounds::GetActiveSound(iBlip), nullptr) << "its holder has not let it go";
	S_SoundSystemActiveSounds::DestroySound(iBlip);
	S_SoundSystemActiveSounds::DestroySound(iHum);
}

// 0.75 x the volume, at most 1.0, in the mixer's units: 1.0 reaches the voice as 0.75 (-29), 1.5 as
// 1.0 (0); a sound that is not positional is centred (63) at fade 1.0 (127).
TEST_F(Kelvo_ActiveSoundsTest, EveryVolumeReachesTheVoiceWithHeadroom)
{
	const s32 iHum = S_SoundSystemActiveSounds::CreateSound(500);
	ASSERT_TRUE(S_SoundSystemActiveSounds::PlaySound(iHum, true));
	EXPECT_EQ(Channel(iHum).m_iInput, -29);
	EXPECT_EQ(Channel(iHum).m_iPan, 63);
	EXPECT_EQ(Channel(iHum).m_iSPan, 127);
	EXPECT_FALSE(Channel(iHum).m_bMuted);
	S_SoundSystemActiveSounds::SetSoundVolume(iHum, 1.5f);
	EXPECT_EQ(Channel(iHum).m_iInput, 0);
	S_SoundSystemActiveSounds::SetSoundVolume(iHum, 0.0f);
	EXPECT_EQ(Channel(iHum).m_iInput, -480);
}

TEST_F(Kelvo_ActiveSoundsTest, AMappingsSoundPlaysTheRealSample)
{
	S_SoundSystemActiveSounds::LoadSoundIDMapping(502, 0, Kelvo_GetHashID("hum"));
	const s32 iReal = S_SoundSystemActiveSounds::CreateSound(500), iMapped = S_SoundSystemActiveSounds::CreateSound(502);
	ASSERT_NE(iMapped, -1);
	EXPECT_NE(Sound(iMapped).m_iLoadedSoundIndex, Sound(iReal).m_iLoadedSoundIndex) << "a slot of its own";
	ASSERT_TRUE(S_SoundSystemActiveSounds::PlaySound(iReal, true));
	ASSERT_TRUE(S_SoundSystemActiveSounds::PlaySound(iMapped, true));
	EXPECT_EQ(Kelvo_AX::s_axActiveSounds[Voice(iMapped)].m_uLoadedSoundIndex,
			  Kelvo_AX::s_axActiveSounds[Voice(iReal)].m_uLoadedSoundIndex);
	S_SoundSystemActiveSounds::Reset();
	EXPECT_EQ(S_SoundSystemActiveSounds::GetNumberOfActiveSounds(), 0) << "the level's samples went, and their sounds with them";
}
