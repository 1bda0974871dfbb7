// Writes the fuzz targets' seed corpora with the fixture writers: a few well-formed inputs for each
// target, in DIR/<target>/seed_N, where the fuzz build's corpus step puts them (Fuzz_Seeds DIR).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Creator.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_AABBTreeWriter.h"
#include "Tools/Lib/Tool_AnimTemplateChunkWriter.h"
#include "Tools/Lib/Tool_AttractorChunkWriter.h"
#include "Tools/Lib/Tool_BrainWriter.h"
#include "Tools/Lib/Tool_CameraVolumeWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CutsceneChunkWriter.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"
#include "Tools/Lib/Tool_AmbienceChunkWriter.h"
#include "Tools/Lib/Tool_FMVSubtitlesChunkWriter.h"
#include "Tools/Lib/Tool_MetaMusicChunkWriter.h"
#include "Tools/Lib/Tool_CoronaChunkWriter.h"
#include "Tools/Lib/Tool_FogChunkWriter.h"
#include "Tools/Lib/Tool_FragmentChunkWriter.h"
#include "Tools/Lib/Tool_SkyBoxChunkWriter.h"
#include "Tools/Lib/Tool_DebugEntityWriter.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_FontFileWriter.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_GameTriggerWriter.h"
#include "Tools/Lib/Tool_GamesceneWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_KelvoCmpWriter.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"
#include "Tools/Lib/Tool_LBAABBTreeWriter.h"
#include "Tools/Lib/Tool_NavigationChunkWriter.h"
#include "Tools/Lib/Tool_NodeWriter.h"
#include "Tools/Lib/Tool_ParticleEffectWriter.h"
#include "Tools/Lib/Tool_ParticleTemplateWriter.h"
#include "Tools/Lib/Tool_PhysicalObjectWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_MovieWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ModuleReverbChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_DialogueChunkWriter.h"
#include "Tools/Lib/Tool_SoundEventChunkWriter.h"
#include "Tools/Lib/Tool_SoundSampleWriter.h"
#include "Tools/Lib/Tool_SpawnerWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"
#include "Tools/Lib/Tool_TriggerWriter.h"
#include "Tools/Lib/Tool_MediaEntityWriter.h"
#include "Tools/Lib/Tool_NPCSpawnerWriter.h"
#include "Tools/Lib/Tool_VolumeWriter.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

namespace
{
typedef std::vector<u8> Bytes;

std::string g_xRoot;

Bytes ReadFile(const std::string& xPath)
{
	std::ifstream xIn(xPath, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>());
}

void Seed(const std::string& xTarget, const std::vector<Bytes>& axSeeds)
{
	const std::string xDir = g_xRoot + "/" + xTarget;
	std::filesystem::create_directories(xDir);
	for (size_t i = 0; i < axSeeds.size(); ++i)
		Tool_WriteFile(xDir + "/seed_" + std::to_string(i), axSeeds[i]);
}

// What a writer wrote after its chunk file's 8-byte header: data that lies inside a chunk.
Bytes Inside(const Tool_ChunkWriter& rxWriter)
{
	const Bytes x = rxWriter.Data();
	return Bytes(x.begin() + 8, x.end());
}

Bytes Level()
{
	Tool_PhysicsEnvironmentWriter xWorld;
	xWorld.AddFloor(-4, 4, -4, 4, 0.0f);
	xWorld.AddRamp(-2, 2, 4, 8, 0.0f, -1.0f);
	xWorld.NewSector();
	xWorld.AddStep(1, 2, 1, 2, -0.5f, 0.0f);
	return xWorld.LevelFile();
}

Bytes TextAndResources()
{
	Tool_ChunkWriter xFile;
	Tool_ResourceChunkWriter::WriteFileInfo(xFile, false, 1234);
	Tool_TextChunkWriter::WriteLocalText(xFile, 4, 0, {u"Start", u"Quit"});
	Tool_TextChunkWriter::WriteHashedText(xFile, 1, 0x25C2AF8Au, {{0x1234u, u"Hello"}}, 4);
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 4, 0, "sounds\\props",
												Tool_ResourceChunkWriter::SoundPropertiesData({{100, 1, 1, 2, 30}}));
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 5, 0, "sounds\\map",
												Tool_ResourceChunkWriter::SoundIDMappingsData(1, {{300, 100, 0}}));
	Tool_ResourceChunkWriter::WriteResourceFile(xFile, 2, 0, "  textures\\rock.tpl", Bytes(16, 0xAB));
	return xFile.EndID().Data();
}

// A font of two pages (one dense, one sparse) with its kerning table.
Bytes Font()
{
	Tool_FontData xFont;
	xFont.m_xName = "seed.fnt";
	xFont.m_fHeight = 8.0f;
	Tool_FontPage xDense;
	xDense.m_xTextureName = "fonts\\seed_0.tpl";
	xDense.m_usFirst = 'A';
	xDense.m_usLast = 'C';
	xDense.m_uTexWidth = xDense.m_uTexHeight = 16;
	xDense.m_axGlyphs = {{0.0f, 0.0f, 4.0f, 'A', 0}, {0.25f, 0.0f, 4.0f, 'B', 0xFFFF}, {0.5f, 0.0f, 4.0f, 'C', 0xFFFF}};
	Tool_FontPage xSparse = xDense;
	xSparse.m_xTextureName = "fonts\\seed_1.tpl";
	xSparse.m_usFirst = 'a';
	xSparse.m_usLast = 'z';
	xSparse.m_axGlyphs = {{0.0f, 0.5f, 3.0f, 'a', 0xFFFF}, {0.25f, 0.5f, 3.0f, 'm', 0xFFFF}, {0.5f, 0.5f, 3.0f, 'z', 0xFFFF}};
	xFont.m_axPages = {xDense, xSparse};
	xFont.m_ausKerning = {1, 'B', 0xFFFF};
	Tool_ChunkWriter xFile;
	Tool_WriteFontChunk(xFile, xFont);
	Tool_WriteFontKerningChunk(xFile, xFont);
	return xFile.Terminator().Data();
}

// Two rooms linked both ways with a floor and a wall each, their meshes in the version and flags given,
// and fog.
Bytes VisibleWorld(u32 uVersion, u32 uFlags)
{
	Tool_VisibleWorldWriter xWorld;
	for (u32 i = 0; i < 2; ++i)
	{
		Tool_VisibleWorldWriter::Room xRoom;
		xRoom.m_xBox = Kelvo_Bounding_Box(10.0f * f32(i), 10.0f * f32(i + 1), -4, 1, 0, 10);
		xRoom.m_auLinks = {1 - i};
		xWorld.m_axRooms.push_back(xRoom);
		const f32 x = 10.0f * f32(i);
		xWorld.AddQuad(Kelvo_Vector_3(x, 0, 0), Kelvo_Vector_3(x + 10, 0, 0), Kelvo_Vector_3(x + 10, 0, 10),
					   Kelvo_Vector_3(x, 0, 10), 0);
		xWorld.AddBox(Kelvo_Vector_3(x + 2, -1, 2), Kelvo_Vector_3(x + 3, 0, 3), 0);
	}
	Tool_ChunkWriter xFile;
	xWorld.Write(xFile, "world", uVersion, uFlags);
	Tool_FogChunkWriter::Write(xFile, 1, Tool_FogChunkWriter::kuFlagFog | Tool_FogChunkWriter::kuFlagGraphFog, Tool_FogValues());
	return xFile.EndID().Data();
}

