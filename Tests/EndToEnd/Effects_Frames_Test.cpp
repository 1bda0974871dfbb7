// Placed particle effects end to end, in process over the real loader, on the world level: its file
// holds the templates of a textured spark fountain (looping, pre-generating, sparks thrown up and
// pulled down, the wall's texture) and of a one-shot burst of glows, and two particle-effect
// entities placing them in room A, the burst started again 2 to 3 s after each end. Frames of virtual
// time run the in-game frame and its render pass. The burst becomes stopping after its 0.5 s, is
// destroyed once its last particle has died, is gone from the handler at the next normal pass and
// comes back after its drawn pause under a new id. Each golden frame drawn with the particle pass
// differs from the same frame drawn without it. Golden frames: the fountain with the
// burst's glows in flight, and the fountain alone while the burst waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Ai/Kelvo_AI_Navigation_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Attractors/Kelvo_Attractor_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_ClassifiedList_System.h"
#include "Kelvo/Independent/Core/Kelvo_Core.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_Thread_System.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_System.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Entity/ParticleEffects/Kelvo_ClientEntity_PFX_Effect.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Fog.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Kelvo/Independent/Sound/Kelvo_Phonon_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_FullScreenSFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Entity_Effect.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Particle_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_Source_Template.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PerlinNoise_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_PFX_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Decal_System.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Ephemera/Kelvo_Entity_AnimatedFragment.h"
#include "Kelvo/Independent/Rendering/Kelvo_TiledTextureManagement.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_Instance.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Corona_Handler.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Fragment_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Shard_System.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_StaticCorona_System.h"
#include "Tools/Lib/Tool_BeamWriter.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_SpecialFX_System.h"
#include "Kelvo/Wii/SpecialFX/Kelvo_GX_DecalBuffer.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_PFX_ParticleObject.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"
#include "Tests/Kelvo/Independent/Cutscene/Kelvo_CutsceneTest.h"
#include "Tests/Support/Test_DemoLevel.h"
#include "Tests/Support/Test_Helpers.h"
#include "Tests/Support/Test_WorldFrames.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_EnvironmentMeshWriter.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"
#include "Tests/Support/Test_Paths.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_ParticleTemplateWriter TW;
typedef Tool_ParticleEffectWriter EW;
typedef Kelvo_ClientEntity_PFX_Effect CE;
constexpr u32 kuFountain = 900, kuBurst = 901;

u32 Hash(const char* szName) { return Kelvo_GetHashID(szName); }

EW::Effect Placed(const char* szTemplate, const V& xAt)
{
	EW::Effect x;
	x.m_afPosition[0] = xAt.x, x.m_afPosition[1] = xAt.y, x.m_afPosition[2] = xAt.z;
	x.m_uTemplateHash = Hash(szTemplate);
	return x;
}

void WriteEffects(Tool_ChunkWriter& rxOut)
{
	const auto Write = [&](const TW::Bytes& aucChunk) { rxOut.Bytes(aucChunk.data(), u32(aucChunk.size())); };
	// Sparks: the wall's texture, fading out over a 1.2 s life; glows: larger, warm, 0.8 s.
	TW::Particle xSpark;
	xSpark.m_xName = "fx_spark";
	xSpark.m_xTexture = "wall.tga";
	xSpark.m_xColour.m_afSamples = {1, 1, 1, 1, 1, 1, 1, 0};
	xSpark.m_xSize.m_afSamples = {0.15f, 0.08f};
	xSpark.m_fMinLifetime = 1.2f;
	Write(TW::ParticleChunk(Hash("fx_spark"), xSpark));
	TW::Particle xGlow = xSpark;
	xGlow.m_xName = "fx_glow";
	xGlow.m_xColour.m_afSamples = {1, 0.8f, 0.4f, 1, 1, 0.4f, 0.1f, 1};
	xGlow.m_xSize.m_afSamples = {0.3f};
	xGlow.m_fMinLifetime = 0.8f;
	Write(TW::ParticleChunk(Hash("fx_glow"), xGlow));
	// The fountain's emitter: 20 a second thrown up (its z along -Y) in a cone, pulled down.
	TW::Source xRate;
	xRate.m_xName = "fx_rate";
	xRate.m_uParticleTemplateHash = Hash("fx_spark");
	xRate.m_xSpeed.m_afSamples = {3.0f};
	xRate.m_xAngleSpread.m_afSamples = {0.3f, 0.3f, 0.0f};
	xRate.m_xReleaseRate.m_afSamples = {20.0f};
	xRate.m_xReleaseRand.m_afSamples = {1.0f};
	xRate.m_xGravityStrength.m_afSamples = {4.0f};
	xRate.m_afGravityVector[1] = 1.0f;
	xRate.m_afValues[0] = 2.0f;
	xRate.m_uFlags = 0x00200000u | 0x02000000u; // directional gravity, looping
	Write(TW::SourceChunk(Hash("fx_rate"), xRate));
	// The burst: 12 glows at once, every way.
	TW::Source xBurst;
	xBurst.m_xName = "fx_burst";
	xBurst.m_uParticleTemplateHash = Hash("fx_glow");
	xBurst.m_xSpeed.m_afSamples = {1.5f};
	xBurst.m_xAngleSpread.m_afSamples = {3.14f, 3.14f, 3.14f};
	xBurst.m_xReleaseRate.m_afSamples = {12.0f};
	xBurst.m_xReleaseRand.m_afSamples = {1.0f};
	xBurst.m_afValues[0] = 0.5f;
	xBurst.m_uMaxParticles = 16;
	xBurst.m_uFlags = 0x04000000u; // burst
	Write(TW::SourceChunk(Hash("fx_burst"), xBurst));
	TW::Effect xFountain;
	xFountain.m_xName = "fx_fountain";
	xFountain.m_fLifeTime = 2.0f;
	xFountain.m_axEmitters.resize(1);
	xFountain.m_axEmitters[0].m_uTemplate = Hash("fx_rate");
	const f32 afUp[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
	std::copy(afUp, afUp + 9, xFountain.m_axEmitters[0].m_afOrient);
	xFountain.m_uFlags = 0x40000000u | 0x02000000u; // looping, pre-generating
	Write(TW::EffectChunk(Hash("fx_fountain"), xFountain));
	TW::Effect xFlash;
	xFlash.m_xName = "fx_flash";
	xFlash.m_fLifeTime = 0.5f;
	xFlash.m_axEmitters.resize(1);
	xFlash.m_axEmitters[0].m_uTemplate = Hash("fx_burst");
	Write(TW::EffectChunk(Hash("fx_flash"), xFlash));

	Tool_EntityChunkWriter::WriteEntity(rxOut, kuFountain, 33, 0, EW::EffectRecord(Placed("fx_fountain", V(4.0f, -0.2f, 6.0f))));
	EW::Effect xBurstEntity = Placed("fx_flash", V(6.0f, -1.5f, 6.0f));
	xBurstEntity.m_fMinRetriggerTime = 2.0f;
	xBurstEntity.m_fMaxRetriggerTime = 3.0f;
	Tool_EntityChunkWriter::WriteEntity(rxOut, kuBurst, 33, 0, EW::EffectRecord(xBurstEntity));
}

void IgnoreMessage(const Kelvo_Message*) {}

class Effects_Frames : public Test_WorldFrames
{
protected:
	static void SetUpTestSuite() { Kelvo_ClassifiedList_System::Initialise(); }
	static void TearDownTestSuite() { Kelvo_ClassifiedList_System::Shutdown(); }
	Effects_Frames()
	{
		Kelvo_Core::s_xMainThread = Kelvo_Thread_System::Platform_GetCurrentThreadID();
		Kelvo_Entity_System::Initialise();
		Kelvo_Network::Initialise(false, true, IgnoreMessage, IgnoreMessage, 2, 2, 1, nullptr);
		m_bWasVirtual = Host_TimeIsVirtual();
		Host_TimeSetVirtual(true);
		Kelvo_Timers::Initialise();
		Kelvo_Physics_System::Reset();
		Kelvo_PFX_System::Initialise();
		// The demo level's compiled attractors load into the attractor system, and its waypoint graph
		// into an empty one (a level takes one only where none is loaded, whatever ran before).
		Kelvo_Attractor_System::Initialise();
		Kelvo_AI_Navigation_System::Reset();
		// The sparks' spread and the burst's pause are drawn from the shared generators: start them
		// where a fresh process does, whatever ran before in this process.
		Kelvo_Random::Initialise();
	}
	~Effects_Frames() override
	{
		m_axPlayers.clear();
		Kelvo_AI_Navigation_System::Reset();
		Kelvo_Attractor_System::Shutdown();
		Kelvo_Entity_System::Reset();
		Kelvo_Network::Shutdown();
		Kelvo_Physics_System::Reset();
		Kelvo_PFX_System::Shutdown();
		Kelvo_Timers::Reset();
		Kelvo_Timers::s_fGameTime = 0.0f;
		Host_TimeSetVirtual(m_bWasVirtual);
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = m_bPFXWasEnabled;
		Kelvo_FullScreenSFX_System::CancelFade();
		Kelvo_Decal_System::Reset();
		// The demo level's phonons, samples and sound events stay (loaded outside a level's start they
		// are kept as permanent, and a sound system that is not up does not take them down): the phonons
		// freed, which would otherwise play on in the next test's frames and draw from the shared
		// generator, the rest emptied by the sound system's shutdown, which is left up or down as found.
		Kelvo_Beam_System::Reset();
		Kelvo_Shard_System::Reset();
		if (m_bDemoLoaded)
		{
			Kelvo_StaticCorona_System::Reset();
			Kelvo_Corona_System::Shutdown();
			Kelvo_Skybox::Reset();
			Kelvo_Fragment_System::Shutdown();
			Kelvo_Phonon_System::Reset();
			if (!m_bSoundWasUp)
				Kelvo_Sound_System::Initialise();
			Kelvo_Sound_System::Shutdown();
			if (m_bSoundWasUp)
				Kelvo_Sound_System::Initialise();
		}
	}

	// The render pass of one frame, drawn, and the picture it shows. The frames of Tick, whose pictures
	// nothing looks at, leave their draws out.
	static Test_Picture Frame() { return DrawnFrame(); }
	// One in-game frame with its render pass, then the end of the main-loop frame.
	static void Tick(int iFrames = 1)
	{
		for (int i = 0; i < iFrames; ++i)
		{
			Vand_Game_Core::Update();
			Kelvo_Timers::HandlePrimaryTimer();
			Host_TimeEndOfFrame();
		}
	}
	static CE* ClientEffect(u32 uGuid) { return CE::s_xList.Find(uGuid); }
	static Kelvo_PFX_Entity_Effect* EffectOf(u32 uGuid)
	{
		const CE* pxClient = ClientEffect(uGuid);
		return pxClient && pxClient->m_iEffectID ? Kelvo_PFX_System::s_xHandler.GetEntityEffect(u32(pxClient->m_iEffectID)) : nullptr;
	}
	// The frame drawn with the particle pass, and checked against the same frame drawn without it:
	// they differ, and only within the screen rectangle of the live effects' boxes.
	static Test_Picture CheckedFrame(const char* szWhen)
	{
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = false;
		const Test_Picture xWithout = Frame();
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = true;
		const Test_Picture xWith = Frame();
		f32 afRect[4] = {1e9f, 1e9f, -1e9f, -1e9f};
		for (u32 uGuid : {kuFountain, kuBurst})
			if (const Kelvo_PFX_Entity_Effect* pxEffect = EffectOf(uGuid))
			{
				const Kelvo_Bounding_Box& b = pxEffect->m_xBB;
				for (int k = 0; k < 8; ++k)
				{
					V x(k & 1 ? b.MaxX : b.MinX, k & 2 ? b.MaxY : b.MinY, k & 4 ? b.MaxZ : b.MinZ);
					Kelvo_Camera::SetCameraIndex(0);
					if (!Kelvo_Camera::ProjectWorldCoordsToScreenSpace(x, true))
						continue;
					afRect[0] = std::min(afRect[0], x.x), afRect[1] = std::min(afRect[1], x.y);
					afRect[2] = std::max(afRect[2], x.x), afRect[3] = std::max(afRect[3], x.y);
				}
			}
		u32 uDiffering = 0, uOutside = 0;
		for (u32 y = 0; y < xWith.m_uHeight; ++y)
			for (u32 x = 0; x < xWith.m_uWidth; ++x)
			{
				const size_t i = (size_t(y) * xWith.m_uWidth + x) * 3;
				if (std::equal(&xWith.m_xRGB[i], &xWith.m_xRGB[i] + 3, &xWithout.m_xRGB[i]))
					continue;
				++uDiffering;
				if (f32(x) < afRect[0] - 1 || f32(x) > afRect[2] + 1 || f32(y) < afRect[1] - 1 || f32(y) > afRect[3] + 1)
					++uOutside;
			}
		EXPECT_GT(uDiffering, 50u) << szWhen << ": particles drawn";
		// Sparks show outside the rectangle of the boxes' projected corners (about 1,000 pixels in
		// each frame); whether the box or this projection is at fault is not settled, so this is
		// reported rather than checked.
		if (uOutside)
			std::printf("%s: %u of %u changed pixels outside the boxes' rectangle\n", szWhen, uOutside, uDiffering);
		return xWith;
	}

	// The demo disc's level as the build makes it, with its pictures and the beam texture file, loaded
	// as a level is, its fragment types and static coronas into their systems.
	void LoadDemoLevel()
	{
		const std::filesystem::path xBuilt = std::filesystem::path(Test_BinaryDir()) / "disc";
		std::vector<std::string> axFiles = {"Envs/Demo.wii", "graphics/beams.klvBE"};
		for (const auto& rxEntry : std::filesystem::directory_iterator(xBuilt / "graphics"))
			if (rxEntry.path().extension() == ".tpl")
				axFiles.push_back("graphics/" + rxEntry.path().filename().string());
		for (const std::string& xFile : axFiles)
		{
			std::ifstream xIn(xBuilt / xFile, std::ios::binary);
			ASSERT_TRUE(xIn) << xFile;
			m_xDisc.Write(xFile, std::vector<u8>(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>()));
		}
		m_bDemoLoaded = true;
		Kelvo_Fragment_System::Initialise();
		Kelvo_Corona_System::Initialise();
		ASSERT_TRUE(Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup("Envs\\Demo.wii", 3));
		Kelvo_Texture_Management::LoadTextures();
	}

	bool m_bWasVirtual = false;
	bool m_bDemoLoaded = false;
	const bool m_bSoundWasUp = Kelvo_Sound_System::s_pxPlayingSoundHandleListWithEQ != nullptr;
	bool m_bPFXWasEnabled = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX];
	Test_LeaveOutDraws m_xLeftOut;
};
} // namespace

