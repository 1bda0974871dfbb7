// The world render on one core, in milliseconds and microseconds:
// - one in-game render pass over a world of 64 modules in an 8 x 8 grid (51,200 triangles in
//   display-list strips, 16 textures, each module linked to those within four cells, 8 dynamic
//   lights), seen by two split-screen cameras that each see about half the modules; the frame's
//   display copy included. Goal: 16.7 ms.
// - the module system's update for two cameras over 500 modules;
// - the photon search: 200 queries over 2,048 static and 128 dynamic photons;
// - the sorted render's tree of 300 items, of ascending and of equal keys, built and walked;
// - the 64-module level's load (its chunks and the 16 textures);
// - the same render pass with 150 shape instances of 100 to 400 triangles spread over the world
//   and lit by 24 static lights (as the level's lights make them) besides the dynamic ones, and
//   again with 6 rigid models (20 bones, 1,480 vertices) and 4 skins (5,000 vertices, four bone
//   weights each) queued in the sorted render and drawn with their bones.
// The level carries the game's data and is drawn in the game's look, which start-up installs: its
// textures palette indices (I8), each module's vertex colours its tag, the rigid models of export
// flags 6 with a tag a bone, the skins cut into four tagged elements with a colour byte a vertex.
// Every render pass reports the environment's pass (the world pass), the game look's screen passes
// and the display copy in milliseconds a frame; the pass with shapes and models also reports the
// entities (shapes and models), the hierarchies and skins within them and the translucent replays.
// The finished look's pass draws a level whose materials are filtered one in eight and whose strips
// are darkened one in sixteen, two of the rigid models at alpha 0.5 (one of them fading by its own
// flag) and one skin glowing, and reports the screen passes besides: the three copies, glow mask,
// halved copy, colourise, filtered environment, outline-pass replay, ink lines and glow composite.
// The level is written by the fixture writers into a disc of the run's own temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bench/Bench_GameLevel.h"
#include "Bench/Bench_RenderClock.h"
#include "Host/GX/Host_GXEfb.h"
#include "Host/OS/Host_Options.h"
#include "Host/OS/Host_Time.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Light/Kelvo_Lighting_System.h"
#include "Kelvo/Independent/Shapes/Kelvo_Shape_System.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_HierarchyRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_ShapeRenderer.h"
#include "Kelvo/Wii/Rendering/Kelvo_GX_SmoothSkinRenderer.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ModelRenderable.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_ShapeRenderable.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Light/Kelvo_Photon_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Material_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_SortedRender.h"
#include "Kelvo/Independent/Rendering/Kelvo_Texture_Management.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/SpecialFX/Vand_SpecialFX.h"
#include "Project/Vandrels/Game/Wii/SpecialFX/Vand_Platform_SpecialFX.h"
#include "Tools/Lib/Tool_EnvironmentMeshWriter.h"
#include "Tools/Lib/Tool_MaterialChunkWriter.h"
#include "Tools/Lib/Tool_ModuleLinkingChunkWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ModuleTreeChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"