// Shapes with every part, their data and meshes, hierarchy meshes of each version, lights, and global-illumination samples in version 3.
Bytes ShapesAndLight()
{
	const Kelvo_Bounding_Box xBox(-1, 1, -2, 0, -1, 1);
	Tool_ChunkWriter xFile;
	Tool_ShapeChunkWriter::Shape xShape{0x5A9E, Tool_ModuleListChunkWriter::BoxMesh(xBox), true, 0xF4A6,
										Tool_ModuleListChunkWriter::BoxMesh(xBox)};
	Tool_ShapeChunkWriter::WriteShape(xFile, xShape);
	Tool_ShapeChunkWriter::WriteShapeData(xFile, 0x5A9E, 1, &xBox);
	Tool_ShapeChunkWriter::WriteMesh(xFile, "shape", Tool_ShapeChunkWriter::BoxMesh(0x5A9E, 0, xBox));
	for (s32 iVersion = 0; iVersion <= 2; ++iVersion)
	{
		Tool_ModelMeshWriter::Hierarchy xModel{0x71A0u + u32(iVersion), iVersion, iVersion == 2 ? 6u : 5u, {}, {}};
		for (int i = 0; i < 5; ++i)
			xModel.m_axVertices.push_back({Kelvo_Vector_3(f32(i), f32(i % 2), 0), Kelvo_Vector_3(0, 0, -1)});
		xModel.m_axStrips = {{0, {0, 1, 2, 3}}, {0, {}}, {0, {2, 3, 4}}};
		Tool_ModelMeshWriter::WriteHierarchy(xFile, "model", xModel);
	}
	Tool_LightingChunkWriter::Lights xLights;
	xLights.m_axLights.resize(2);
	xLights.m_axLights[1].m_xPosition = Kelvo_Vector_3(4, -2, 4);
	Tool_LightingChunkWriter::WriteLights(xFile, xLights);
	std::vector<Tool_LightingChunkWriter::Sample> axPoints(7);
	for (size_t i = 0; i < axPoints.size(); ++i)
	{
		axPoints[i].m_xPosition = Kelvo_Vector_3(f32(i), f32(i % 3), f32(i % 2));
		axPoints[i].m_afCoefficients.fill(f32(i));
	}
	Tool_LightingChunkWriter::WriteSolution(xFile, Tool_LightingChunkWriter::BuildSolution(axPoints), 3);
	return xFile.EndID().Data();
}

// One entity of each kind the engine's factory makes from locations, triggers, spawners, volumes,
// console variables, debug and media triggers, linked where their records name one another.
Bytes Entities()
{
	typedef Tool_TriggerWriter T;
	typedef Tool_NodeWriter N;
	typedef Tool_GamesceneWriter G;
	typedef Tool_SpawnerWriter S;
	const u16 NONE = 0xFFFF;
	const u32 uNoClient = Tool_EntityChunkWriter::kuFlagNoClient;
	const f32 afAngles[3] = {0, 0, 0};
	Tool_ChunkWriter xFile;
	auto Entity = [&](u32 uGuid, u16 usClass, const Bytes& aucRecord) {
		Tool_EntityChunkWriter::WriteEntity(xFile, uGuid, usClass, uNoClient, aucRecord);
	};

	// Triggers.
	const Bytes aucHead = T::ActivatableHead(3, true, {{1, 0}});
	const Bytes aucNoBlocks = T::TriggerPart(4, {NONE, NONE, NONE, NONE, NONE});
	T::Counted xCounted;
	xCounted.m_axBlocks = {{0xC2, 2, 1, 0x8000}};
	T::Splitter xSplitter;
	xSplitter.m_axOutputs = {{3, 0x8000, 1}, {4, 0x8000, 2}};
	T::Logic xLogic;
	xLogic.m_axInputs = {{0xA1, 0}, {0xA2, 0}};
	T::Timeline xTimeline;
	xTimeline.m_axEntries = {{0x81, 1.0f, 0, 0x8000}};
	T::Template xTemplate;
	xTemplate.m_axInputs = {{0x51, 0}};
	xTemplate.m_axOutputs = {{0x52, 1}};
	T::Proxy xProxy;
	xProxy.m_iTargetClass = 13;
	xProxy.m_auMembers = {102};
	Entity(101, 1, T::Join({aucHead, T::TriggerPart(4, {NONE, NONE, 0, NONE, NONE}), T::TimePart(T::Time())}));
	Entity(102, 13, T::Join({aucHead, aucNoBlocks, T::CountedPart(xCounted)}));
	Entity(103, 11, T::Join({aucHead, T::SplitterPart(xSplitter)}));
	Entity(104, 38, T::LogicRecord(xLogic, true));
	Entity(105, 42, T::Join({aucHead, T::TimelinePart(xTimeline)}));
	Entity(106, 34, T::TemplateRecord(xTemplate));
	Entity(107, 52, T::ProxyRecord(xProxy));
	Entity(108, 36, T::Join({aucHead, aucNoBlocks, T::ClockPart(T::Clock())}));

	// Nodes 201 and 202 joined by spline 203, lift nodes 204 and 205 by lift spline 206.
	N::Node xNode;
	xNode.m_auSplines = {203};
	Entity(201, 53, N::NodeRecord(xNode));
	xNode.m_afPosition[0] = 5.0f;
	Entity(202, 54, N::OrientedNodeRecord(0, xNode, afAngles));
	Entity(203, 59, N::SplineRecord(N::StraightSpline(0.0f, 201, 202)));
	xNode.m_auSplines = {206};
	Entity(204, 63, N::LiftNodeRecord(0, xNode, afAngles, 0x80000001u));
	xNode.m_afPosition[1] = 5.0f;
	Entity(205, 63, N::LiftNodeRecord(0, xNode, afAngles, 0));
	N::LiftSpline xLiftSpline;
	xLiftSpline.m_xSpline = N::StraightSpline(5.0f, 204, 205);
	Entity(206, 64, N::LiftSplineRecord(xLiftSpline));

	// Gamescene locations: a node, an attractor, a spline between them, cover and a guard zone.
	G::GamesceneNode xGamescene;
	xGamescene.m_xNode.m_auSplines = {303};
	Entity(301, 55, G::GamesceneNodeRecord(xGamescene));
	G::Attractor xAttractor;
	xAttractor.m_xNode = xGamescene;
	xAttractor.m_xNode.m_xNode.m_afPosition[2] = 4.0f;
	Entity(302, 58, G::AttractorRecord(xAttractor));
	G::GamesceneSpline xGamesceneSpline;
	xGamesceneSpline.m_xSpline = N::StraightSpline(0.0f, 301, 302);
	xGamesceneSpline.m_iCount = 2;
	xGamesceneSpline.m_afTable = {0.0f, 0.0f, 1.0f, 1.75f};
	Entity(303, 60, G::GamesceneSplineRecord(xGamesceneSpline));
	G::Coverpoint xCover;
	xCover.m_uBitfield = 0x80000000u | (1u << 29) | 12;
	xCover.m_aucFlags = {0xC0};
	xCover.m_axEmergePoints.resize(1);
	Entity(304, 56, G::CoverpointRecord(xCover));
	G::GuardZone xZone;
	xZone.m_iGuardPoints = 1;
	xZone.m_auGuardPoints = {304};
	xZone.m_uAdvanced = 1;
	xZone.m_iVolumes = 1;
	xZone.m_afVolumes = {-1, 1, -1, 1, -1, 1, 0, 0, 0, 1};
	Entity(305, 57, G::GuardZoneRecord(xZone));

	// Spawners: a start point, a teleporter and its destination, an attractor controller.
	const f32 afPosition[3] = {1, 0, 1}, afQuat[4] = {0, 0, 0, 1};
	Entity(401, 41, S::StartPointRecord(S::StartPoint()));
	S::Teleporter xTeleporter;
	xTeleporter.m_auDestinations = {403};
	Entity(402, 68, S::TeleporterRecord(xTeleporter));
	Entity(403, 69, S::DestinationRecord(0, afPosition, afQuat));
	S::AttractorController xController;
	xController.m_uCount = 1;
	xController.m_auIDs = {302};
	Entity(404, 73, S::AttractorControllerRecord(xController));

	// Volumes: a volume trigger, a client volume trigger and a camera volume (both halves), a look-at
	// trigger and a conveyor.
	typedef Tool_VolumeWriter V;
	const V::Volumes axBoxes = {V::Box(Kelvo_Bounding_Box(0, 1, 0, 1, 0, 1)),
								V::TurnedBox(Kelvo_Bounding_Box(2, 3, 0, 1, 0, 1), 0.5f, Kelvo_Vector_3(0, 1, 0))};
	V::VolumeTrigger xVolumes;
	xVolumes.m_axVolumes = axBoxes;
	Entity(501, 20, T::Join({aucHead, aucNoBlocks, V::VolumeTriggerPart(xVolumes)}));
	xVolumes.m_bClientWord = true;
	Tool_EntityChunkWriter::WriteEntity(xFile, 502, 40, 0, T::Join({aucHead, aucNoBlocks, V::VolumeTriggerPart(xVolumes)}));
	Tool_EntityChunkWriter::WriteEntity(xFile, 503, 51, 0, T::Join({aucHead, V::MultiVolumeBlock(2, axBoxes, 60)}));
	Tool_EntityChunkWriter::WriteEntity(xFile, 504, 35, 0, T::Join({aucHead, aucNoBlocks, V::LookAtPart(V::LookAt())}));
	V::Conveyor xConveyor;
	xConveyor.m_axVolumes = axBoxes;
	xConveyor.m_xForce = Kelvo_Vector_3(0, 0, 1);
	Entity(505, 72, V::ConveyorRecord(xConveyor));

	// Console variables (both halves), debug triggers, media triggers and a sound controller.
	typedef Tool_DebugEntityWriter D;
	typedef Tool_MediaEntityWriter M;
	D::ConsoleVar xVar;
	xVar.m_xName = "Fuzz.Count";
	xVar.m_uTrackedGuid = 102;
	Tool_EntityChunkWriter::WriteEntity(xFile, 601, 74, 0, D::ConsoleVarRecord(xVar));
	Entity(602, 47, T::Join({aucHead, aucNoBlocks, D::DebugMessagePart(D::DebugMessage())}));
	D::Waypoint xWaypoint;
	xWaypoint.m_xTitle = "Fuzz";
	Entity(603, 70, T::Join({aucHead, aucNoBlocks, D::WaypointPart(xWaypoint)}));
	xWaypoint.m_iVersion = 9;
	Entity(604, 70, T::Join({aucHead, aucNoBlocks, D::WaypointPart(xWaypoint)}));
	M::Dialogue xDialogue;
	xDialogue.m_axMappings = {{1, 601}, {2, 602}};
	Entity(605, 62, T::Join({aucHead, M::DialoguePart(xDialogue)}));
	Entity(606, 28, T::Join({aucHead, aucNoBlocks, M::VideoPart(0x01000000, "intro")}));
	Entity(607, 24, T::Join({aucHead, M::MusicPart(M::Music())}));
	Entity(608, 31, T::Join({aucHead, M::MetaMusicPart(0x1234, 0x13)}));
	Tool_EntityChunkWriter::WriteEntity(xFile, 609, 14, 0, T::Join({aucHead, M::SoundControllerPart(100000)}));
	return xFile.EndID().Data();
}

