#include "Tools/Lib/Tool_CameraLevel.h"

#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_EnvironmentMeshWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_TPLWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_CameraLevel L;

const f32 kfTop = -L::kfWallHeight;

// An upright wall from (xA, zA) to (xB, zB) standing on the floor, its front along (zB - zA, 0, xA - xB).
L::Quad Wall(f32 xA, f32 zA, f32 xB, f32 zB)
{
	return {{V(xA, 0.0f, zA), V(xB, 0.0f, zB), V(xB, kfTop, zB), V(xA, kfTop, zA)}, L::ksWall};
}
} // namespace

std::vector<Tool_CameraLevel::Quad> Tool_CameraLevel::Quads()
{
	return {
		// The floors of rooms A and B, facing up.
		{{V(-8, 0, 0), V(8, 0, 0), V(8, 0, 16), V(-8, 0, 16)}, ksGround},
		{{V(-8, 0, 16), V(8, 0, 16), V(8, 0, 32), V(-8, 0, 32)}, ksGround},
		// The outer walls, facing in.
		Wall(-8, 0, -8, 32),
		Wall(8, 32, 8, 0),
		Wall(8, 0, -8, 0),
		Wall(-8, 32, 8, 32),
		// The ramp in room B, from the floor at z = 20 up 2 m at z = 28, facing up.
		{{V(2, 0, 20), V(7, 0, 20), V(7, -2, 28), V(2, -2, 28)}, ksGround},
	};
}

std::vector<Tool_CameraLevel::Box> Tool_CameraLevel::Boxes()
{
	return {
		// The wall between the rooms, either side of the doorway (x from -1.5 to 1.5).
		{V(-8, kfTop, 15.8f), V(-1.5f, 0, 16.2f), ksWall},
		{V(1.5f, kfTop, 15.8f), V(8, 0, 16.2f), ksWall},
		// The free-standing wall in room A, 3 m high.
		{V(-5, -3, 9.8f), V(-1, 0, 10.2f), ksWall},
		// The platform the ramp leads onto.
		{V(2, -2, 28), V(7, 0, 32), ksGround},
	};
}

void Tool_CameraLevel::Write(Tool_PhysicsEnvironmentWriter& rxWorld)
{
	rxWorld.m_axMaterials.resize(2);
	for (const Quad& rxQuad : Quads())
	{
		const V* c = rxQuad.m_axCorners;
		rxWorld.AddQuad(c[0], c[1], c[2], c[3], 0, rxQuad.m_sMaterial);
	}
	for (const Box& rxBox : Boxes())
		rxWorld.AddStep(rxBox.m_xMin.x, rxBox.m_xMax.x, rxBox.m_xMin.z, rxBox.m_xMax.z, rxBox.m_xMin.y, rxBox.m_xMax.y,
						rxBox.m_sMaterial);
}

void Tool_CameraLevel::Write(Tool_PhysicsEnvironmentWriter& rxWorld, Tool_VisibleWorldWriter& rxVisible)
{
	Write(rxWorld);
	for (const Quad& rxQuad : Quads())
	{
		const V* c = rxQuad.m_axCorners;
		rxVisible.AddQuad(c[0], c[1], c[2], c[3], u32(rxQuad.m_sMaterial));
	}
	for (const Box& rxBox : Boxes())
		rxVisible.AddBox(rxBox.m_xMin, rxBox.m_xMax, u32(rxBox.m_sMaterial));
	Tool_VisibleWorldWriter::Room xRoomA, xRoomB;
	xRoomA.m_xName = "roomA";
	xRoomA.m_xBox = Kelvo_Bounding_Box(-8, 8, -5, 1, 0, 16);
	xRoomA.m_auLinks = {1};
	xRoomB.m_xName = "roomB";
	xRoomB.m_xBox = Kelvo_Bounding_Box(-8, 8, -5, 1, 16, 32);
	xRoomB.m_auLinks = {0};
	rxVisible.m_axRooms = {xRoomA, xRoomB};
}

void Tool_CameraLevel::WriteTextured(Tool_ChunkWriter& rxFile)
{
	Tool_PhysicsEnvironmentWriter xWorld;
	Tool_VisibleWorldWriter xVisible;
	Write(xWorld, xVisible);
	xWorld.m_axMaterials[ksGround].m_aiTexture[0] = 0;
	xWorld.m_axMaterials[ksWall].m_aiTexture[0] = 1;
	Tool_TextureNamesChunkWriter::Write(rxFile, {"ground.tga", "wall.tga"});
	xWorld.WriteMaterials(rxFile);
	xWorld.Write(rxFile);
	xVisible.Write(rxFile, "world", 1, Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals);
}

std::vector<std::pair<std::string, std::vector<u8>>> Tool_CameraLevel::Textures()
{
	const auto Checker = [](u32 uA, u32 uB, u32 uSquare) {
		return Tool_WriteTPL({Tool_RepeatingImage(32, [&](u32 x, u32 y) { return ((x / uSquare + y / uSquare) & 1) ? uB : uA; })});
	};
	return {{"graphics/ground.tpl", Checker(0xFF6A9A50, 0xFF557F40, 8)}, {"graphics/wall.tpl", Checker(0xFFC8A878, 0xFFAA8A60, 16)}};
}