namespace
{
constexpr u32 kuTextures = 16;
constexpr f32 kfCell = 10.0f;
constexpr u32 kuQuadsPerSide = 20; // 20 x 20 x 2 = 800 triangles a module, 51,200 in all
constexpr u32 kuShapeKinds = 7;		 // columns of 50 to 200 sides: 100 to 400 triangles
constexpr u32 kuShapeInstances = 150;
constexpr u32 kuStaticLights = 24;
constexpr u32 kuModelBones = 20;
constexpr u32 kuRigidModels = 6;		// 20 bones, 20 rings of 74 vertices: 1,480 vertices each
constexpr u32 kuSkinnedModels = 4;		// 5,000 vertices of four bone weights each
constexpr u32 kuRigidHash = 0x6D01, kuSkinHash = 0x6D02;

// The disc folder of the run.
struct BenchDisc
{
	BenchDisc()
		: m_xRoot((std::filesystem::temp_directory_path() / ("vandrels-bench-world-" + std::to_string(getpid()))).string())
	{
		std::filesystem::create_directories(m_xRoot + "/graphics");
		std::filesystem::create_directories(m_xRoot + "/envs");
		Host_GetOptions().m_szDisc = m_xRoot.c_str();
	}
	~BenchDisc() { std::filesystem::remove_all(m_xRoot); }
	std::string m_xRoot;
};

const BenchDisc& Disc()
{
	static const BenchDisc s_xDisc;
	return s_xDisc;
}

// A rolling height field, so that the depth test has work in every direction.
f32 Height(f32 x, f32 z) { return -0.6f * (std::sin(x * 0.35f) + std::cos(z * 0.3f)); }

// Module (i, j): a height field of rows of quads, each row one strip of 2 (n + 1) vertices.
Tool_EnvironmentMeshWriter::Mesh GridMesh(u32 i, u32 j, bool bLookData)
{
	Tool_EnvironmentMeshWriter::Mesh xMesh;
	const u32 n = kuQuadsPerSide;
	const f32 fStep = kfCell / f32(n);
	for (u32 r = 0; r <= n; ++r)
		for (u32 c = 0; c <= n; ++c)
		{
			const f32 x = f32(i) * kfCell + f32(c) * fStep, z = f32(j) * kfCell + f32(r) * fStep;
			const Kelvo_Vector_3 p(x, Height(x, z), z);
			Tool_EnvironmentMeshWriter::Vertex xVertex;
			xVertex.m_usPosition = u16(xMesh.m_axPositions.size());
			// The module's tag: green its number from 1, red the light; blue the light too in the older
			// level (kept so that its figures stay comparable), 4 in the finished look's, the code of a
			// surface that neither glows nor is masked.
			xVertex.m_aucColour[0] = 128, xVertex.m_aucColour[1] = u8(1 + i + 8 * j), xVertex.m_aucColour[2] = bLookData ? 4 : 128;
			xVertex.m_asTexCoord[0] = s16(c * 256), xVertex.m_asTexCoord[1] = s16(r * 256);
			xMesh.m_axPositions.push_back(p);
			xMesh.m_axVertices.push_back(xVertex);
			xMesh.m_xBox.Set(p);
		}
	// Upwards faces run anticlockwise seen from above: (x, z + 1) before (x, z) along each row.
	for (u32 r = 0; r < n; ++r)
	{
		Tool_EnvironmentMeshWriter::Strip xStrip;
		xStrip.m_uMaterial = (i + j + r) % kuTextures;
		xStrip.m_uFlags = bLookData && (i + r) % 16 == 0 ? 1 : 0; // darkened
		for (u32 c = 0; c <= n; ++c)
		{
			xStrip.m_ausVertices.push_back(u16((r + 1) * (n + 1) + c));
			xStrip.m_ausVertices.push_back(u16(r * (n + 1) + c));
		}
		xMesh.m_axStrips.push_back(xStrip);
	}
	return xMesh;
}

u32 ShapeHash(u32 uKind) { return Kelvo_GetHashID(("column" + std::to_string(uKind)).c_str()); }

// A column 2 m high of uSides sides around the origin, one strip of 2 (uSides + 1) vertices.
Tool_ShapeChunkWriter::Mesh Column(u32 uKind)
{
	const u32 uSides = 50 + 25 * uKind;
	Tool_ShapeChunkWriter::Mesh xMesh{ShapeHash(uKind), s32(uKind % kuTextures)};
	for (u32 s = 0; s <= uSides; ++s)
	{
		const f32 a = 6.2831853f * f32(s) / f32(uSides);
		const Kelvo_Vector_3 xNormal(std::cos(a), 0.0f, std::sin(a));
		for (const f32 y : {0.0f, -2.0f})
		{
			xMesh.m_ausStrip.push_back(u16(xMesh.m_axVertices.size()));
			xMesh.m_axVertices.push_back({Kelvo_Vector_3(0.5f * xNormal.x, y, 0.5f * xNormal.z), xNormal, f32(s) / f32(uSides), -y});
		}
	}
	return xMesh;
}

// A rigid model: bone b's strip a ring 0.3 across and 0.2 high around the bone's origin, tagged b + 1
// (flagged on the even bones).
Tool_ModelMeshWriter::Hierarchy RigidModel()
{
	Tool_ModelMeshWriter::Hierarchy xMesh{kuRigidHash, 2, 6, {}, {}};
	for (u32 b = 0; b < kuModelBones; ++b)
	{
		Tool_ModelMeshWriter::HierarchyStrip xStrip{s32(b % kuTextures), {}};
		for (u32 s = 0; s <= 36; ++s)
		{
			const f32 a = 6.2831853f * f32(s) / 36.0f;
			const Kelvo_Vector_3 xNormal(std::cos(a), 0.0f, std::sin(a));
			for (const f32 y : {0.0f, -0.2f})
			{
				xStrip.m_ausIndices.push_back(u16(xMesh.m_axVertices.size()));
				xMesh.m_axVertices.push_back({Kelvo_Vector_3(0.3f * xNormal.x, y, 0.3f * xNormal.z), xNormal,
											  (b % 2 ? 0x00000000u : 0x0000FF00u) | (b + 1), f32(s) / 36.0f, -y});
			}
		}
		xMesh.m_axStrips.push_back(xStrip);
	}
	return xMesh;
}

// A skinned model: a ribbon 2 m high of 2,500 rows, each row on four of the bones, in four elements of
// 625 rows tagged 0x40 to 0x43, the first two flagged by their colour byte.
Tool_ModelMeshWriter::Skin SkinnedModel()
{
	Tool_ModelMeshWriter::Skin xSkin{kuSkinHash, 2, 0, 1, {}, {{1250, 0x40}, {2500, 0x41}, {3750, 0x42}, {5000, 0x43}}, {}, {}};
	for (u32 r = 0; r < 2500; ++r)
	{
		const f32 y = -2.0f * f32(r) / 2500.0f;
		std::vector<std::pair<u8, u8>> axBones;
		for (u32 k = 0; k < 4; ++k)
			axBones.push_back({u8((r / 125 + k) % kuModelBones), u8(k == 3 ? 63 : 64)});
		for (const f32 x : {-0.3f, 0.3f})
		{
			xSkin.m_ausStrip.push_back(u16(xSkin.m_axVertices.size()));
			xSkin.m_axVertices.push_back({Kelvo_Vector_3(x, y, 0.0f), Kelvo_Vector_3(0.0f, 0.0f, -1.0f), x, -y, axBones});
			xSkin.m_aucColours.push_back(r < 1250 ? 1 : 0);
		}
	}
	return xSkin;
}

// The shapes of the columns, the models' meshes and the level's static lights.
void WriteShapesAndLights(Tool_ChunkWriter& rxFile)
{
	Tool_ModelMeshWriter::WriteHierarchy(rxFile, "rigid", RigidModel());
	Tool_ModelMeshWriter::WriteSkin(rxFile, "skinned", SkinnedModel());
	const Kelvo_Bounding_Box xBox(-0.5f, 0.5f, -2.0f, 0.0f, -0.5f, 0.5f);
	for (u32 k = 0; k < kuShapeKinds; ++k)
	{
		Tool_ShapeChunkWriter::WriteShape(rxFile, Tool_ShapeChunkWriter::Shape{ShapeHash(k), Tool_ModuleListChunkWriter::BoxMesh(xBox)});
		Tool_ShapeChunkWriter::WriteMesh(rxFile, "column", Column(k));
	}
	Tool_LightingChunkWriter::Lights xLights;
	for (u32 i = 0; i < kuStaticLights; ++i)
	{
		Tool_LightingChunkWriter::Light xLight;
		xLight.m_xPosition = Kelvo_Vector_3(f32((i * 29) % 80), -3.0f, f32((i * 47) % 80));
		xLight.m_afColour[i % 3] = 0.4f;
		xLight.m_fRange = 12.0f;
		xLights.m_axLights.push_back(xLight);
	}
	Tool_LightingChunkWriter::WriteLights(rxFile, xLights);
}

Kelvo_Bounding_Box CellBox(u32 i, u32 j)
{
	return Kelvo_Bounding_Box(f32(i) * kfCell, f32(i + 1) * kfCell, -6.0f, 2.0f, f32(j) * kfCell, f32(j + 1) * kfCell);
}

// A grid of uSide x uSide modules, each linked to those within iReach cells; with meshes when asked.
std::vector<u8> GridLevel(u32 uSide, int iReach, bool bMeshes, bool bLookData = false)
{
	Tool_ChunkWriter xFile;
	std::vector<std::string> axNames;
	std::vector<Tool_MaterialChunkWriter::Material> axMaterials(kuTextures);
	for (u32 t = 0; t < kuTextures; ++t)
	{
		axNames.push_back("bench" + std::to_string(t) + ".tga");
		axMaterials[t].m_aiTexture[0] = s32(t);
		axMaterials[t].m_uProjectFlags = bLookData && t % 8 == 0 ? 0x100 : 0; // filtered
	}
	std::vector<Tool_ModuleListChunkWriter::Module> axModules;
	std::vector<Tool_ModuleTreeChunkWriter::Leaf> axLeaves;
	std::vector<std::vector<u32>> aauLinks;
	Tool_EnvironmentMeshWriter::Environment xMeshes;
	for (u32 j = 0; j < uSide; ++j)
		for (u32 i = 0; i < uSide; ++i)
		{
			Tool_ModuleListChunkWriter::Module xModule;
			xModule.m_xCollision = Tool_ModuleListChunkWriter::BoxMesh(CellBox(i, j));
			axLeaves.push_back({CellBox(i, j), u32(axModules.size())});
			axModules.push_back(xModule);
			aauLinks.emplace_back();
			for (int dj = -iReach; dj <= iReach; ++dj)
				for (int di = -iReach; di <= iReach; ++di)
				{
					const int ii = int(i) + di, jj = int(j) + dj;
					if ((di || dj) && ii >= 0 && jj >= 0 && ii < int(uSide) && jj < int(uSide))
						aauLinks.back().push_back(u32(jj) * uSide + u32(ii));
				}
			if (bMeshes)
				xMeshes.m_axMeshes.push_back(GridMesh(i, j, bLookData));
		}
	Tool_TextureNamesChunkWriter::Write(xFile, axNames);
	Tool_MaterialChunkWriter::Write(xFile, 5, axMaterials);
	Tool_ModuleListChunkWriter::Write(xFile, "bench", axModules);
	Tool_ModuleTreeChunkWriter::Write(xFile, axLeaves);
	Tool_ModuleLinkingChunkWriter::Write(xFile, aauLinks);
	xMeshes.m_axNormals.push_back(Kelvo_Vector_3(0.0f, -1.0f, 0.0f));
	if (bMeshes)
	{
		Tool_EnvironmentMeshWriter::Write(
			xFile, "bench", 1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals,
			xMeshes);
		WriteShapesAndLights(xFile);
	}
	return xFile.EndID().Data();
}

void WriteDisc()
{
	const std::string& rxDisc = Disc().m_xRoot;
	// Palette indices: a checker of index 8 and index 16 + 5t.
	for (u32 t = 0; t < kuTextures; ++t)
	{
		Tool_TPLImage xImage = Tool_RepeatingImage(64, [](u32, u32) { return 0u; });
		std::vector<u32> auIndices(64 * 64);
		for (u32 y = 0; y < 64; ++y)
			for (u32 x = 0; x < 64; ++x)
				auIndices[y * 64 + x] = 0xFF000000u | 0x010101u * (((x ^ y) & 8) ? 8 : 16 + 5 * t);
		xImage.m_uFormat = TOOL_TPL_I8;
		xImage.m_xTexels = Tool_TileTexels(TOOL_TPL_I8, auIndices, 64, 64);
		Tool_WriteFile(rxDisc + "/graphics/bench" + std::to_string(t) + ".tpl", Tool_WriteTPL({xImage}));
	}
	Tool_WriteFile(rxDisc + "/graphics/gradientgb.tpl", Tool_WriteGradientGBTPL());
	Tool_WriteFile(rxDisc + "/envs/grid64.wii", GridLevel(8, 4, true));
	Tool_WriteFile(rxDisc + "/envs/grid64look.wii", GridLevel(8, 4, true, true));
	Tool_WriteFile(rxDisc + "/envs/grid500.wii", GridLevel(23, 2, false));
}

// The disc, then the engine and the game brought up over it.
void StartUp()
{
	static bool s_bStarted = false;
	if (s_bStarted)
		return;
	s_bStarted = true;
	WriteDisc();
	Bench_GameLevel::StartUp();
}

void LoadLevel(const char* szName)
{
	Kelvo_Environment_System::Reset();
	Kelvo_Module_System::Reset();
	Kelvo_Shape_System::Reset();
	Kelvo_GX_ShapeRenderer::Reset();
	Kelvo_GX_HierarchyRenderer::Reset();
	Kelvo_GX_SmoothSkinRenderer::Reset();
	Kelvo_Lighting_System::Reset();
	Kelvo_Material_System::Reset();
	Kelvo_Texture_Management::Reset();
	Kelvo_Texture_Management::LoadKelvoFileUsingResetGroup(szName, 3);
	Kelvo_Texture_Management::LoadTextures();
}

// A player placing its split-screen camera in a corner module of the grid, above the ground.
class BenchPlayer : public Vand_ClientEntity_Player
{
public:
	BenchPlayer(u32 uCamera, const Kelvo_Vector_3& xEye, f32 fHeading)
		: Kelvo_ClientEntity_PhysicalObject(2000 + uCamera), Vand_ClientEntity_Actor(2000 + uCamera), Vand_ClientEntity_Player(2000 + uCamera, VAND_CHARACTER_TYPE_TOVIK), m_uCamera(uCamera), m_xEye(xEye),
		  m_fHeading(fHeading)
	{
		m_uOwnerGUID = 1000 + uCamera;
	}
	void UpdateCamera() override
	{
		Kelvo_Camera::SetCameraIndex(m_uCamera);
		Kelvo_Camera::s_axCameraStorage[m_uCamera].m_bIsActive = true;
		Kelvo_Camera::SetToDefaults();
		Kelvo_Camera::SetViewingArea(0.5f, 1.0f, 0.5f * f32(m_uCamera), 0.0f);
		Kelvo_Camera::SetHorizontalFieldOfView(1.2f, 0.5f);
		Kelvo_Camera::SetPosition(m_xEye);
		Kelvo_Camera::SetOrientation(Kelvo_Euler_3(-0.35f, m_fHeading, 0.0f));
	}
	u32 m_uCamera;
	Kelvo_Vector_3 m_xEye;
	f32 m_fHeading;
};

// The thread's processor time of each pass of the render, by the game core's steps (the shared
// step clock) and by wrapping the game's model draws.
struct PassTimes
{
	typedef Bench_ThreadClock Clock;
	static inline double s_dHierarchies = 0, s_dSkins = 0;
	static inline Kelvo_Hierarchy_System::RenderFunction s_pfnHierarchy = nullptr, s_pfnSkin = nullptr;
	static void Hierarchy(Kelvo_Animation* px, u32 uCams, u32 uFlags, const Kelvo_Vector_3& xCentre, f32 fRadius)
	{
		const Clock::time_point xStart = Clock::now();
		s_pfnHierarchy(px, uCams, uFlags, xCentre, fRadius);
		s_dHierarchies += Clock::MsSince(xStart);
	}
	static void Skin(Kelvo_Animation* px, u32 uCams, u32 uFlags, const Kelvo_Vector_3& xCentre, f32 fRadius)
	{
		const Clock::time_point xStart = Clock::now();
		s_pfnSkin(px, uCams, uFlags, xCentre, fRadius);
		s_dSkins += Clock::MsSince(xStart);
	}
	static void Start()
	{
		s_dHierarchies = s_dSkins = 0;
		Bench_ScreenPassClock::Start();
		s_pfnHierarchy = Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction;
		s_pfnSkin = Kelvo_Hierarchy_System::s_pfnSkinRenderFunction;
		Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = s_pfnHierarchy ? Hierarchy : nullptr;
		Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = s_pfnSkin ? Skin : nullptr;
		Bench_StepClock::Start();
	}
	static void Stop(benchmark::State& rxState)
	{
		Bench_StepClock::Stop();
		Bench_ScreenPassClock::Stop();
		Kelvo_Hierarchy_System::s_pfnHierarchyRenderFunction = s_pfnHierarchy;
		Kelvo_Hierarchy_System::s_pfnSkinRenderFunction = s_pfnSkin;
		const double n = double(rxState.iterations());
		const double dEntities = Bench_StepClock::Ms("Vand_SortedRender::RenderEntities");
		rxState.counters["ms_environment"] = Bench_StepClock::Ms("Kelvo_Module_System::Render") / n;
		rxState.counters["ms_entities"] = dEntities / n;
		rxState.counters["ms_hierarchies"] = s_dHierarchies / n;
		rxState.counters["ms_skins"] = s_dSkins / n;
		rxState.counters["ms_shapes_and_rest"] = (dEntities - s_dHierarchies - s_dSkins) / n;
		const double dEarly = Bench_StepClock::Ms("Vand_SortedRender::RenderTranslucentEntitiesEarly");
		const double dLate = Bench_StepClock::Ms("Vand_SortedRender::RenderTranslucentEntitiesLate");
		rxState.counters["ms_translucent"] = (dEarly + dLate) / n;
		rxState.counters["ms_translucent_early"] = dEarly / n;
		rxState.counters["ms_translucent_late"] = dLate / n;
		rxState.counters["ms_display_copy"] = Bench_StepClock::Ms("Kelvo_Render::EndFrame") / n;
		rxState.counters["ms_outline_pass"] = Bench_StepClock::Ms("Vand_SpecialFX::RenderLines") / n;
		for (const auto& [xPass, dMs] : Bench_ScreenPassClock::Totals())
		{
			std::string xName = "ms_look_" + xPass;
			std::replace(xName.begin(), xName.end(), ' ', '_');
			rxState.counters[xName] = dMs / n;
		}
	}
};

// The render pass with its display copy, with the argument's number of dynamic lights (8, and 0 for
// the lights' share); the counters of the last frame give the modules drawn. With bShapes, the 150
// columns stand on the ground.
void RenderPass(benchmark::State& rxState, bool bShapes, bool bModels = false, bool bLookData = false)
{
	StartUp();
	LoadLevel(bLookData ? "envs\\grid64look.wii" : "envs\\grid64.wii");
	// The models: their skins (bones at rest at the origin, unturned) and their bones posed up a line.
	Kelvo_Hierarchy_Skin axSkins[2];
	for (Kelvo_Hierarchy_Skin& rxSkin : axSkins)
	{
		rxSkin.NumberOfBones = kuModelBones;
		rxSkin.BoneRestPosition = new Kelvo_Vector_3[kuModelBones];
		rxSkin.BoneRestOrientation = new Kelvo_Matrix_3x3[kuModelBones];
		for (u32 b = 0; b < kuModelBones; ++b)
		{
			rxSkin.BoneRestPosition[b] = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
			rxSkin.BoneRestOrientation[b].Identity();
		}
		rxSkin.m_xBB = Kelvo_Bounding_Box(-0.5f, 0.5f, -2.0f, 0.0f, -0.5f, 0.5f);
	}
	axSkins[0].m_uNameHashID = kuRigidHash;
	axSkins[1].m_uNameHashID = kuSkinHash;
	axSkins[1].NumberOfVertices = 5000;
	std::vector<std::unique_ptr<Tool_ModelRenderable>> apxModels;
	for (u32 i = 0; bModels && i < kuRigidModels + kuSkinnedModels; ++i)
	{
		const f32 x = 4.0f + 3.0f * f32(i % 5), z = 6.0f + 3.0f * f32(i / 5);
		const Kelvo_Vector_3 xPos(x, Height(x, z), z);
		apxModels.push_back(std::make_unique<Tool_ModelRenderable>(6000 + i, axSkins[i < kuRigidModels ? 0 : 1], xPos));
		for (u32 b = 0; b < kuModelBones; ++b)
		{
			Kelvo_Matrix_3x3 xOri;
			xOri.Identity();
			apxModels.back()->m_axBones.push_back({xPos + Kelvo_Vector_3(0.0f, -0.1f * f32(b), 0.0f), xOri});
		}
	}
	if (bLookData)
	{
		for (u32 i = 0; i < 2; ++i)
			apxModels[i]->m_xAnimation.m_xRGBA.m_fA = 0.5f;
		Vand_SpecialFX::SetAnimationProjectFlag(&apxModels[1]->m_xAnimation, Vand_SpecialFX::kuFlagFade, true);
		Vand_SpecialFX::SetAnimationProjectFlag(&apxModels[kuRigidModels]->m_xAnimation, Vand_SpecialFX::kuFlagGlow, true);
	}
	std::vector<std::unique_ptr<Tool_ShapeRenderable>> apxShown;
	for (u32 i = 0; bShapes && i < kuShapeInstances; ++i)
	{
		const f32 x = 1.0f + f32((i * 37) % 78), z = 1.0f + f32((i * 61) % 78);
		apxShown.push_back(std::make_unique<Tool_ShapeRenderable>(5000 + i, ShapeHash(i % kuShapeKinds), Kelvo_Vector_3(x, Height(x, z), z)));
	}
	if (!bShapes)
		Kelvo_Photon_System::SetStaticPhotons(nullptr, 0);
	Vand_Settings::s_uNumberOfLocalPlayers = 2;
	BenchPlayer xLeft(0, Kelvo_Vector_3(3.0f, -4.5f, 3.0f), 0.75f), xRight(1, Kelvo_Vector_3(77.0f, -4.5f, 77.0f), 3.9f);
	std::vector<Kelvo_Photon*> apxLights;
	for (u32 i = 0; i < u32(rxState.range(0)); ++i)
	{
		Kelvo_Photon* px = Kelvo_Photon_System::CreatePhoton();
		px->m_xPosition = Kelvo_Vector_3(10.0f * f32(i) + 5.0f, -3.0f, 10.0f * f32((i * 3) % 8) + 5.0f);
		px->m_fRange = 8.0f;
		px->m_fR = 0.2f * f32(i % 2), px->m_fG = 0.15f, px->m_fB = 0.2f * f32((i + 1) % 2);
		apxLights.push_back(px);
	}
	if (bModels)
		PassTimes::Start();
	else
		Bench_StepClock::Start();
	for (auto _ : rxState)
	{
		Vand_Game_Core::Render();
		Bench_StepClock::EndOfFrame();
		Kelvo_Timers::HandlePrimaryTimer();
		Host_TimeEndOfFrame();
	}
	if (bModels)
		PassTimes::Stop(rxState);
	else
	{
		// The world pass alone (the counterpart of the reference's draw), the game look's screen
		// passes and the display copy.
		Bench_StepClock::Stop();
		const double n = double(rxState.iterations());
		rxState.counters["ms_environment"] = Bench_StepClock::Ms("Kelvo_Module_System::Render") / n;
		rxState.counters["ms_outline_pass"] = Bench_StepClock::Ms("Vand_SpecialFX::RenderLines") / n;
		rxState.counters["ms_display_copy"] = Bench_StepClock::Ms("Kelvo_Render::EndFrame") / n;
	}
	u32 auDrawn[2] = {0, 0};
	for (s32 m = 0; m < Kelvo_Module_System::s_xHandler.NumberOfModules; ++m)
		for (u32 c = 0; c < 2; ++c)
			auDrawn[c] += (Kelvo_Module_System::s_xHandler.RenderList[m] >> c) & 1;
	rxState.counters["modules_cam0"] = auDrawn[0];
	rxState.counters["modules_cam1"] = auDrawn[1];
	rxState.counters["triangles"] = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_ENV];
	rxState.counters["shape_triangles"] = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SHAPES];
	rxState.counters["model_triangles"] = Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_HIER] +
										  Kelvo_Render::s_aiNumberOfTrianglesRendered[Kelvo_Render::TRIANGLES_SKIN];
	// The label is a hash of the colours and depths of one more frame, drawn without the display copy's
	// clear: the same for every optimisation.
	Kelvo_Render::s_bEnableScreenClear = false;
	Vand_Game_Core::Render();
	Kelvo_Render::s_bEnableScreenClear = true;
	u64 uHash = 1469598103934665603ull;
	for (const u32* pu : {&g_xHostGXEfb.m_aauColour[0][0], &g_xHostGXEfb.m_aauZ[0][0]})
		for (u32 i = 0; i < u32(HOST_GX_EFB_WIDTH * HOST_GX_EFB_HEIGHT); ++i)
			uHash = (uHash ^ pu[i]) * 1099511628211ull;
	char acLabel[32];
	std::snprintf(acLabel, sizeof(acLabel), "frame %016llX", static_cast<unsigned long long>(uHash));
	rxState.SetLabel(acLabel);
	for (Kelvo_Photon* px : apxLights)
		Kelvo_Photon_System::DestroyPhoton(px);
}