// Sound samples good and bad (padded, movie-backed, smaller than their header, an end address past
// their data, a tag of neither kind), and the module reverb with a good count, one past its chunk and a
// negative one.
Bytes Sounds()
{
	typedef Tool_SoundSampleWriter S;
	S::Tone xTone;
	xTone.m_fSeconds = 0.01f;
	const Bytes xEntry = S::ToneEntry(xTone);
	Bytes xShort = xEntry, xEndPast = xEntry, xOddTag = xEntry;
	xShort.resize(99);
	xEndPast[4 + 22] = 0xFF;
	xOddTag[0] = 'Z';
	Tool_ChunkWriter xFile;
	S::WriteSample(xFile, 100, "sounds\\tone", xEntry);
	S::WriteSample(xFile, 101, "padded", xEntry, true);
	S::WriteSample(xFile, S::kuDynamicID, "movie", S::BIKEntry(Bytes(32, 1)), true);
	S::WriteSample(xFile, 102, "short", xShort);
	S::WriteSample(xFile, 103, "end past", xEndPast);
	S::WriteSample(xFile, 104, "odd", xOddTag);
	Tool_ModuleReverbChunkWriter::Write(xFile, 2, {1, -1, 3});
	Tool_ModuleReverbChunkWriter::WriteWithCount(xFile, 5, 0, {1, 1});
	Tool_ModuleReverbChunkWriter::WriteWithCount(xFile, -1, 0, {1});
	return xFile.EndID().Data();
}

// Particle-effect entities of versions 7 to 9, both halves, with a volume of each type and one of a
// type outside them.
Bytes ParticleEffects()
{
	Tool_ChunkWriter xFile;
	for (u32 i = 0; i < 5; ++i)
	{
		Tool_ParticleEffectWriter::Effect xEffect;
		xEffect.m_uVersion = 7 + i % 3;
		xEffect.m_axEvents = {{3, 0xFFFF}};
		xEffect.m_uTemplateHash = 0xE1;
		xEffect.m_fTimeSinceLastActivate = 2.5f;
		xEffect.m_fMinRetriggerTime = 3.0f;
		xEffect.m_fMaxRetriggerTime = 5.0f;
		xEffect.m_xVolume.m_iType = s32(i);
		xEffect.m_xVolume.m_afShape[0] = 1.0f;
		Tool_EntityChunkWriter::WriteEntity(xFile, 501 + i, 33, 0, Tool_ParticleEffectWriter::EffectRecord(xEffect));
	}
	return xFile.EndID().Data();
}