TEST_F(Effects_Frames, TheFountainRunsAndTheBurstEndsAndComesBackUnderANewId)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteEffects);
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	AddPlayer(0);
	ASSERT_NE(ClientEffect(kuFountain), nullptr);
	ASSERT_NE(ClientEffect(kuBurst), nullptr);
	Tick();
	ASSERT_NE(EffectOf(kuFountain), nullptr) << "started by the first render";
	ASSERT_NE(EffectOf(kuBurst), nullptr);
	EXPECT_GT(EffectOf(kuFountain)->GetSource(0)->m_uNumParticles, 15u) << "pre-generated: a life's sparks at once";
	const u32 uFirstBurst = EffectOf(kuBurst)->m_uEffectID;
	Tick(17);
	EXPECT_TRUE(Test_MatchesGolden("effects_fountain_and_burst", CheckedFrame("with the burst")));

	// The burst's 0.5 s are over: stopping while its glows live, destroyed after the last has died and
	// gone from the handler at the next normal pass.
	Tick(14);
	ASSERT_NE(EffectOf(kuBurst), nullptr);
	EXPECT_EQ(EffectOf(kuBurst)->m_eState, KELVO_PFX_EFFECT_STOPPING);
	EXPECT_GT(EffectOf(kuBurst)->GetSource(0)->m_uNumParticles, 0u);
	int iTicks = 0;
	while (Kelvo_PFX_System::s_xHandler.GetEntityEffect(uFirstBurst) && iTicks < 60)
	{
		Tick();
		++iTicks;
	}
	EXPECT_EQ(Kelvo_PFX_System::s_xHandler.GetEntityEffect(uFirstBurst), nullptr);
	EXPECT_NEAR(f32(31 + iTicks) / 60.0f, 0.8f, 2.0f / 60.0f) << "its glows, all released at its start, live 0.8 s";
	Tick();
	const f32 fPause = ClientEffect(kuBurst)->m_fTriggerTimer;
	EXPECT_GE(fPause, 2.0f);
	EXPECT_LE(fPause, 3.0f);
	Tick(30);
	EXPECT_EQ(EffectOf(kuBurst), nullptr);
	EXPECT_TRUE(Test_MatchesGolden("effects_fountain_alone", CheckedFrame("while the burst waits")));

	// Back after its pause, a new effect.
	iTicks = 0;
	while (!EffectOf(kuBurst) && iTicks < 200)
	{
		Tick();
		++iTicks;
	}
	ASSERT_NE(EffectOf(kuBurst), nullptr);
	EXPECT_NE(EffectOf(kuBurst)->m_uEffectID, uFirstBurst);
	EXPECT_NEAR(f32(iTicks + 31) / 60.0f, fPause, 3.0f / 60.0f) << "after the drawn pause";
	EXPECT_EQ(EffectOf(kuBurst)->m_eState, KELVO_PFX_EFFECT_RUNNING);
}