void BM_World_RenderPass(benchmark::State& rxState) { RenderPass(rxState, false); }
BENCHMARK(BM_World_RenderPass)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_World_RenderPassWithShapes(benchmark::State& rxState) { RenderPass(rxState, true); }
BENCHMARK(BM_World_RenderPassWithShapes)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_World_RenderPassWithShapesAndModels(benchmark::State& rxState) { RenderPass(rxState, true, true); }
BENCHMARK(BM_World_RenderPassWithShapesAndModels)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_World_RenderPassFinishedLook(benchmark::State& rxState) { RenderPass(rxState, true, true, true); }
BENCHMARK(BM_World_RenderPassFinishedLook)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_World_ModuleUpdate(benchmark::State& rxState)
{
	StartUp();
	LoadLevel("envs\\grid500.wii");
	for (auto _ : rxState)
		for (u32 c = 0; c < 2; ++c)
		{
			Kelvo_Camera::SetCameraIndex(c);
			Kelvo_Camera::SetToDefaults();
			Kelvo_Camera::SetPosition(Kelvo_Vector_3(5.0f + 100.0f * f32(c), -2.0f, 5.0f + 100.0f * f32(c)));
			Kelvo_Camera::SetOrientation(Kelvo_Euler_3(0.0f, 0.7f + 3.14f * f32(c), 0.0f));
			Kelvo_Module_System::Update(nullptr, nullptr);
		}
	rxState.counters["modules"] = Kelvo_Module_System::s_xHandler.NumberOfModules;
}
BENCHMARK(BM_World_ModuleUpdate)->Unit(benchmark::kMicrosecond);

