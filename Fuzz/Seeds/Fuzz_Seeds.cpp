// Writes the fuzz targets' seed corpora with the fixture writers: a few well-formed inputs for each
// target, in DIR/<target>/seed_N, where the fuzz build's corpus step puts them (Fuzz_Seeds DIR).
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_StaticSaveBlock.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree.h"
#include "Kelvo/Independent/Core/Kelvo_AABB_Tree_Creator.h"
#include "Kelvo/Independent/LoadAndSave/Kelvo_LoadAndSave.h"
#include "Tools/Lib/Tool_AABBTreeWriter.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_CollisionMeshWriter.h"
#include "Tools/Lib/Tool_FogChunkWriter.h"
#include "Tools/Lib/Tool_FontFileWriter.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"
#include "Tools/Lib/Tool_HierarchySamples.h"
#include "Tools/Lib/Tool_KelvoCmpWriter.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"
#include "Tools/Lib/Tool_LBAABBTreeWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextChunkWriter.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

namespace
{
typedef std::vector<u8> Bytes;

std::string g_xRoot;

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

// Shapes with every part, their data and meshes, lights, and global-illumination samples in version 3.
Bytes ShapesAndLight()
{
	const Kelvo_Bounding_Box xBox(-1, 1, -2, 0, -1, 1);
	Tool_ChunkWriter xFile;
	Tool_ShapeChunkWriter::Shape xShape{0x5A9E, Tool_ModuleListChunkWriter::BoxMesh(xBox), true, 0xF4A6,
										Tool_ModuleListChunkWriter::BoxMesh(xBox)};
	Tool_ShapeChunkWriter::WriteShape(xFile, xShape);
	Tool_ShapeChunkWriter::WriteShapeData(xFile, 0x5A9E, 1, &xBox);
	Tool_ShapeChunkWriter::WriteMesh(xFile, "shape", Tool_ShapeChunkWriter::BoxMesh(0x5A9E, 0, xBox));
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
								  ShapesAndLight()};
	for (Bytes& rxHierarchy : Tool_HierarchySamples::SeedFiles())
		axSeeds.push_back(std::move(rxHierarchy));
	Seed("ChunkSystem_LoadKelvoFile", axSeeds);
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
	return 0;
}