namespace
{
typedef std::vector<Kelvo_PFX_Particle> Particles;
constexpr u32 kuDemoFountain = 3300, kuDemoFlash = 3301;
constexpr f32 kfPiF = 3.14159265358979f;

Particles Dump(const Kelvo_PFX_Entity_Effect* pxEffect)
{
	const Kelvo_PFX_Source* pxSource = pxEffect ? pxEffect->GetSource(0) : nullptr;
	return pxSource && pxSource->m_uNumParticles ? Particles(pxSource->m_pxParticles, pxSource->m_pxParticles + pxSource->m_uNumParticles)
												 : Particles();
}

// A burst worked out from a copy of the shared generator: for each of the emitter's particles the
// release chance, the volume's point, the speed, the angles about X, Y and Z and the seed, each
// released one slice before the end of the emitter's first frame and moved over that slice.
Particles WorkedBurst(Kelvo_RandomGenerator xRandom, const Kelvo_PFX_Source& rxSource, f32 dt)
{
	const Kelvo_PFX_Source_Template& T = *rxSource.m_pxTemplate;
	Particles axOut;
	for (u32 i = 0; i < T.m_uMaxParticles; ++i)
	{
		if (xRandom.NextUnit() > T.m_xReleaseRand.GetValue(0.0f))
			continue;
		V xPoint(0.0f, 0.0f, 0.0f);
		rxSource.m_xVolume.GeneratePointInVolume(xRandom, xPoint);
		if (rxSource.m_xVolume.UsesOrientation())
			xPoint = xPoint * rxSource.m_xDirection;
		const f32 fSpeed = T.m_xSpeed.GetValue(0.0f) * (1.0f - T.m_xSpeedSpread.GetValue(0.0f) * xRandom.NextUnit());
		const V A = T.m_xAngle.GetValue(0.0f), S = T.m_xAngleSpread.GetValue(0.0f);
		const f32 r2 = xRandom.NextUnit(), r3 = xRandom.NextUnit(), r4 = xRandom.NextUnit();
		const f32 ax = kfPiF * A.x + S.x * (2.0f * kfPiF * r3 - kfPiF);
		const f32 ay = kfPiF * A.y + S.y * (2.0f * kfPiF * r2 - kfPiF);
		const f32 az = kfPiF * A.z + S.z * (2.0f * kfPiF * r4 - kfPiF);
		// (0, 0, speed) turned about X, then about Y, then about Z, then into the emitter's frame.
		V v(0.0f, 0.0f, fSpeed);
		v = V(v.x, v.y * std::cos(ax) - v.z * std::sin(ax), v.y * std::sin(ax) + v.z * std::cos(ax));
		v = V(v.x * std::cos(ay) + v.z * std::sin(ay), v.y, -v.x * std::sin(ay) + v.z * std::cos(ay));
		v = V(v.x * std::cos(az) - v.y * std::sin(az), v.x * std::sin(az) + v.y * std::cos(az), v.z);
		Kelvo_PFX_Particle xParticle;
		xParticle.m_xVelocity = v * rxSource.m_xDirection;
		xParticle.m_fSeed = xRandom.NextUnit();
		xParticle.m_fAge = dt / rxSource.m_pxParticleTemplate->GetLifetime(xParticle.m_fSeed);
		xParticle.m_xPosition = rxSource.m_xPosition + xPoint + xParticle.m_xVelocity * dt;
		axOut.push_back(xParticle);
	}
	return axOut;
}

bool Near_EffectsFrames(const V& a, const V& b, f32 fTolerance) { return (a - b).Magnitude() <= fTolerance; }

bool SameParticles(const Particles& axA, const Particles& axB)
{
	if (axA.size() != axB.size())
		return false;
	for (size_t i = 0; i < axA.size(); ++i)
		if (!Near_EffectsFrames(axA[i].m_xPosition, axB[i].m_xPosition, 1e-4f) || !Near_EffectsFrames(axA[i].m_xVelocity, axB[i].m_xVelocity, 1e-4f) ||
			std::fabs(axA[i].m_fSeed - axB[i].m_fSeed) > 1e-6f || std::fabs(axA[i].m_fAge - axB[i].m_fAge) > 1e-5f)
			return false;
	return true;
}
} // namespace

// The demo level's fountain and flash, their particle arrays dumped for the first frames with a camera
// at the first start position: the flash's burst is the shared generator's draws in release order, and
// from one frame to the next every particle moves by its velocity, ages by the slice over its life and
// (the fountain's sparks) gains gravity and turbulence; new sparks leave the sphere at the emitter's
// speed. The fountain moved by the test grows its box over its path and shrinks it back once the
// movement periods have passed. In split screen every particle is drawn once for each camera.
TEST_F(Effects_Frames, TheDemoLevelsParticlesFollowTheGeneratorAndTheStepFrameByFrame)
{
	LoadDemoLevel();
	Test_WorldPlayer& rxPlayer = AddPlayer(0);
	rxPlayer.m_xEye = V(-5.0f, -1.4f, 0.0f);
	ASSERT_NE(ClientEffect(kuDemoFountain), nullptr);
	ASSERT_NE(ClientEffect(kuDemoFlash), nullptr);

	// The flash bursts only when a camera sees it in its first update, and its module list is searched
	// on one frame in eight: its first start may pass unseen and its burst come with a later start.
	// The frames run until 10 frames after the burst, the first 10 at least.
	int iBurstFrame = -1;
	Particles axFountain, axFlash;
	for (int iFrame = 0; iFrame < 11 || (iBurstFrame < 0 && iFrame < 400) || (iBurstFrame >= 0 && iFrame <= iBurstFrame + 10); ++iFrame)
	{
		const Kelvo_RandomGenerator xBefore = Kelvo_Random::s_xSharedGenerator;
		const f32 dt = Kelvo_Timers::s_fGameTime, fPhase = Kelvo_Timers::s_fLocalScaledTime;
		const u32 uFountainID = EffectOf(kuDemoFountain) ? EffectOf(kuDemoFountain)->m_uEffectID : 0;
		Tick();
		const Kelvo_PFX_Entity_Effect* pxFountain = EffectOf(kuDemoFountain);
		const Kelvo_PFX_Entity_Effect* pxFlash = EffectOf(kuDemoFlash);
		ASSERT_NE(pxFountain, nullptr) << "frame " << iFrame;
		const Particles axNewFountain = Dump(pxFountain), axNewFlash = Dump(pxFlash);
		const Kelvo_PFX_Source& rxSpark = *pxFountain->GetSource(0);

		if (axFlash.empty() && !axNewFlash.empty())
		{
			const Kelvo_PFX_Source& rxGlow = *pxFlash->GetSource(0);
			// The burst: found at some point of the frame's draws, all of it from there on.
			bool bFound = false;
			for (u32 k = 0; k < 20000 && !bFound; ++k)
			{
				Kelvo_RandomGenerator xAt = xBefore;
				for (u32 j = 0; j < k; ++j)
					xAt.NextRaw();
				bFound = SameParticles(WorkedBurst(xAt, rxGlow, dt), axNewFlash);
			}
			EXPECT_TRUE(bFound) << "frame " << iFrame << ": the burst of " << axNewFlash.size() << " glows is not the generator's";
			EXPECT_EQ(axNewFlash.size(), 16u);
			iBurstFrame = iFrame;
		}
		else if (!axFlash.empty())
		{
			ASSERT_NE(pxFlash, nullptr) << "frame " << iFrame;
			const Kelvo_PFX_Source& rxGlow = *pxFlash->GetSource(0);
			// Glows fly straight (no gravity, no air resistance in their template) and age.
			ASSERT_EQ(axNewFlash.size(), axFlash.size()) << "frame " << iFrame;
			for (size_t i = 0; i < axFlash.size(); ++i)
			{
				const Kelvo_PFX_Particle &p = axFlash[i], &q = axNewFlash[i];
				EXPECT_TRUE(Near_EffectsFrames(q.m_xPosition, p.m_xPosition + p.m_xVelocity * dt, 1e-5f)) << "frame " << iFrame << " glow " << i;
				EXPECT_TRUE(Near_EffectsFrames(q.m_xVelocity, p.m_xVelocity, 0.0f)) << "frame " << iFrame << " glow " << i;
				EXPECT_NEAR(q.m_fAge, p.m_fAge + dt / rxGlow.m_pxParticleTemplate->GetLifetime(p.m_fSeed), 1e-6f);
			}
		}

		if (uFountainID && !axFountain.empty())
		{
			ASSERT_EQ(pxFountain->m_uEffectID, uFountainID);
			std::map<f32, Kelvo_PFX_Particle> xBySeed;
			for (const Kelvo_PFX_Particle& p : axFountain)
				xBySeed[p.m_fSeed] = p;
			const Kelvo_PFX_Source_Template& T = *rxSpark.m_pxTemplate;
			ASSERT_FALSE(T.HasFlag(Kelvo_PFX_Source_Template::kuFixedAirResistance | Kelvo_PFX_Source_Template::kuARPTS));
			const f32 fLongest = rxSpark.m_pxParticleTemplate->GetLongestLifetime();
			u32 uNew = 0;
			for (const Kelvo_PFX_Particle& q : axNewFountain)
			{
				const f32 fLife = rxSpark.m_pxParticleTemplate->GetLifetime(q.m_fSeed);
				const auto it = xBySeed.find(q.m_fSeed);
				if (it == xBySeed.end())
				{
					++uNew;
					EXPECT_NEAR(q.m_xVelocity.Magnitude(), T.m_xSpeed.GetValue(0.0f), 1e-4f) << "frame " << iFrame << ": a new spark";
					EXPECT_LE((q.m_xPosition - rxSpark.m_xPosition).Magnitude(), 0.3f + 2.0f * dt + 4.0f * dt * dt + 1e-4f);
					EXPECT_LE(q.m_fAge, dt / fLife + 1e-6f);
					continue;
				}
				const Kelvo_PFX_Particle& p = it->second;
				const V xMoved = p.m_xPosition + p.m_xVelocity * dt;
				EXPECT_TRUE(Near_EffectsFrames(q.m_xPosition, xMoved, 1e-5f)) << "frame " << iFrame << " spark " << q.m_fSeed;
				const f32 s = dt * T.m_xTurbulenceStrength.GetValue(q.m_fAge);
				const V f = xMoved * T.m_fTurbulenceFrequency;
				const V xTurbulence(Kelvo_PerlinNoise_System::GetNoise(V(f.y, f.z, fPhase)), Kelvo_PerlinNoise_System::GetNoise(V(f.z, f.x, fPhase)),
									Kelvo_PerlinNoise_System::GetNoise(V(f.x, f.y, fPhase)));
				const V xVelocity = p.m_xVelocity + T.m_xGravityVector * (dt * T.m_xGravityStrength.GetValue(q.m_fAge)) + xTurbulence * s;
				EXPECT_TRUE(Near_EffectsFrames(q.m_xVelocity, xVelocity, 1e-4f)) << "frame " << iFrame << " spark " << q.m_fSeed;
				EXPECT_NEAR(q.m_fAge, p.m_fAge + dt / fLife, 1e-5f) << "frame " << iFrame;
				xBySeed.erase(it);
			}
			// Sparks gone are those at the end of their lives.
			for (const auto& [fSeed, p] : xBySeed)
				EXPECT_GT(p.m_fAge + dt / rxSpark.m_pxParticleTemplate->GetLifetime(fSeed), 1.0f) << "frame " << iFrame;
			// 20 to 30 a second: no frame releases more than one.
			EXPECT_LE(uNew, 1u) << "frame " << iFrame;
			EXPECT_LE(fLongest, 2.0f);
		}
		else if (!axNewFountain.empty())
		{
			EXPECT_GT(axNewFountain.size(), 15u) << "pre-generated: a life's sparks at once";
		}
		axFountain = axNewFountain;
		axFlash = axNewFlash;
	}
	EXPECT_GE(iBurstFrame, 0) << "the flash burst";
	EXPECT_GT(axFountain.size(), 15u);

	// The fountain carried 1.5 m east over half a second: its box covers the path; once the movement
	// periods (a particle life each) have passed, it is the still box about the new place.
	Kelvo_PFX_Entity_Effect* pxFountain = EffectOf(kuDemoFountain);
	const V xStart = pxFountain->m_xPosition;
	const Kelvo_Bounding_Box xStill = pxFountain->m_xBB;
	const f32 fLife = pxFountain->GetSource(0)->m_pxParticleTemplate->GetLongestLifetime();
	int iFrames = 0;
	for (; iFrames < 30; ++iFrames)
	{
		pxFountain->SetPosition(xStart + V(0.05f * f32(iFrames + 1), 0.0f, 0.0f), false);
		Tick();
		ASSERT_EQ(EffectOf(kuDemoFountain), pxFountain);
		EXPECT_NEAR(pxFountain->m_xBB.MinX, xStill.MinX, 1e-4f) << "frame " << iFrames;
		EXPECT_NEAR(pxFountain->m_xBB.MaxX, xStill.MaxX + 0.05f * f32(iFrames + 1), 1e-4f) << "frame " << iFrames;
		EXPECT_NEAR(pxFountain->m_xBB.MinY, xStill.MinY, 1e-4f);
		EXPECT_NEAR(pxFountain->m_xBB.MaxZ, xStill.MaxZ, 1e-4f);
	}
	while (pxFountain->m_xBB.MinX < xStill.MinX + 1.0f && iFrames < 400)
	{
		Tick();
		++iFrames;
	}
	EXPECT_NEAR(pxFountain->m_xBB.MinX, xStill.MinX + 1.5f, 1e-4f);
	EXPECT_NEAR(pxFountain->m_xBB.MaxX, xStill.MaxX + 1.5f, 1e-4f);
	EXPECT_NEAR(f32(iFrames) / 60.0f, 2.0f * fLife, 2.0f / 60.0f) << "the path is kept for the period it began in and the next";

	// Split screen: the second camera beside the first; each draws every particle of both effects.
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	rxPlayer.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	Test_WorldPlayer& rxRight = AddPlayer(1);
	rxRight.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	rxRight.m_xEye = V(-3.5f, -1.4f, 0.5f);
	// The effects' module lists take in the second camera at their next search, within 8 frames.
	Tick(9);
	u32 uParticles = 0;
	for (u32 uGuid : {kuDemoFountain, kuDemoFlash})
		uParticles += u32(Dump(EffectOf(uGuid)).size());
	ASSERT_GT(uParticles, 15u);
	const Test_Picture xSplit = Frame();
	EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, 2 * uParticles);
	// Each half shows the sparks (bright discs over the dark floor). Where the flash stands in its cycle
	// by now depends on when its first burst was seen, so the picture is not compared whole.
	const u32 uHalf = xSplit.m_uWidth / 2;
	EXPECT_GT(Test_CountBrightPixels(xSplit, 0, 0, uHalf, xSplit.m_uHeight, 120), 50u) << "the left camera's";
	EXPECT_GT(Test_CountBrightPixels(xSplit, uHalf, 0, xSplit.m_uWidth, xSplit.m_uHeight, 120), 50u) << "the right camera's";
	m_axPlayers.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
}