void BM_World_PhotonSearch(benchmark::State& rxState)
{
	StartUp();
	Kelvo_Photon* pxStatic = new Kelvo_Photon[2048];
	for (u32 i = 0; i < 2048; ++i)
	{
		pxStatic[i].m_xPosition = Kelvo_Vector_3(f32(i % 64) * 4.0f, -2.0f, f32(i / 64) * 4.0f);
		pxStatic[i].m_fRange = 6.0f;
		pxStatic[i].m_fR = pxStatic[i].m_fG = pxStatic[i].m_fB = 0.5f;
		pxStatic[i].m_uFlags = i % 17 == 0 ? Kelvo_Photon::kuIsShadowVolume : 0u;
		pxStatic[i].m_iHandle = -1;
	}
	Kelvo_Photon_System::SetStaticPhotons(pxStatic, 2048);
	std::vector<Kelvo_Photon*> apxDynamic;
	for (u32 i = 0; i < 128; ++i)
	{
		Kelvo_Photon* px = Kelvo_Photon_System::CreatePhoton();
		px->m_xPosition = Kelvo_Vector_3(f32(i % 16) * 16.0f, -1.0f, f32(i / 16) * 32.0f);
		px->m_fRange = 10.0f;
		px->m_fR = px->m_fG = px->m_fB = 1.0f;
		apxDynamic.push_back(px);
	}
	for (auto _ : rxState)
		for (u32 q = 0; q < 200; ++q)
		{
			const Kelvo_Vector_3 xCentre(f32((q * 37) % 256), -1.0f, f32((q * 53) % 128));
			Kelvo_Bounding_Box xBox(xCentre.x - 1, xCentre.x + 1, -3, 1, xCentre.z - 1, xCentre.z + 1);
			Kelvo_Photon_System::MakePhotonListForBoundingBox(xBox, xCentre, true, true, 3, true);
			benchmark::DoNotOptimize(Kelvo_Photon_System::NumberOfLocalPhotons);
		}
	for (Kelvo_Photon* px : apxDynamic)
		Kelvo_Photon_System::DestroyPhoton(px);
	Kelvo_Photon_System::SetStaticPhotons(nullptr, 0);
}
BENCHMARK(BM_World_PhotonSearch)->Unit(benchmark::kMicrosecond);