// Each sound event chunk in each version, with a variable event, a mixer with outputs and presets,
// phonons with and without their tools data, shape sounds and the obsolete emitter chunk.
Bytes SoundEvents()
{
	typedef Tool_SoundEventChunkWriter W;
	Tool_ChunkWriter xFile;
	for (s32 iVersion = 0; iVersion <= 3; ++iVersion)
		W::WriteSample(xFile, {"sample" + std::to_string(iVersion), 0x1234, 1.0f, 0.5f, 1.0f, iVersion == 2, iVersion});
	W::Mixer xMixer;
	xMixer.m_axChannels = {{"music", "", {}}, {"ambience", "music", {0.5f}}};
	xMixer.m_axPresets = {{"Default", 1.0f, {{"ambience", {}}}}, {"quiet", 0.5f, {{"music", {0.25f}}}}};
	W::WriteMixer(xFile, xMixer);
	for (s32 iVersion = 0; iVersion <= 4; ++iVersion)
	{
		W::Event x;
		x.m_xName = "event" + std::to_string(iVersion);
		x.m_iVersion = iVersion;
		x.m_iPlaybackType = iVersion;
		x.m_axItems = {{Kelvo_GetHashID("sample0"), 0}, {Kelvo_GetHashID("event0"), 1}, {0x99, 0}};
		x.m_xChannel = "ambience";
		W::WriteEvent(xFile, x);
	}
	W::Event xVariable;
	xVariable.m_xName = "variable", xVariable.m_iPlaybackType = 5, xVariable.m_axItems = {{Kelvo_GetHashID("sample1"), 0}};
	W::WriteEvent(xFile, xVariable);
	W::WriteMapping(xFile, "alias", Kelvo_GetHashID("event1"));
	W::Phonon xPhonon;
	xPhonon.m_uEventHash = Kelvo_GetHashID("event2");
	W::WritePhonons(xFile, {xPhonon, xPhonon});
	W::WritePhonons(xFile, {xPhonon}, true, "tools");
	W::WriteShapeSounds(xFile, {{0x10, 1, 2}});
	W::WriteObsoletePhonons(xFile);
	return xFile.EndID().Data();
}

// The dialogue chunks in each version: templates, lines with and without text, events of every
// playback type with messages, sub-events and an unknown item.
Bytes Dialogue()
{
	typedef Tool_DialogueChunkWriter W;
	Tool_ChunkWriter xFile;
	for (s32 iVersion = 0; iVersion <= 2; ++iVersion)
	{
		W::Template xTemplate;
		xTemplate.m_xName = "template" + std::to_string(iVersion), xTemplate.m_xChannel = "ambience";
		xTemplate.m_iVersion = iVersion;
		W::WriteTemplate(xFile, xTemplate);
		W::Line xLine;
		xLine.m_xName = "line" + std::to_string(iVersion), xLine.m_iVersion = iVersion;
		xLine.m_uTemplateHash = Kelvo_GetHashID("template0");
		xLine.m_xText = iVersion == 1 ? u"" : u"Two\npages";
		W::WriteLine(xFile, xLine);
	}
	for (s32 iVersion = 0; iVersion <= 4; ++iVersion)
	{
		W::Event x;
		x.m_xName = "dialogue" + std::to_string(iVersion);
		x.m_iVersion = iVersion;
		x.m_iPlaybackType = iVersion;
		x.m_axMessages = {{1, "start", 6, {{77, 12, {1, 2, 3, 4}}}}, {2, "end", 6, {}}};
		x.m_uInitialMessage = 1, x.m_uFinalMessage = 2;
		x.m_axItems = {{Kelvo_GetHashID("line0"), 0, 0.5f, 1, 1, 2, "line0"},
					   {Kelvo_GetHashID("dialogue0"), 1, 0.0f, 0, 0, 0, "dialogue0"},
					   {0x99, 0, 0.0f, 0, 0, 0, ""}};
		W::WriteEvent(xFile, x);
	}
	return xFile.Terminator().Data();
}

// The three particle template chunks: particle templates with frames, source templates of both
// versions, effect templates of every sound-block form with an emitter of each volume type.
Bytes ParticleTemplates()
{
	typedef Tool_ParticleTemplateWriter W;
	Tool_ChunkWriter xFile;
	auto Put = [&xFile](const Bytes& rxChunk) { xFile.Bytes(rxChunk.data(), u32(rxChunk.size())); };
	W::Particle xParticle;
	xParticle.m_axFrames = {{{0.0f, 0.0f, 0.5f, 0.5f}, 0.0f}, {{0.5f, 0.0f, 1.0f, 0.5f}, 0.5f}};
	Put(W::ParticleChunk(0x11, xParticle));
	xParticle.m_iVersion = 9;
	Put(W::ParticleChunk(0x12, xParticle));
	W::Source xSource;
	Put(W::SourceChunk(0x21, xSource));
	xSource.m_iVersion = 4;
	Put(W::SourceChunk(0x22, xSource));
	for (s32 iVersion : {2, 5, 7, 10, 12, 14})
	{
		W::Effect xEffect;
		xEffect.m_iVersion = iVersion;
		for (s32 iType = 0; iType < 4; ++iType)
		{
			W::Emitter xEmitter;
			xEmitter.m_xVolume.m_iType = iType;
			xEmitter.m_xVolume.m_afShape[0] = 1.0f;
			xEffect.m_axEmitters.push_back(xEmitter);
		}
		if (iVersion >= 12)
			xEffect.m_axSounds = {"a.wav", "b.wav"};
		xEffect.m_uInstances = iVersion == 7 ? 3 : 0;
		Put(W::EffectChunk(0x30 + u32(iVersion), xEffect));
	}
	return xFile.Terminator().Data();
}

// Movies as the disc builder makes them, small: pictures (a bar crossing a blue field) with a mono
// 523 Hz tone at half level, sound only in stereo, and pictures without sound.
std::vector<Bytes> Movies()
{
	typedef Tool_SoundSampleWriter S;
	const u8 aucField[3] = {16, 32, 96}, aucBar[3] = {240, 240, 240};
	S::Tone xTone;
	xTone.m_fFrequency = 523.0f;
	xTone.m_fAmplitude = 0.5f;
	xTone.m_fSeconds = 0.2f;
	Tool_MovieWriter::Movie xLogo;
	xLogo.m_uWidth = 32;
	xLogo.m_uHeight = 24;
	xLogo.m_aaucFrames = Tool_MovieWriter::BarFrames(32, 24, 6, aucField, aucBar, 4);
	xLogo.m_asSound = S::ToneSamples(xTone);
	Tool_MovieWriter::Movie xSound;
	xSound.m_uSoundOnlyFrames = 3;
	xSound.m_uChannels = 2;
	xSound.m_uSoundRate = 22050;
	xSound.m_asSound.assign(2 * 2205, 0);
	for (size_t i = 0; i < xSound.m_asSound.size(); ++i)
		xSound.m_asSound[i] = s16((i * 977) & 0x7FFF) - 16384;
	Tool_MovieWriter::Movie xSilent = xLogo;
	xSilent.m_asSound.clear();
	xSilent.m_uRate = 30000;
	xSilent.m_uDivisor = 1001;
	return {Tool_MovieWriter::Write(xLogo), Tool_MovieWriter::Write(xSound), Tool_MovieWriter::Write(xSilent)};
}

// The movies' subtitle tables: one record, none, a newer version, and a count past the chunk; and a
// movie-backed sample holding a whole movie.
Bytes SubtitlesAndMovieSamples()
{
	typedef Tool_FMVSubtitlesChunkWriter W;
	Tool_ChunkWriter xFile;
	W::Write(xFile, {{1.0f, 2.5f, 0x1234u}});
	W::Write(xFile, {});
	W::Write(xFile, {{0.0f, 1.0f, 7u}}, 1);
	W::Write(xFile, {{0.0f, 1.0f, 7u}}, 0, 3);
	const Bytes xMovie = Movies()[0];
	Tool_SoundSampleWriter::WriteSample(xFile, Tool_SoundSampleWriter::kuDynamicID, "logo", xMovie, true);
	return xFile.EndID().Data();
}