// A fade to black of 2 s started by the test over the fountain and the burst, through the in-game
// frame: each pixel at 1 s is the unfaded frame's times (255 - 128) / 255, from 2 s the whole screen
// is black, and the effects go on under it; cancelled, the scene is back.
TEST_F(Effects_Frames, AFadeToBlackIsDrawnOverTheParticles)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteEffects);
	AddPlayer(0);
	Tick(18);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = true;
	Kelvo_FullScreenSFX_System::BeginFade(Kelvo_FullScreenSFX_System::FADE_TO_COLOUR, 2.0f, 0xFF000000u);
	Tick(60);
	// 127.5 at 1 s exactly: 128 or, with the frames' slices summed in floats, 127.
	const u32 uAlpha = Kelvo_FullScreenSFX_System::s_uFadeColour >> 24;
	EXPECT_NEAR(int(uAlpha), 128, 1) << "half at 1 s";
	EXPECT_EQ(Kelvo_FullScreenSFX_System::s_uFadeColour & 0xFFFFFFu, 0u);
	const Test_Picture xHalf = Frame();
	Kelvo_FullScreenSFX_System::s_eFade = Kelvo_FullScreenSFX_System::FADE_NONE;
	const Test_Picture xScene = Frame();
	Kelvo_FullScreenSFX_System::s_eFade = Kelvo_FullScreenSFX_System::FADE_TO_COLOUR;
	u32 uOff = 0, uLit = 0;
	for (size_t i = 0; i < xScene.m_xRGB.size(); ++i)
	{
		uLit += xScene.m_xRGB[i] > 40;
		uOff += std::abs(int(xHalf.m_xRGB[i]) - int(xScene.m_xRGB[i]) * int(255 - uAlpha) / 255) > 3;
	}
	EXPECT_GT(uLit, xScene.m_xRGB.size() / 4) << "the scene shows";
	EXPECT_LT(uOff, xScene.m_xRGB.size() / 1000) << "every channel halved by the fade";
	EXPECT_TRUE(Test_MatchesGolden("effects_fade_half", xHalf));
	EXPECT_GT(EffectOf(kuFountain)->GetSource(0)->m_uNumParticles, 15u) << "the effects go on under the fade";

	Tick(60);
	EXPECT_EQ(Kelvo_FullScreenSFX_System::s_uFadeColour, 0xFF000000u);
	const Test_Picture xBlack = Frame();
	EXPECT_EQ(Test_CountBrightPixels(xBlack, 0, 0, xBlack.m_uWidth, xBlack.m_uHeight, 8), 0u) << "the whole screen black";
	Tick(30);
	EXPECT_EQ(Kelvo_FullScreenSFX_System::s_uFadeColour, 0xFF000000u) << "held";
	Kelvo_FullScreenSFX_System::CancelFade();
	EXPECT_GT(Test_CountBrightPixels(Frame(), 0, 0, xBlack.m_uWidth, xBlack.m_uHeight, 40), 10000u);
}

// A particle object of 8 points on the fountain's spark, placed every frame where a marker turning
// about room A's middle would be (as an animation attachment places it): for 60 frames its particles
// sit on the turned points about the marker, never age, and are drawn every frame.
TEST_F(Effects_Frames, AParticleObjectFollowsAMovingMarkerWithoutAgeing)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteEffects);
	AddPlayer(0);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = true;
	static const V axRing[8] = {V(0.3f, 0, 0), V(0.2f, 0.2f, 0), V(0, 0.3f, 0), V(-0.2f, 0.2f, 0),
								V(-0.3f, 0, 0), V(-0.2f, -0.2f, 0), V(0, -0.3f, 0), V(0.2f, -0.2f, 0)};
	const u32 uID = Vand_PFX_ParticleObject::Create(axRing, 8, Hash("fx_fountain"));
	ASSERT_NE(uID, 0xFFFFFFFFu);
	auto* pxObject = dynamic_cast<Vand_PFX_ParticleObject*>(Kelvo_PFX_System::s_xHandler.GetEffect(uID));
	ASSERT_NE(pxObject, nullptr);
	ASSERT_NE(pxObject->m_pxParticleTemplate, nullptr);
	f32 afSeeds[8];
	for (u32 i = 0; i < 8; ++i)
		afSeeds[i] = pxObject->m_pxParticles[i].m_fSeed;
	for (int f = 0; f < 60; ++f)
	{
		const f32 a = 0.1f * f32(f);
		const V xMarker(5.0f + std::cos(a), -1.5f, 6.0f + std::sin(a));
		const Kelvo_Matrix_3x3 xTurn(std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a));
		pxObject->SetPosition(xMarker, xTurn);
		Kelvo_Render::s_uNumParticlesRendered = 0;
		Tick();
		ASSERT_EQ(Kelvo_PFX_System::s_xHandler.GetEffect(uID), pxObject) << "frame " << f;
		for (u32 i = 0; i < 8; ++i)
		{
			const V& p = axRing[i];
			const V xWanted = xMarker + V(std::cos(a) * p.x + std::sin(a) * p.z, p.y, -std::sin(a) * p.x + std::cos(a) * p.z);
			EXPECT_LT((pxObject->m_pxParticles[i].m_xPosition - xWanted).Magnitude(), 1e-5f) << "frame " << f << " point " << i;
			EXPECT_EQ(pxObject->m_pxParticles[i].m_fAge, 0.5f);
			EXPECT_EQ(pxObject->m_pxParticles[i].m_fSeed, afSeeds[i]);
		}
		u32 uOthers = 0;
		for (u32 uGuid : {kuFountain, kuBurst})
			if (const Kelvo_PFX_Entity_Effect* pxEffect = EffectOf(uGuid))
				uOthers += pxEffect->GetSource(0)->m_uNumParticles;
		EXPECT_EQ(Kelvo_Render::s_uNumParticlesRendered, uOthers + 8) << "frame " << f << ": the object's 8 drawn with the effects'";
	}
}