// 300 models queued, their keys then set ascending (argument 0) or all equal (1); End builds the tree
// and walks it (the models draw nothing here).
void BM_World_SortedTree(benchmark::State& rxState)
{
	StartUp();
	std::vector<std::unique_ptr<Kelvo_Animation>> apxModels;
	for (u32 i = 0; i < 300; ++i)
		apxModels.push_back(std::make_unique<Kelvo_Animation>(0u));
	const bool bEqual = rxState.range(0) != 0;
	for (auto _ : rxState)
	{
		Kelvo_SortedRender::Start();
		for (u32 i = 0; i < 300; ++i)
			Kelvo_SortedRender::AddAnimation(apxModels[i].get(), Kelvo_Vector_3(0, 0, 0), Kelvo_Matrix_3x3(), 1, 0,
											 Kelvo_Vector_3(0, 0, 0), 1.0f);
		for (int i = 0; i < Kelvo_SortedRender::GetQueueSize(); ++i)
			Kelvo_SortedRender::GetQueued(i)->m_uSortKey = bEqual ? 5u : u32(i);
		Kelvo_SortedRender::End();
	}
}
BENCHMARK(BM_World_SortedTree)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_World_LevelLoad(benchmark::State& rxState)
{
	StartUp();
	for (auto _ : rxState)
		LoadLevel("envs\\grid64.wii");
}
BENCHMARK(BM_World_LevelLoad)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