// Interactive music and ambience: a track of every state in each MMUS version, and ambience of a
// default and three zones (one silent, one turned) in each SBSN version.
Bytes MusicAndAmbience()
{
	Tool_ChunkWriter xFile;
	Tool_MetaMusicChunkWriter::Track xTrack;
	xTrack.m_xName = "t";
	xTrack.m_uNameHash = 1;
	xTrack.m_afTempo[0] = 120.0f, xTrack.m_afTempo[1] = 8.0f;
	xTrack.m_axFiles = {{"m\\a", 0.5f}, {"m\\b"}};
	for (s32 s = 0; s < 13; ++s)
		xTrack.m_axStates[s] = {s % 2, 1, 0.5f, 1.0f};
	Tool_AmbienceChunkWriter::Ambience xAmbience;
	xAmbience.m_xDefaultFile = "a\\d";
	xAmbience.m_uFlags = 1;
	for (f32 fX : {0.0f, 10.0f, 20.0f})
	{
		Tool_AmbienceChunkWriter::Zone z;
		z.m_xFile = fX == 10.0f ? "" : "a\\z";
		z.m_xInner = Kelvo_Bounding_Box(fX - 1.0f, fX + 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
		z.m_xOuter = Kelvo_Bounding_Box(fX - 3.0f, fX + 3.0f, -3.0f, 3.0f, -3.0f, 3.0f);
		z.m_afOrient[2] = fX == 20.0f ? 0.6f : 0.0f;
		z.m_afOrient[3] = fX == 20.0f ? 0.8f : 1.0f;
		xAmbience.m_axZones.push_back(z);
	}
	for (s32 iVersion = 0; iVersion <= 5; ++iVersion)
	{
		Tool_MetaMusicChunkWriter::Write(xFile, {xTrack}, iVersion);
		Tool_AmbienceChunkWriter::Write(xFile, xAmbience, iVersion);
	}
	return xFile.EndID().Data();
}

// A cutscene of every chunk kind: a camera, a camera target, a hierarchy actor carrying one attachment
// of each kind and a shape actor, with tracks of the old and new layouts and events of old and new
// versions.
Bytes Cutscenes()
{
	typedef Tool_CutsceneChunkWriter W;
	Tool_ChunkWriter xFile;
	W::Cutscene xScene;
	xScene.m_iNumberOfActors = 4;
	xScene.m_iNumberOfEvents = 4;
	xScene.m_axLists[2].m_axPairs = {{0, "walk"}, {8, "wave"}};
	xScene.m_axLists[3].m_axPairs = {{0, "anims//walk.klv"}};
	W::WriteCutscene(xFile, xScene);
	for (s32 iType = 0; iType < 4; ++iType)
	{
		W::Actor xActor;
		xActor.m_iType = iType;
		xActor.m_xName = "A" + std::to_string(iType);
		xActor.m_iNumberOfTracks = 2;
		xActor.m_iAttachments = iType == 2 ? 6 : 0;
		W::WriteActor(xFile, xActor);
		for (s32 iVersion : {5, 7})
		{
			W::Track xTrack;
			xTrack.m_iVersion = iVersion;
			xTrack.m_uFlags = 1;
			xTrack.m_axPoints = {{0, 0, 0}, {1, 0, 1}};
			xTrack.m_afTimes = {0.0f, 1.0f};
			xTrack.m_afDurations = {0.5f};
			W::WriteTrack(xFile, xTrack);
		}
		for (s32 iKind = 0; iType == 2 && iKind < 6; ++iKind)
		{
			W::Attachment xAttachment;
			xAttachment.m_iType = iKind;
			xAttachment.m_iVersion = iKind % 2;
			W::WriteAttachment(xFile, xAttachment);
		}
	}
	for (s32 iVersion : {3, 9, 11})
	{
		W::Event xEvent;
		xEvent.m_iVersion = iVersion;
		xEvent.m_iType = 0;
		xEvent.m_xTarget = std::string("a2");
		xEvent.m_aucExtra = {1, 2, 3};
		xEvent.m_axPayload = W::AnimationChange(iVersion, 1, 0.2f, 0, 0.0f, 1.0f, "wave", "anims\\wave.klv");
		W::WriteEvent(xFile, xEvent);
	}
	W::Event xControl;
	xControl.m_iType = 19;
	xControl.m_axPayload = {W::Field::U32(1), W::Field::U32(4), W::Field::U32(1)};
	W::WriteEvent(xFile, xControl);
	return xFile.Terminator().Data();
}

// Static coronas of versions 0 and 3, a sky box of version 10 with an object and of version 5, and
// fragment types (fixed and destroyed-shape entries, an animated type).
Bytes Effects()
{
	Tool_ChunkWriter xFile;
	Tool_StaticCorona xCorona;
	xCorona.m_iTexture = 0;
	Tool_CoronaChunkWriter::Write(xFile, 0, {xCorona});
	Tool_CoronaChunkWriter::Write(xFile, 3, {xCorona, xCorona});
	Tool_SkyBox xSky;
	xSky.m_axNames = {"sky_top.tpl", "sky_n.tpl", "sky_e.tpl", "sky_s.tpl", "sky_w.tpl", "sky_bottom.tpl"};
	Tool_SkyBoxObject xObject;
	xObject.m_uShapeOrSkin = 0x5A9E;
	xObject.m_uAnimation = 0x1234;
	xSky.m_axObjects = {xObject};
	Tool_SkyBoxChunkWriter::Write(xFile, 10, xSky);
	Tool_SkyBoxChunkWriter::Write(xFile, 5, xSky);
	Tool_FragmentEntry xFixed, xDestroyed;
	xFixed.m_uShapeHash = 0x5A9E;
	xFixed.m_uFlags = Tool_FragmentChunkWriter::kuFixedPlace;
	xFixed.m_iQuantity = 3;
	xDestroyed.m_uShapeHash = 0xF4A6;
	xDestroyed.m_uFlags = Tool_FragmentChunkWriter::kuDestroyedShape;
	Tool_FragmentChunkWriter::Write(xFile, 0xF00D, 0, {xFixed, xDestroyed});
	Tool_FragmentChunkWriter::Write(xFile, 0xF00E, Tool_FragmentChunkWriter::kuAnimated, {});
	return xFile.EndID().Data();
}

// One game object of each kind the game's factory makes: a physics object, a usable object, an
// interactive object, an interaction trigger, a lift and the two lights, an objective, a state trigger,
// a transition trigger, a pickup with a flight and auto-respawn, a flight ring, a camera volume, a
// destructible object with that pickup and two mob slots, and an NPC spawner, each of its latest record.
Bytes GameObjects()
{
	typedef Tool_GameObjectWriter W;
	W::Bases xBases;
	xBases.m_xRecord.m_afPosition[1] = -0.5f;
	xBases.m_xGame.m_uFlags = 0x40000000u; // pickable
	W::Interactive xInteractive;
	xInteractive.m_xUsable.m_uFlags = 0x80000000u;
	xInteractive.m_afOriginOffset[2] = 1.0f;
	Tool_ChunkWriter xFile;
	Tool_EntityChunkWriter::WriteEntity(xFile, 701, 7, 0, W::WritePhysicsObject(3, {0.5f, 0x80000000u}, xBases));
	Tool_EntityChunkWriter::WriteEntity(xFile, 702, 0x8004, 0, W::WriteUsableObject(5, xInteractive.m_xUsable, xBases));
	Tool_EntityChunkWriter::WriteEntity(xFile, 703, 0x8013, 0, W::WriteInteractive(2, xInteractive, xBases));
	W::InteractionTrigger xTrigger;
	xTrigger.m_uInteraction = 3; // the jump
	Tool_EntityChunkWriter::WriteEntity(xFile, 704, 0x801A, Tool_EntityChunkWriter::kuFlagNoClient,
										W::WriteInteractionTrigger(xTrigger));
	Tool_NodeWriter::LiftBlock xLift;
	Tool_EntityChunkWriter::WriteEntity(xFile, 705, 21, 0, W::WriteLift(0, xLift, xBases));
	Tool_LightWriter::Advanced xLight;
	Tool_EntityChunkWriter::WriteEntity(xFile, 706, 9, 0, W::WriteDestructibleLight(0, xLight.m_xLight, 3, {}, xBases));
	Tool_EntityChunkWriter::WriteEntity(xFile, 707, 17, 0, W::WriteAdvancedLight(0, xLight, 3, {}, xBases));
	typedef Tool_GameTriggerWriter GT;
	GT::Objective xObjective;
	xObjective.m_iNumber = 1;
	xObjective.m_uTextID = 0x1234;
	Tool_EntityChunkWriter::WriteEntity(xFile, 708, 0x8022, 0, GT::ObjectiveRecord(xObjective));
	GT::StateTrigger xState;
	xState.m_uLevelsComplete = 1;
	Tool_EntityChunkWriter::WriteEntity(xFile, 709, 0x8029, Tool_EntityChunkWriter::kuFlagNoClient, GT::StateTriggerRecord(xState));
	GT::TransitionTrigger xTransition;
	xTransition.m_xLevelName = "Demo";
	Tool_EntityChunkWriter::WriteEntity(xFile, 710, 0x8024, Tool_EntityChunkWriter::kuFlagNoClient,
										GT::TransitionTriggerRecord(xTransition));
	W::Pickup xPickup;
	xPickup.m_uFlags = 0xC0000000u;
	xPickup.m_afEndPoint[0] = 2.0f;
	xPickup.m_fFlightHeight = 1.0f;
	xPickup.m_fRespawnDelay = 3.0f;
	xPickup.m_uType = 24;
	xPickup.m_xUsable.m_uFlags = 0x80000000u;
	Tool_EntityChunkWriter::WriteEntity(xFile, 711, 0x8005, 0, W::WritePickup(7, xPickup, xBases));
	GT::JorvRing xRing;
	xRing.m_afPosition[2] = 20.0f;
	Tool_EntityChunkWriter::WriteEntity(xFile, 712, 0x8027, 0, GT::JorvRingRecord(xRing));
	Tool_CameraVolumeWriter::Data xCamera;
	xCamera.m_iType = 2;
	xCamera.m_iCount = 2;
	xCamera.m_auGuids = {713, 999};
	xCamera.m_uBlockVersion = 2;
	const f32 afRails[12] = {0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 10};
	xCamera.m_afBlock = Tool_CameraVolumeWriter::RailBlock(afRails, 2.0f, 1.0f);
	Tool_EntityChunkWriter::WriteEntity(
		xFile, 713, 51, 0,
		Tool_TriggerWriter::Join({Tool_TriggerWriter::ActivatableHead(3, true),
								  Tool_VolumeWriter::MultiVolumeBlock(2, {Tool_VolumeWriter::Box(Kelvo_Bounding_Box(-2, 2, -3, 1, -2, 12))}),
								  Tool_CameraVolumeWriter::Record(xCamera)}));
	W::Destructible xCrate;
	xCrate.m_auPickups = {711};
	xCrate.m_uFlags = 0xA1000000u; // a targetable mob target with its bar
	xCrate.m_axSlots.resize(2);
	xCrate.m_axSlots[1].m_afPosition[0] = 2.0f;
	Tool_EntityChunkWriter::WriteEntity(xFile, 714, 0x8006, 0, W::WriteDestructible(11, xCrate, xBases));
	Tool_NPCSpawnerWriter::Spawner xSpawner;
	xSpawner.m_axEvents = {{10018, 0}};
	xSpawner.m_uBaseGuid = 716;
	xSpawner.m_uCount = 2;
	xSpawner.m_auSlots = {716, 999};
	Tool_EntityChunkWriter::WriteEntity(xFile, 715, 0x8017, Tool_EntityChunkWriter::kuFlagNoClient,
										Tool_NPCSpawnerWriter::Record(xSpawner));
	W::Damager xPost;
	xPost.m_uFlags = 0x40000000u; // knock-back
	xPost.m_uDeathVolume = 720;
	Tool_EntityChunkWriter::WriteEntity(xFile, 718, 0x801F, 0, W::WriteDamager(1, xPost, xBases));
	Tool_DebugEntityWriter::DamageVolume xHurt;
	xHurt.m_xBox = Kelvo_Bounding_Box(-2, 2, -1, 0, 4, 8);
	xHurt.m_fDamagePerSec = 10.0f;
	xHurt.m_uFlags = 0x40000000u; // active
	xHurt.m_uObjectTypes = 3;
	xHurt.m_uDamageTypes = 0x10;
	Tool_EntityChunkWriter::WriteEntity(xFile, 719, 22, 0, W::WriteDamageVolume(xHurt, 0x40000000u));
	W::DeathVolume xDrown;
	xDrown.m_uFlags = 0xF0000000u; // active, players, camera, the cylinder
	xDrown.m_auRespawnPoints = {2050, 714};
	xDrown.m_axBoxes.resize(2);
	xDrown.m_fRadius = 1.0f;
	xDrown.m_afEnd1[1] = -2.0f;
	Tool_EntityChunkWriter::WriteEntity(xFile, 720, 0x8016, 0, W::WriteDeathVolume(4, xDrown));
	W::Trampoline xTrampoline;
	xTrampoline.m_afBounce[0] = 2.0f;
	xTrampoline.m_uFlags = 0x80000000u;
	Tool_EntityChunkWriter::WriteEntity(xFile, 721, 0x8012, 0, W::WriteTrampoline(3, xTrampoline, xBases));
	Tool_EntityChunkWriter::WriteEntity(xFile, 722, 0x800E, Tool_EntityChunkWriter::kuFlagNoClient, W::WriteShover(0, {}, xBases));
	Tool_EntityChunkWriter::WriteEntity(xFile, 723, 0x8010, Tool_EntityChunkWriter::kuFlagNoClient, W::WriteUpdraft(0, {}, xBases));
	W::SeeSaw xSeeSaw;
	xSeeSaw.m_afPivotWorld[1] = -0.5f;
	xSeeSaw.m_iCollisionProxy = 1;
	Tool_EntityChunkWriter::WriteEntity(xFile, 724, 0x801B, 0, W::WriteSeeSaw(4, xSeeSaw, xBases));
	// A mobable, transitional non-player character with its brain and pain sound.
	Tool_PhysicalObjectWriter::Record xBody;
	xBody.m_afPosition[1] = -1.0f;
	xBody.m_fHealth = 60.0f;
	xBody.m_uPhysicalObjectFlags = 0x1;
	Tool_PhysicalObjectWriter::GameRecord xGameBody;
	xGameBody.m_fInitialHealth = 60.0f;
	Tool_PhysicalObjectWriter::ActorRecord xMember;
	xMember.m_uChunkedFlags = 0xC4000000u;
	xMember.m_aucBrain = Tool_BrainWriter::GameBrainRecord({});
	Tool_EntityChunkWriter::WriteEntity(
		xFile, 770, 0x8003, 0,
		Tool_PhysicalObjectWriter::WriteNPCRecord(1, 0x1234u, Tool_PhysicalObjectWriter::WriteActorRecord(7, xMember, 17, xGameBody, 16, xBody)));
	return xFile.EndID().Data();
}

void ChunkFiles()
{
	const Bytes xLevel = Level();
	std::vector<Bytes> axSeeds = {xLevel,
								  TextAndResources(),
								  Tool_KelvoCmpWriter::Compress(xLevel),
								  Font(),
								  VisibleWorld(0, 0),
								  VisibleWorld(1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists |
													  Tool_EnvironmentMeshWriter::kuFlagNormals),
								  ShapesAndLight(),
								  Entities(),
								  Sounds(),
								  ParticleEffects(),
								  SoundEvents(),
								  Dialogue(),
								  ParticleTemplates(),
								  SubtitlesAndMovieSamples(),
								  MusicAndAmbience(),
								  Cutscenes(),
								  Effects(),
								  GameObjects()};
	for (Bytes& rxHierarchy : Tool_HierarchySamples::SeedFiles())
		axSeeds.push_back(std::move(rxHierarchy));
	Seed("ChunkSystem_LoadKelvoFile", axSeeds);
	Seed("Bink_Movie", Movies());
}

void SaveBlocks()
{
	Kelvo_StaticSaveBlock xBlock(4096);
	Kelvo_LoadAndSave::SaveToBuffer(xBlock);
	const Bytes xSaved(xBlock.GetStart(), xBlock.GetStart() + xBlock.GetSpaceUsed());
	Seed("LoadAndSave_LoadFromBuffer", {xSaved});

	// A save of the game's chunks as the fixture writer lays them out, and the level's save.
	Tool_ChunkWriter xGame;
	Tool_GameChunkWriter::WriteSaveHeader(xGame, u"Ivy", 12.0f, "envs\\09_Grna.wii", true);
	Tool_GameChunkWriter::WritePlayerUpgrades(xGame, {0x80000000u, 2, 2, 2, 2});
	Tool_GameChunkWriter::WritePlayerProfiles(xGame, {u"Ivy", Bytes(35, 0x11), 5, 6, 1}, {u"Joe", Bytes(35, 0x22), 7, 8, 2});
	Tool_GameChunkWriter::WriteGameStats(xGame, 33.0f, 4);
	Seed("LoadAndSave_GameSave", {xGame.Terminator().Data(), xSaved});
}

void TexturePalettes()
{
	Tool_TPLImage xImage;
	xImage.m_usWidth = 8;
	xImage.m_usHeight = 4;
	xImage.m_xTexels.assign(8 * 4 * 2, 0x5A);
	Seed("TPL_Bind", {Tool_WriteTPL({xImage}), Tool_WriteTPL({xImage, xImage})});

	// Textures: a mipmapped image with an I8 alpha map, and a colour-indexed one with its palette.
	Tool_TPLImage xMipped;
	xMipped.m_usWidth = xMipped.m_usHeight = 8;
	xMipped.m_uFormat = TOOL_TPL_RGB565;
	xMipped.m_xTexels.assign(128 + 32 + 32 + 32, 0x3C);
	xMipped.m_ucMaxLOD = 3;
	Tool_TPLImage xAlpha;
	xAlpha.m_usWidth = xAlpha.m_usHeight = 8;
	xAlpha.m_uFormat = TOOL_TPL_I8;
	xAlpha.m_xTexels.assign(64, 0x80);
	Tool_TPLImage xIndexed;
	xIndexed.m_usWidth = xIndexed.m_usHeight = 8;
	xIndexed.m_uFormat = TOOL_TPL_C4;
	xIndexed.m_xTexels.assign(32, 0x1F);
	xIndexed.m_bHasPalette = true;
	xIndexed.m_ausPalette.assign(16, 0x8421);
	Seed("Rendering_TextureFile", {Tool_WriteTPL({xMipped, xAlpha}), Tool_WriteTPL({xIndexed})});
}

void InputScripts()
{
	const std::string xScript = "# FRAME CHANNEL SETTING\n"
								"0   0  buttons=A stick=0,0.5\n"
								"30  0  buttons=none\n"
								"60  0  acc=0,-1,2.5\n"
								"90  1  nunchuk=off buttons=1,HOME pointer=0.5,-0.5\n"
								"120 1  off\n";
	Seed("WPAD_InputScript", {Bytes(xScript.begin(), xScript.end())});
}

// Display lists in the meshes' vertex descriptions (the choice byte first): a strip of the
// environment's 7-byte vertices with normals, a fan of its 6-byte ones, and triangles of a hierarchy
// mesh's 8-byte ones, with NOP padding.
void DisplayLists()
{
	auto List = [](u8 ucChoice, u8 ucCommand, u32 uVertexBytes, u32 uCount) {
		Bytes x = {ucChoice, ucCommand, 0, u8(uCount)};
		for (u32 v = 0; v < uCount; ++v)
			for (u32 b = 0; b < uVertexBytes; ++b)
				x.push_back(b % 2 == 0 ? 0 : u8((v * 5 + b) % 64));
		x.resize(1 + (x.size() - 1 + 31) / 32 * 32, 0x00);
		return x;
	};
	Seed("GX_DisplayList", {List(0, 0x98, 7, 4), List(1, 0xA0, 6, 5), List(2, 0x90 | 2, 8, 6)});
}

// Texels of every format, their header first (format, width - 1, height - 1, palette format and
// size), with a palette after them for the indexed ones.
void Texels()
{
	std::vector<Bytes> axSeeds;
	for (u8 ucFormat : {0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x8, 0x9, 0xA, 0xE})
	{
		Bytes x = {ucFormat, 7, 7, u8(ucFormat % 3 | 4 << 4)};
		for (u32 i = 0; i < 8 * 8 * 4 + 32; ++i)
			x.push_back(u8(i * 29 + ucFormat));
		axSeeds.push_back(x);
	}
	Seed("GX_TexelDecode", axSeeds);
}

// Console lines in both forms (the form byte first): commands and variables of each type, help, a
// parameter with spaces, a line with UTF-8 beyond ASCII, and a line too long for the console.
void ConsoleLines()
{
	std::vector<Bytes> axSeeds;
	for (const std::string& xLine : {std::string("F.Int -12"), std::string("V.Float 0.25"), std::string("Help F.Uint"),
									 std::string("F.String two words "), std::string("V.Bool"),
									 std::string("ListVars v."), std::string("F.WString caf\xC3\xA9"),
									 std::string(130, 'x')})
	{
		Bytes x = {1};
		x.insert(x.end(), xLine.begin(), xLine.end());
		axSeeds.push_back(x);
		Bytes xWide = {0};
		for (char c : xLine)
			xWide.insert(xWide.end(), {0, u8(c)});
		axSeeds.push_back(xWide);
	}
	Seed("Interface_ConsoleLine", axSeeds);
}

// The demo disc's own sources, each as what the fuzz target's manifest names it (the choice byte
// first: 0 a chunk file, 1 an image, 2 a debug font, 3 the manifest).
void DiscSources()
{
	const std::string xDisc = std::string(VANDRELS_SOURCE_DIR) + "/Disc/";
	const struct
	{
		u8 m_ucKind;
		const char* m_szSource;
	} axSources[] = {{0, "Envs/Demo.json"}, {0, "Envs/Frontend.json"}, {0, "graphics/vandfont.json"}, {0, "Empty.json"},
					 {1, "graphics/demo_wall.json"}, {1, "HomeButton/homeBtnIcon.json"}, {2, "graphics/tools/font.json"},
					 {3, "disc.json"}};
	std::vector<Bytes> axSeeds;
	for (const auto& rxSource : axSources)
	{
		Bytes x = {rxSource.m_ucKind};
		const Bytes xText = ReadFile(xDisc + rxSource.m_szSource);
		x.insert(x.end(), xText.begin(), xText.end());
		axSeeds.push_back(x);
	}
	Seed("Tools_DiscSource", axSeeds);
}

void CollisionMeshes()
{
	Tool_CollisionMeshWriter::Mesh xMesh;
	xMesh.m_xBox = Kelvo_Bounding_Box(0, 1, -1, 0, 0, 1);
	xMesh.m_fRadius = 1.5f;
	xMesh.m_axVertices = {Kelvo_Vector_3(0, 0, 0), Kelvo_Vector_3(1, 0, 0), Kelvo_Vector_3(1, 0, 1),
						  Kelvo_Vector_3(0, 0, 1), Kelvo_Vector_3(0, -1, 0)};
	xMesh.m_axPolys = {{{0, 1, 2, 3}}, {{0, 1, 4, 0xFFFF}}};
	xMesh.m_ausFlags = {0, 2};
	xMesh.m_asMaterials = {0, 1};
	xMesh.m_auResponses = {0, 0x1234};
	Tool_ChunkWriter xOut;
	Tool_CollisionMeshWriter::Write(xOut, xMesh);
	Seed("Mesh_CollisionMesh", {Inside(xOut)});
}

std::vector<Kelvo_Bounding_Box> g_axBoxes;

bool FillBoxes(u32 uCount, Kelvo_Bounding_Box* pxBoxes, Kelvo_Vector_3*)
{
	for (u32 i = 0; i < uCount; ++i)
		pxBoxes[i] = g_axBoxes[i];
	return false;
}

void Trees()
{
	for (int i = 0; i < 9; ++i)
		g_axBoxes.push_back(Kelvo_Bounding_Box(f32(i % 3) * 2, f32(i % 3) * 2 + 1, 0, 1, f32(i / 3) * 2, f32(i / 3) * 2 + 1));
	Kelvo_AABB_Tree* pxTree = Kelvo_AABB_Tree_Creator::Create(u32(g_axBoxes.size()), FillBoxes);
	Tool_ChunkWriter xOut;
	Tool_AABBTreeWriter::Write(xOut, *pxTree);
	delete pxTree;
	// The object count and the running count at the tree (the writer's position, past its 8-byte header).
	Bytes xAABB = {0, u8(g_axBoxes.size()), 8};
	const Bytes xTree = Inside(xOut);
	xAABB.insert(xAABB.end(), xTree.begin(), xTree.end());
	Seed("Core_AABBTree", {xAABB});

	Tool_ChunkWriter xLoose;
	Tool_LBAABBTreeWriter::Write(xLoose, g_axBoxes);
	Seed("Core_LBAABBTree", {Inside(xLoose)});
}

// The AI's level chunks: a corridor of three waypoints with a jump link and cover (NAV1 of versions 10
// and 13) and templates of the four kinds (QRAT); attractors with links, a relative one and the tree
// (ATRT of versions 3 and 6).
void LevelAI()
{
	typedef Kelvo_Vector_3 V;
	const std::vector<Tool_NavWaypoint> axWaypoints = {{V(0, 0, 0), 1.5f, 1, 0, {{1, 0, 2.0f}}},
													   {V(2, 0, 0), 1.5f, 1, 0x0100, {{0, 0, 2.0f}, {2, 0x0011, 2.5f}}, {1, 0}},
													   {V(4, 0, 0), 1.5f, 1, 0, {{1, 0, 2.5f}}}};
	const std::vector<Tool_NavCoverpoint> axCover = {{V(2, 0, 1), 3, 1, 2}, {V(2, 0, -1), 4, 0, 1}};
	std::vector<Bytes> axSeeds;
	for (s32 iVersion : {10, 13})
	{
		Tool_ChunkWriter xFile;
		Tool_NavigationChunkWriter::Write(xFile, axWaypoints, axCover, iVersion, 0x7);
		axSeeds.push_back(xFile.Terminator().Data());
	}
	Tool_AnimTemplateEntry xEntry;
	xEntry.m_uFlags = 0xC0000000u;
	std::vector<Tool_AnimTemplate> axTemplates;
	for (u32 uType = 0; uType < 4; ++uType)
		axTemplates.push_back({uType, 0, 0, 10 + uType, "template", {xEntry, xEntry}});
	Tool_ChunkWriter xTemplates;
	Tool_AnimTemplateChunkWriter::Write(xTemplates, axTemplates);
	axSeeds.push_back(xTemplates.Terminator().Data());

	Tool_Attractor xLadder;
	xLadder.m_uType = 0xBDD14422u;
	xLadder.m_uID = 1;
	xLadder.m_axNodes[1] = V(0, -3, 0);
	xLadder.m_uNumLinks = 2;
	Tool_Attractor xLedge = xLadder;
	xLedge.m_uID = 2;
	xLedge.m_axNodes[0] = V(2, -3, 0);
	xLedge.m_uFirstLink = 1;
	xLedge.m_uNumLinks = 1;
	Tool_RelativeAttractor xRelative;
	xRelative.m_xAttractor.m_uID = 3;
	xRelative.m_uParentGuid = 5000;
	xRelative.m_axRelative[1] = V(0, -1, 0);
	for (s32 iVersion : {3, 6})
	{
		Tool_ChunkWriter xFile;
		const std::vector<Tool_RelativeAttractor> axRelative =
			iVersion >= 4 ? std::vector<Tool_RelativeAttractor>{xRelative} : std::vector<Tool_RelativeAttractor>{};
		Tool_AttractorChunkWriter::Write(xFile, {xLadder, xLedge}, iVersion, {2, 1}, axRelative);
		axSeeds.push_back(xFile.Terminator().Data());
	}
	Seed("Ai_LevelChunks", axSeeds);
}
} // namespace

int main(int iArgc, char** apszArgv)
{
	if (iArgc != 2)
	{
		std::fprintf(stderr, "usage: %s DIR\n", apszArgv[0]);
		return 64;
	}
	g_xRoot = apszArgv[1];
	ChunkFiles();
	SaveBlocks();
	TexturePalettes();
	InputScripts();
	CollisionMeshes();
	Trees();
	LevelAI();
	DisplayLists();
	Texels();
	ConsoleLines();
	DiscSources();
	return 0;
}