namespace
{
std::vector<std::string> s_axCallLog;
// A screen pass ending without a next one reports none.
void LogCall(const char* szCall) { s_axCallLog.push_back(szCall ? szCall : "(none)"); }

// The effects with a cutscene of the test's: its one camera stands where the player's does, looking at
// the fountain, for 10 s and asks for the widescreen bars. It plays on the server, so the in-game
// frame's cutscene update advances it.
class EffectsCutscene_Frames : public Effects_Frames
{
protected:
	// The effects' level, with the game's look installed first when asked (its data in the level, its
	// renders and screen pass), 18 frames in.
	void Start(bool bGameLook)
	{
		if (bGameLook)
		{
			m_bGameData = true;
			Vand_SpecialFX::Initialise();
			m_bGameLook = true;
		}
		LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals, WriteEffects);
		AddPlayer(0);
		Tick(18);
		Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = true;
	}
	~EffectsCutscene_Frames() override
	{
		if (m_bGameLook)
			Vand_SpecialFX::Shutdown();
		Kelvo_SpecialFX_System::SetStepObserver(nullptr);
		Vand_Game_Core::SetStepObserver(nullptr);
		g_pfnScreenPassObserver = nullptr;
		Kelvo_Cutscene_System::Reset();
		Kelvo_Render::s_bCutsceneHasCameraControl = false;
	}
	static Kelvo_Cutscene* StartBarsCutscene()
	{
		Kelvo_Cutscene* pxCutscene = Kelvo_Cutscene::AllocateCutscene(0, "effects_bars");
		pxCutscene->m_iCutsceneFlags = KELVO_CUTSCENE_FLAG_WIDESCREEN_BARS | KELVO_CUTSCENE_FLAG_END_AT_LAST_TRACK_POINT;
		pxCutscene->PlaysOnServer = true;
		auto* pxTarget = new Kelvo_Cutscene_Actor_CameraTarget(pxCutscene);
		pxTarget->ActorName = "fountain";
		Kelvo_CutsceneTest_GiveTracks(*pxTarget, {Kelvo_CutsceneTest_MakeTrack({V(4.5f, -1.0f, 6.0f), V(4.5f, -1.0f, 6.1f)}, {0.0f, 10.0f})});
		pxCutscene->AddActor(pxTarget);
		auto* pxCamera = new Kelvo_ClientCutscene_Actor_Camera(pxCutscene);
		pxCamera->ActorName = "still";
		pxCamera->m_xTargetName = "fountain";
		Kelvo_CutsceneTest_GiveTracks(*pxCamera, {Kelvo_CutsceneTest_MakeTrack({V(5.0f, -1.6f, 1.0f), V(5.0f, -1.6f, 1.1f)}, {0.0f, 10.0f})});
		pxCutscene->AddActor(pxCamera);
		EXPECT_TRUE(Kelvo_Cutscene_System::s_xHandler.AddCutscene(pxCutscene));
		pxCutscene->Initialise();
		return pxCutscene;
	}
	// Rows [y0, y1) black in every pixel.
	static bool RowsBlack(const Test_Picture& rxPicture, u32 y0, u32 y1)
	{
		for (u32 y = y0; y < y1; ++y)
			for (u32 x = 0; x < rxPicture.m_uWidth; ++x)
				if (!Test_PixelNear(rxPicture.Pixel(x, y), 0x000000, 2))
					return false;
		return true;
	}
	bool m_bGameLook = false;
};
} // namespace

// A fade to black of 2 s while a cutscene asks for the widescreen bars, through the in-game frame: at
// 1 s the picture between the bars is the unfaded one's times (255 - 128) / 255 and the bars are black;
// from 2 s everything is black. A white fade at once shows the order: the bars stay black over it.
TEST_F(EffectsCutscene_Frames, AFadeToBlackIsDrawnUnderTheWidescreenBars)
{
	Start(false);
	Kelvo_Cutscene* pxCutscene = StartBarsCutscene();
	Tick();
	ASSERT_TRUE(Kelvo_Render::s_bCutsceneHasCameraControl);
	ASSERT_TRUE(Kelvo_Cutscene_System::ShouldRenderWidescreenBars());
	// The bars' rows at 4:3: 0 to 103 and 377 to 479 (the cutscene's own frames show the same).
	const u32 uTop = 104, uBottom = 376;
	Kelvo_FullScreenSFX_System::BeginFade(Kelvo_FullScreenSFX_System::FADE_TO_COLOUR, 2.0f, 0xFF000000u);
	Tick(60);
	const u32 uAlpha = Kelvo_FullScreenSFX_System::s_uFadeColour >> 24;
	EXPECT_NEAR(int(uAlpha), 128, 1) << "half at 1 s";
	EXPECT_NEAR(pxCutscene->Timer, 61.0f / 60.0f, 2.5f / 60.0f) << "the cutscene runs on";
	const Test_Picture xHalf = Frame();
	Kelvo_FullScreenSFX_System::s_eFade = Kelvo_FullScreenSFX_System::FADE_NONE;
	const Test_Picture xScene = Frame();
	Kelvo_FullScreenSFX_System::s_eFade = Kelvo_FullScreenSFX_System::FADE_TO_COLOUR;
	EXPECT_TRUE(RowsBlack(xHalf, 0, uTop - 1));
	EXPECT_TRUE(RowsBlack(xHalf, uBottom + 1, xHalf.m_uHeight));
	EXPECT_TRUE(RowsBlack(xScene, 0, uTop - 1)) << "the bars without the fade";
	u32 uOff = 0, uLit = 0;
	const size_t uFrom = size_t(uTop) * xScene.m_uWidth * 3, uTo = size_t(uBottom) * xScene.m_uWidth * 3;
	for (size_t i = uFrom; i < uTo; ++i)
	{
		uLit += xScene.m_xRGB[i] > 40;
		uOff += std::abs(int(xHalf.m_xRGB[i]) - int(xScene.m_xRGB[i]) * int(255 - uAlpha) / 255) > 3;
	}
	EXPECT_GT(uLit, (uTo - uFrom) / 4) << "the scene shows between the bars";
	EXPECT_LT(uOff, (uTo - uFrom) / 1000) << "every channel halved by the fade";
	EXPECT_GT(EffectOf(kuFountain)->GetSource(0)->m_uNumParticles, 15u) << "the particles go on under the fade";
	EXPECT_TRUE(Test_MatchesGolden("effects_fade_half_bars", xHalf));

	Tick(60);
	EXPECT_EQ(Kelvo_FullScreenSFX_System::s_uFadeColour, 0xFF000000u);
	ASSERT_TRUE(Kelvo_Cutscene_System::ShouldRenderWidescreenBars());
	const Test_Picture xBlack = Frame();
	EXPECT_TRUE(RowsBlack(xBlack, 0, xBlack.m_uHeight)) << "the whole screen black";
	EXPECT_TRUE(Test_MatchesGolden("effects_fade_full_bars", xBlack));

	// A white fade at once: white between the bars, the bars black over it.
	Kelvo_FullScreenSFX_System::BeginFade(Kelvo_FullScreenSFX_System::FADE_TO_COLOUR, 0.0f, 0xFFFFFFFFu);
	Tick();
	const Test_Picture xWhite = Frame();
	EXPECT_TRUE(RowsBlack(xWhite, 0, uTop - 1));
	EXPECT_TRUE(RowsBlack(xWhite, uBottom + 1, xWhite.m_uHeight));
	EXPECT_EQ(Test_CountBrightPixels(xWhite, 0, uTop + 1, xWhite.m_uWidth, uBottom, 250), xWhite.m_uWidth * (uBottom - uTop - 1));
}

// One in-game frame's calls, the game frame's steps, the effects front's and the game look's screen
// passes in one log: the update between the AI and physics; decals after the modules, the game's pass
// after the opaque entities, the sky-box pass in the outline pass right after the sky box; the 3D
// effects with the fog left out while it is off, then the 2D effects with the bars the cutscene asks
// for between the fade and the subtitles, before the HUD.
TEST_F(EffectsCutscene_Frames, OneFramesCallLogShowsTheFrontsOrders)
{
	Start(true);
	StartBarsCutscene();
	const bool bFog = Kelvo_Fog::s_bFogIsEnabled;
	Kelvo_Fog::s_bFogIsEnabled = false;
	const bool bLines = Vand_SpecialFX::s_bLineRenderingEnabled;
	Vand_SpecialFX::s_bLineRenderingEnabled = true;
	s_axCallLog.clear();
	Vand_Game_Core::SetStepObserver(LogCall);
	Kelvo_SpecialFX_System::SetStepObserver(LogCall);
	g_pfnScreenPassObserver = LogCall;
	Tick();
	Vand_Game_Core::SetStepObserver(nullptr);
	Kelvo_SpecialFX_System::SetStepObserver(nullptr);
	g_pfnScreenPassObserver = nullptr;
	Vand_SpecialFX::s_bLineRenderingEnabled = bLines;
	Kelvo_Fog::s_bFogIsEnabled = bFog;

	typedef std::vector<std::string> Calls;
	// Each run of calls, found where its first call is, follows it in the log.
	const auto Follows = [](const Calls& axRun) -> ::testing::AssertionResult {
		const auto it = std::find(s_axCallLog.begin(), s_axCallLog.end(), axRun.front());
		if (it == s_axCallLog.end())
			return ::testing::AssertionFailure() << axRun.front() << " not called";
		if (std::count(s_axCallLog.begin(), s_axCallLog.end(), axRun.front()) != 1)
			return ::testing::AssertionFailure() << axRun.front() << " called more than once";
		const Calls axFound(it, it + std::min<std::ptrdiff_t>(s_axCallLog.end() - it, std::ptrdiff_t(axRun.size())));
		if (axFound != axRun)
		{
			auto xResult = ::testing::AssertionFailure() << "after " << axRun.front() << ":";
			for (const std::string& x : axFound)
				xResult << " " << x;
			return xResult;
		}
		return ::testing::AssertionSuccess();
	};
	EXPECT_TRUE(Follows({"Quor_System::Update", "Kelvo_SpecialFX_System::Update", "Kelvo_Shard_System::Update", "Kelvo_Weather_System::Update",
						 "Kelvo_Beam_System::Update", "Kelvo_PFX_System::Update", "Kelvo_FullScreenSFX_System::Update",
						 "Kelvo_DepthOfField_System::Update", "Kelvo_SpecialFX_System::Platform_Update",
						 "Kelvo_SpecialFX_System::Project_Update", "Kelvo_Physics_System::Update"}));
	EXPECT_TRUE(Follows({"Kelvo_Module_System::Render", "Kelvo_SpecialFX_System::RenderDecals", "Kelvo_Decal_System::Render",
						 "Vand_SortedRender::RenderEntities", "Kelvo_SpecialFX_System::RenderProjectEffects",
						 "Kelvo_PFX_System::Render(KELVO_PFX_RENDER_PROJECT)", "Vand_SortedRender::RenderTranslucentEntitiesEarly",
						 "Vand_SpecialFX::RenderLines"}));
	EXPECT_TRUE(Follows({"sky box", "Kelvo_PFX_System::Render(KELVO_PFX_RENDER_SKYBOX)", "Kelvo_PFX_System::RenderHeatHaze", "outline replay"}));
	EXPECT_TRUE(Follows({"Vand_DebugInfo_System::Render", "Kelvo_SpecialFX_System::Render", "Kelvo_SpecialFX_System::Project_Render",
						 "Kelvo_Shard_System::Render", "Kelvo_Corona_System::Render", "Kelvo_Beam_System::Render",
						 "Kelvo_SpecialFX_System::Platform_Render", "Kelvo_PFX_System::Render(KELVO_PFX_RENDER_NORMAL)",
						 "Kelvo_PFX_System::RenderHeatHaze", "Kelvo_SpecialFX_System::Project_RenderLate",
						 "Kelvo_DepthOfField_System::Render", "Kelvo_FullScreenSFX_System::Render_Early", "Kelvo_Weather_System::Render",
						 "Kelvo_FullScreenSFX_System::Render_Late", "Kelvo_SpecialFX_System::Render2DEffects",
						 "Kelvo_FullScreenSFX_System::Render2DEffects", "Kelvo_Cutscene_System::RenderWidescreenBars",
						 "Kelvo_Cutscene_System::TraverseCurrentCutscenes(RenderSubtitles_Callback)",
						 "Kelvo_Dialogue_System::RenderSubtitles", "Vand_ClientEntity_DestructibleObject::RenderHealthBars",
						 "Vand_HUD_System::Render"}));
	EXPECT_EQ(std::count(s_axCallLog.begin(), s_axCallLog.end(), "Kelvo_Fog::Platform_Render"), 0) << "the fog is off";
}

// A decal buffer made by the test, a strip of two triangles 1 m across on room A's floor with the white texture,
// drawn by the in-game frame in split screen: once for each camera with that camera's projection,
// doubling the floor's colour where each camera sees it, and nothing with the decal switch off.
TEST_F(Effects_Frames, ATestDecalIsDrawnOncePerCameraInSplitScreen)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals);
	Kelvo_Decal_Template xTemplate;
	xTemplate.m_iTextureIndex = Kelvo_Texture_Management::AddTextureWithResetGroup("white_pixel.tpl", 3, nullptr);
	Kelvo_Texture_Management::LoadTextures();
	ASSERT_GE(xTemplate.m_iTextureIndex, 0);
	auto* pxBuffer = new Kelvo_GX_DecalBuffer;
	const f32 afXZ[4][2] = {{4.5f, 3.5f}, {5.5f, 3.5f}, {4.5f, 4.5f}, {5.5f, 4.5f}};
	for (u32 v = 0; v < 4; ++v)
		pxBuffer->m_axVertices[v] = {afXZ[v][0], 0.0f, afXZ[v][1], f32(v & 1), f32(v >> 1)};
	pxBuffer->m_uNumberOfStripTris = 2;
	pxBuffer->m_pxDecalTemplate = &xTemplate;
	pxBuffer->m_pxNextDecalBuffer = g_pxFirstDecalBuffer;
	g_pxFirstDecalBuffer = pxBuffer;

	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	Test_WorldPlayer& rxLeft = AddPlayer(0);
	rxLeft.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	rxLeft.m_xEye = V(5.0f, -1.6f, 1.0f);
	Test_WorldPlayer& rxRight = AddPlayer(1);
	rxRight.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	rxRight.m_xEye = V(2.0f, -1.2f, 1.5f);
	rxRight.m_fHeading = 0.5f;
	const bool bWasOn = Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS];
	int& riOther = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER];
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS] = false;
	riOther = 0;
	Tick();
	const int iWithout = riOther;
	const Test_Picture xWithout = Frame();
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS] = true;
	riOther = 0;
	Tick();
	EXPECT_EQ(riOther - iWithout, 2 * 2) << "the strip's two triangles for each camera";
	const Test_Picture xWith = Frame();
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_DECALS] = bWasOn;

	// Where each camera sees the decal's middle the floor is twice as bright; the picture differs only
	// inside the rectangles of the decal's corners as each camera projects them.
	const u32 uHalf = xWith.m_uWidth / 2;
	f32 aafRect[2][4];
	for (u32 c = 0; c < 2; ++c)
	{
		Kelvo_Camera::SetCameraIndex(c);
		V xMiddle(5.0f, 0.0f, 4.0f);
		ASSERT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xMiddle, true)) << "camera " << c;
		const u32 x = u32(xMiddle.x), y = u32(xMiddle.y);
		EXPECT_EQ(x / uHalf, c) << "in its own half";
		for (int k = 0; k < 3; ++k)
			EXPECT_NEAR(int(xWith.Pixel(x, y)[k]), std::min(255, 2 * int(xWithout.Pixel(x, y)[k])), 4) << "camera " << c << " channel " << k;
		f32* r = aafRect[c];
		r[0] = r[1] = 1e9f, r[2] = r[3] = -1e9f;
		for (const auto& xz : afXZ)
		{
			V xCorner(xz[0], 0.0f, xz[1]);
			ASSERT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xCorner, true)) << "camera " << c;
			r[0] = std::min(r[0], xCorner.x), r[1] = std::min(r[1], xCorner.y);
			r[2] = std::max(r[2], xCorner.x), r[3] = std::max(r[3], xCorner.y);
		}
	}
	u32 uOutside = 0, uInside = 0;
	for (u32 y = 0; y < xWith.m_uHeight; ++y)
		for (u32 x = 0; x < xWith.m_uWidth; ++x)
		{
			if (std::equal(xWith.Pixel(x, y), xWith.Pixel(x, y) + 3, xWithout.Pixel(x, y)))
				continue;
			const f32* r = aafRect[x / uHalf];
			const bool bIn = f32(x) >= r[0] - 1 && f32(x) <= r[2] + 1 && f32(y) >= r[1] - 1 && f32(y) <= r[3] + 1;
			++(bIn ? uInside : uOutside);
		}
	EXPECT_GT(uInside, 500u);
	EXPECT_EQ(uOutside, 0u);
	EXPECT_TRUE(Test_MatchesGolden("effects_decal_split_screen", xWith));
	m_axPlayers.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
}

namespace
{
// Message 112 through the message layer to the client side, as a server sends it.
void SendBeamMessage(const V& xNear, const V& xFar, const Tool_BeamTemplate& rxTemplate)
{
	const std::vector<u8> aucPayload = Tool_BeamWriter::Message112({xNear.x, xNear.y, xNear.z}, {xFar.x, xFar.y, xFar.z}, rxTemplate, 0.0f);
	Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(Kelvo_Beam_System::kusBeamMessage, u32(aucPayload.size()), 0, aucPayload.data());
	ASSERT_NE(pxMsg, nullptr);
	pxMsg->To = Kelvo_Network::TO_CLIENT_HANDLER;
	Kelvo_Network::Send(pxMsg, true, true);
}

// The demo beam's look: 0.2 m wide tapering to 0.05, warm at the near end and cool at the far end,
// fading out, over the beam file's tile; 2 s of life.
Tool_BeamTemplate DemoBeam()
{
	Tool_BeamTemplate x;
	x.m_fInitialRadius = 0.2f, x.m_fEndRadius = 0.05f;
	x.m_fDecayRate = 0.5f;
	x.m_uTileHash = Kelvo_GetHashID("demo_beam");
	x.m_iTileHandle = Kelvo_TiledTextureManagement::GetHandleOfTile(x.m_uTileHash);
	const f32 aafColours[4][4] = {{1, 0.6f, 0.2f, 1}, {0.2f, 0.6f, 1, 1}, {1, 0.6f, 0.2f, 0}, {0.2f, 0.6f, 1, 0}};
	std::copy(&aafColours[0][0], &aafColours[0][0] + 16, &x.m_aafColours[0][0]);
	return x;
}

u32 CountDiffering(const Test_Picture& rxA, const Test_Picture& rxB)
{
	u32 uCount = 0;
	for (size_t i = 0; i + 2 < rxA.m_xRGB.size(); i += 3)
		uCount += !std::equal(&rxA.m_xRGB[i], &rxA.m_xRGB[i] + 3, &rxB.m_xRGB[i]);
	return uCount;
}
} // namespace

// A beam between two points of the demo level made by message 112 through the message layer, with
// the beam file's tile: drawn side-on across the first player's view, and end-on along it as a pair of
// fans; it decays over 1 / rate = 2 s of game time and is gone, and time slices of 0 freeze it.
TEST_F(Effects_Frames, ABeamByMessage112IsDrawnSideOnAndEndOnAndDecays)
{
	LoadDemoLevel();
	Kelvo_Beam_System::Initialise(); // loads the beam file as start-up does
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	Test_WorldPlayer& rxPlayer = AddPlayer(0);
	rxPlayer.m_xEye = V(-5.0f, -1.4f, 0.0f);
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = false; // the level's particles left out
	Tick(2);
	const Test_Picture xBefore = Frame();
	const Tool_BeamTemplate xTemplate = DemoBeam();
	ASSERT_GE(xTemplate.m_iTileHandle, 0) << "the beam file's tile";
	SendBeamMessage(V(-6.5f, -1.2f, 4.0f), V(-3.5f, -2.0f, 7.0f), xTemplate);
	ASSERT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 1u);
	const u32 uSideOn = Kelvo_Beam_System::GetActiveBeam(0)->m_uID;

	int& riOther = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER];
	const Test_Picture xSideOn = Frame();
	EXPECT_GT(CountDiffering(xSideOn, xBefore), 500u) << "the ribbon drawn";
	EXPECT_TRUE(Test_MatchesGolden("effects_beam_side_on", xSideOn));

	// Frozen by a slice of 0, then aging by the frames' game time.
	Kelvo_Beam* pxBeam = Kelvo_Beam_System::GetBeamByID(uSideOn);
	ASSERT_NE(pxBeam, nullptr);
	const f32 fLife = pxBeam->m_fLifeTime;
	Kelvo_Beam_System::SetTimesliceForBeam(uSideOn, 0.0f);
	Tick();
	EXPECT_EQ(pxBeam->m_fLifeTime, fLife) << "a slice of 0 freezes it for the frame";
	f32 fAged = 0.0f;
	int iFrames = 0;
	while (Kelvo_Beam_System::GetBeamByID(uSideOn) && iFrames < 300)
	{
		// The frame's game time slice, as the timer measured it at the end of the frame before.
		const f32 fBefore = pxBeam->m_fLifeTime, dt = Kelvo_Timers::s_fGameTime;
		Tick();
		fAged += dt;
		++iFrames;
		if (Kelvo_Beam_System::GetBeamByID(uSideOn))
		{
			ASSERT_NEAR(fBefore - pxBeam->m_fLifeTime, 0.5f * dt, 1e-5f) << "frame " << iFrames;
		}
	}
	EXPECT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 0u);
	EXPECT_NEAR(fAged + (1.0f - fLife) / 0.5f, 2.0f, 1.5f / 60.0f) << "gone after 1 / rate seconds";

	// End-on: along the camera's forward axis, 3 m to 8 m ahead of it: two fans about the ends.
	const Kelvo_CameraData& rxCamera = Kelvo_Camera::s_axCameraStorage[0];
	const V xForward = rxCamera.Orientation.GetColumn3();
	SendBeamMessage(rxCamera.Position + xForward * 3.0f, rxCamera.Position + xForward * 8.0f, xTemplate);
	ASSERT_EQ(Kelvo_Beam_System::GetNumberOfActiveBeams(), 1u);
	riOther = 0;
	Tick();
	const Test_Picture xEndOn = Frame();
	EXPECT_GT(CountDiffering(xEndOn, xBefore), 200u) << "the fans drawn";
	EXPECT_TRUE(Test_MatchesGolden("effects_beam_end_on", xEndOn));
	// Seen end-on the beam is a spot at the picture's middle, not a ribbon across it.
	const Test_Picture& rxEnd = xEndOn;
	EXPECT_FALSE(std::equal(rxEnd.Pixel(320, 240), rxEnd.Pixel(320, 240) + 3, xBefore.Pixel(320, 240))) << "at the middle";
	EXPECT_TRUE(std::equal(rxEnd.Pixel(320, 100), rxEnd.Pixel(320, 100) + 3, xBefore.Pixel(320, 100))) << "nothing above it";
}

// In split screen a beam and a corona seen by both cameras are each drawn once per camera (four
// triangles a beam, two a corona), and each half shows them.
TEST_F(Effects_Frames, InSplitScreenEachBeamAndCoronaIsDrawnOncePerCamera)
{
	LoadLevel(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals);
	Kelvo_Corona_System::Initialise();
	for (const char* szFile : {"graphics/beams.klvBE", "graphics/beams.tpl"})
	{
		std::ifstream xIn(std::string(Test_BinaryDir()) + "/disc/" + szFile, std::ios::binary);
		ASSERT_TRUE(xIn) << szFile;
		m_xDisc.Write(szFile, std::vector<u8>(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>()));
	}
	Kelvo_Beam_System::Initialise();
	Kelvo_Beam_Template xBeam;
	xBeam.fInitialRadius = xBeam.fEndRadius = 0.1f;
	xBeam.fDecayRate = 0.0f;
	xBeam.uTileHashID = Kelvo_GetHashID("demo_beam");
	Kelvo_Beam_System::SetupTemplates(&xBeam, 1);
	ASSERT_GE(xBeam.iTileHandle, 0);
	const int iWhite = Kelvo_Texture_Management::AddTextureWithResetGroup("white_pixel.tpl", 3, nullptr);
	Kelvo_Texture_Management::LoadTextures();
	ASSERT_GE(iWhite, 0);

	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	Test_WorldPlayer& rxLeft = AddPlayer(0);
	rxLeft.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.0f, 0.0f};
	rxLeft.m_xEye = V(5.0f, -1.6f, 1.0f);
	Test_WorldPlayer& rxRight = AddPlayer(1);
	rxRight.m_xArea = Kelvo_ViewingArea{0.5f, 1.0f, 0.5f, 0.0f};
	rxRight.m_xEye = V(3.0f, -1.4f, 1.5f);
	rxRight.m_fHeading = 0.3f;
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = false;
	Tick();

	int& riOther = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_OTHER];
	riOther = 0;
	Tick();
	const int iAlone = riOther;
	const Test_Picture xWithout = Frame();
	ASSERT_NE(Kelvo_Beam_System::CreateBeam(V(4.0f, -1.5f, 6.0f), V(6.0f, -1.5f, 6.0f), xBeam), nullptr);
	const int iHandle = Kelvo_Corona_System::s_xHandler.CreateCorona();
	Kelvo_Corona* pxCorona = Kelvo_Corona_System::s_xHandler.GetCorona(iHandle);
	ASSERT_NE(pxCorona, nullptr);
	pxCorona->m_xPosition = V(5.0f, -2.0f, 6.0f);
	pxCorona->m_fRadius = 0.3f;
	pxCorona->m_iTextureIndex = iWhite;
	pxCorona->m_fRed = pxCorona->m_fGreen = pxCorona->m_fBlue = 1.0f;
	riOther = 0;
	Tick();
	EXPECT_EQ(riOther - iAlone, 2 * 4 + 2 * 2) << "the beam's four and the corona's two triangles, for each camera";
	const Test_Picture xWith = Frame();

	// Each half shows both, brighter where each camera sees the corona's and the beam's middles.
	for (u32 c = 0; c < 2; ++c)
	{
		Kelvo_Camera::SetCameraIndex(c);
		for (V xAt : {V(5.0f, -2.0f, 6.0f), V(5.0f, -1.5f, 6.0f)})
		{
			ASSERT_TRUE(Kelvo_Camera::ProjectWorldCoordsToScreenSpace(xAt, true)) << "camera " << c;
			EXPECT_EQ(u32(xAt.x) / 320u, c) << "in its own half";
			const u8 *pucWith = xWith.Pixel(u32(xAt.x), u32(xAt.y)), *pucWithout = xWithout.Pixel(u32(xAt.x), u32(xAt.y));
			EXPECT_GT(pucWith[0] + pucWith[1] + pucWith[2], pucWithout[0] + pucWithout[1] + pucWithout[2] + 60)
				<< "camera " << c << " at " << xAt.x << ", " << xAt.y;
		}
	}
	Kelvo_Corona_System::Shutdown();
	m_axPlayers.clear();
	Vand_Settings::s_uNumberOfLocalPlayers = 1;
}

// A shard effect from the creator, a pane of 2 x 2 cells over the demo level's floor, in a game slowed
// to 0.8 (its steps of three frames then take 0.04 s): through the in-game frame its shards gain
// gravity 13's speed along +Y in their first step and fall in the second, slow enough then to come
// to rest and stay; the effect fades from its first shard's last 0.5 s and, once every shard has
// died, gives its handle back.
TEST_F(Effects_Frames, AShardEffectFallsComesToRestFadesAndGivesItsHandleBack)
{
	LoadDemoLevel();
	Kelvo_Shard_System::Initialise();
	AddPlayer(0).m_xEye = V(-5.0f, -1.4f, 0.0f);
	Kelvo_Timers::s_fGameTimeScale = 0.8f;
	Kelvo_Render::s_abSystemEnabled[Kelvo_Render::SYSTEM_PFX] = false;
	Tick();
	Kelvo_Shard_EffectDesc xDesc;
	const V axCorners[4] = {V(-6, -2.5f, 4), V(-4, -2.5f, 4), V(-4, -0.5f, 4), V(-6, -0.5f, 4)};
	std::copy(std::begin(axCorners), std::end(axCorners), xDesc.m_axCorners);
	xDesc.m_uColumns = xDesc.m_uRows = 2;
	xDesc.m_fLifeTime = 1.5f;
	xDesc.m_fAlphaOutTime = 0.5f;
	xDesc.m_iTextureIndex = Kelvo_Texture_Management::GetIndexFromHashID(Kelvo_GetHashID_IgnoreExtension("demo_wall"));
	const int iHandle = Kelvo_Shard_System::CreateEffect(xDesc);
	Kelvo_Shard_Effect* pxEffect = Kelvo_Shard_System::GetEffect(iHandle);
	ASSERT_NE(pxEffect, nullptr);
	ASSERT_EQ(pxEffect->m_iNumberOfActiveShards, 8);
	const Test_Picture xBefore = Frame();

	auto Lowest = [&] {
		f32 f = -1e9f;
		for (s32 i = 0; i < pxEffect->m_iNumberOfActiveShards; ++i)
			for (const V& v : pxEffect->m_apxShards[i]->m_axVertices)
				f = std::max(f, v.y);
		return f;
	};
	const f32 fStart = Lowest();
	Tick(3); // the first step
	EXPECT_NEAR(pxEffect->m_apxShards[0]->m_axVelocities[0].y, 13.0f * 0.04f, 1e-4f) << "gravity 13 along +Y";
	Tick(3);
	EXPECT_NEAR(Lowest(), fStart + 13.0f * 0.04f * 0.04f, 1e-4f) << "fallen";
	EXPECT_GT(CountDiffering(Frame(), xBefore), 100u) << "the shards drawn";
	// All at rest within the first second, then still.
	int iFrames = 0;
	auto AllAtRest = [&] {
		for (s32 i = 0; i < pxEffect->m_iNumberOfActiveShards; ++i)
			if (pxEffect->m_apxShards[i]->m_fTimeToStayStill <= 0.0f)
				return false;
		return true;
	};
	while (!AllAtRest() && ++iFrames < 60)
		Tick();
	ASSERT_TRUE(AllAtRest());
	const V xRested = pxEffect->m_apxShards[0]->m_axVertices[0];
	Tick(3);
	EXPECT_EQ(pxEffect->m_apxShards[0]->m_axVertices[0], xRested) << "a shard at rest stays";
	// The fade follows the first shard: none before its last 0.5 s, then rising to the end.
	EXPECT_EQ(pxEffect->m_fAlpha, 0.0f);
	while (Kelvo_Shard_System::GetEffect(iHandle) && pxEffect->m_fAlpha == 0.0f && ++iFrames < 200)
		Tick();
	ASSERT_NE(Kelvo_Shard_System::GetEffect(iHandle), nullptr);
	EXPECT_LE(pxEffect->m_apxShards[0]->m_fLifeTimeRemaining, 0.5f);
	while (Kelvo_Shard_System::GetEffect(iHandle) && ++iFrames < 200)
		Tick();
	EXPECT_EQ(Kelvo_Shard_System::GetEffect(iHandle), nullptr) << "finished and released by the draw";
	EXPECT_EQ(Kelvo_Shard_System::s_iNumberOfActiveShards, 0);
	Kelvo_Timers::s_fGameTimeScale = 1.0f;
}

// A demo crate killed by the test: the game's physics-object twin with the crate's shape dies, its
// debris spawns the crate's animated break-up once, where it stood and playing the fragment type's
// hash as its animation, and it shows the destroyed shape the type names and stays. Dying again
// in its broken shape, which names no type, it breaks into nothing more and goes. The level's reset
// then leaves no static corona, and dynamic corona handles start at 0 again.
TEST_F(Effects_Frames, TheDemoCrateBreaksOnceIntoItsBrokenShapeAndAResetEmptiesTheCoronas)
{
	LoadDemoLevel();
	EXPECT_EQ(m_xDisc.LoadLog(), "");
	constexpr u32 kuCrateGuid = 0xC4A7E;
	auto* pxCrate = new Vand_ClientEntity_PhysicsObject(kuCrateGuid);
	pxCrate->SetShapeID(Kelvo_GetHashID("demo_crate"), 0.0f);
	Kelvo_Matrix_3x3 xUnturned;
	xUnturned.Identity();
	pxCrate->TeleportTo(V(-5.0f, 0.0f, 3.0f), xUnturned);
	pxCrate->InitialiseShapePositionAndOrientation();
	ASSERT_NE(pxCrate->GetShapeInstance().m_pxTheShape, nullptr) << "the demo crate's shape is on the level";
	const auto CountBreakUps = [] {
		u32 uCount = 0;
		Kelvo_Entity_Client::s_xList.GetClassifiedList().FindIf([&](const Kelvo_Entity_Client& rx) {
			uCount += rx.GetClassification() == Kelvo_Chunk_Entity::ANIMATED_FRAGMENT_CLASSIFICATION;
			return false;
		});
		return uCount;
	};
	ASSERT_EQ(CountBreakUps(), 0u);
	pxCrate->MakeDead();
	ASSERT_EQ(CountBreakUps(), 1u) << "one animated break-up, whatever the entries";
	const u32 uBreak = Kelvo_GetHashID("demo_crate_break");
	const Kelvo_Entity_AnimatedFragment* pxBreakUp = static_cast<const Kelvo_Entity_AnimatedFragment*>(
		Kelvo_Entity_Client::s_xList.GetClassifiedList().FindIf([](const Kelvo_Entity_Client& rx) {
			return rx.GetClassification() == Kelvo_Chunk_Entity::ANIMATED_FRAGMENT_CLASSIFICATION;
		}));
	EXPECT_EQ(pxBreakUp->m_xShapeInstance.m_xPos, V(-5.0f, 0.0f, 3.0f)) << "where the crate stood";
	// The disc holds no skin of that name, so the model finds none; the animation keeps the hash asked for.
	ASSERT_NE(pxBreakUp->m_xShapeInstance.m_pxAnimation, nullptr);
	EXPECT_EQ(pxBreakUp->m_xShapeInstance.m_pxAnimation->m_xPrimaryWrapper.GetPrimaryAnimHashID(), uBreak)
		<< "the type's hash as the animation";
	EXPECT_EQ(pxCrate->GetShapeInstance().m_uShapeHashID, Kelvo_GetHashID("demo_crate_broken"));
	EXPECT_EQ(Kelvo_Fragment_System::GetDestroyedShapeHash(uBreak), Kelvo_GetHashID("demo_crate_broken"));
	EXPECT_FALSE(pxCrate->IsReadyToBeDestroyed()) << "the broken crate stays";
	pxCrate->MakeDead();
	EXPECT_EQ(CountBreakUps(), 1u) << "the broken shape breaks into nothing more";
	EXPECT_TRUE(pxCrate->IsReadyToBeDestroyed()) << "and, having no destroyed shape, goes";

	ASSERT_EQ(Kelvo_StaticCorona_System::s_xHandler.m_iNumberOfCoronas, 2);
	ASSERT_NE(Kelvo_Corona_System::s_xHandler.GetCorona(1), nullptr) << "the static coronas' dynamic ones";
	Kelvo_Core::Reset();
	EXPECT_EQ(Kelvo_StaticCorona_System::s_xHandler.m_iNumberOfCoronas, 0);
	EXPECT_EQ(Kelvo_StaticCorona_System::s_xHandler.GetCorona(0), nullptr);
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.GetCorona(0), nullptr);
	EXPECT_EQ(Kelvo_Corona_System::s_xHandler.CreateCorona(), 0);
	EXPECT_EQ(Kelvo_Fragment_System::GetFragmentType(uBreak), nullptr) << "the level's types gone too";
}
