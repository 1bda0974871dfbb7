#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <string>
#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

namespace
{
typedef Tool_PhysicsEnvironmentWriter World;

// A sector holds at most this many faces, and its vertex indices stop below the "no fourth vertex"
// mark.
constexpr size_t MAX_FACES = 32768;

Tool_MaterialChunkWriter::Material ReadMaterial(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xSource = rxSource.Object();
	Tool_MaterialChunkWriter::Material x;
	const struct
	{
		const char* m_szName;
		s32* m_piLayers;
	} axLayers[] = {{"textures", x.m_aiTexture}, {"normal maps", x.m_aiNormalMap}, {"specular maps", x.m_aiSpecularMap}};
	for (const auto& rxLayers : axLayers)
	{
		const std::vector<Tool_DiscValue> axValues = xSource.Array(rxLayers.m_szName, 0, 2);
		for (size_t i = 0; i < axValues.size(); ++i)
			rxLayers.m_piLayers[i] = axValues[i].S32();
	}
	x.m_uFlags = xSource.U32("flags", 0);
	x.m_uProjectFlags = xSource.U32("project flags", 0);
	x.m_uAnimHash = xSource.U32("animation hash", 0);
	xSource.Finish();
	return x;
}

s16 ReadMaterialIndex(Tool_DiscObject& rxFace, const World& rxWorld)
{
	const Tool_DiscValue xIndex = rxFace.Field("material");
	return static_cast<s16>(xIndex.Integer(0, s64(rxWorld.m_axMaterials.size()) - 1));
}

// A surface's optional outline tag, 1 to iLast (a box's five faces take five tags); -1 without one.
s32 ReadTag(Tool_DiscObject& rxFace, s64 iLast)
{
	return rxFace.Has("tag") ? s32(rxFace.Field("tag").Integer(1, iLast)) : -1;
}

// Room for one more face of uCorners new corners in the world's one sector.
void CheckRoom(const Tool_DiscValue& rxFace, World& rxWorld, size_t uFaces, size_t uCorners)
{
	const size_t uHeldFaces = rxWorld.m_axSectors.empty() ? 0 : rxWorld.m_axSectors.back().m_axFaces.size();
	const size_t uHeldCorners = rxWorld.m_axSectors.empty() ? 0 : rxWorld.m_axSectors.back().m_axVertices.size();
	if (uHeldFaces + uFaces > MAX_FACES)
		rxFace.Fail("the static world holds at most " + std::to_string(MAX_FACES) + " faces");
	if (uHeldCorners + uCorners >= World::kusNoFourthVertex)
		rxFace.Fail("the static world holds at most " + std::to_string(World::kusNoFourthVertex - 1) + " corners");
}

// A quad of four corners, its front the side (c1 - c0) x (c2 - c0) points to.
void ReadQuad(const Tool_DiscValue& rxSource, World& rxWorld, Tool_VisibleWorldWriter& rxVisible)
{
	Tool_DiscObject xQuad = rxSource.Object();
	CheckRoom(rxSource, rxWorld, 1, 4);
	const std::vector<Tool_DiscValue> axCorners = xQuad.Array("corners", 4, 4);
	const s16 sMaterial = ReadMaterialIndex(xQuad, rxWorld);
	const u16 usFlags = xQuad.U16("flags", 0);
	const s32 iTag = ReadTag(xQuad, 255);
	xQuad.Finish();
	rxWorld.AddQuad(axCorners[0].Vector3(), axCorners[1].Vector3(), axCorners[2].Vector3(), axCorners[3].Vector3(),
					usFlags, sMaterial);
	rxVisible.AddQuad(axCorners[0].Vector3(), axCorners[1].Vector3(), axCorners[2].Vector3(), axCorners[3].Vector3(),
					  u32(sMaterial), iTag);
}

// A block standing on the greater y (+Y is down): its top at min y and four sides facing out.
void ReadBox(const Tool_DiscValue& rxSource, World& rxWorld, Tool_VisibleWorldWriter& rxVisible)
{
	Tool_DiscObject xBox = rxSource.Object();
	CheckRoom(rxSource, rxWorld, 5, 8);
	const Kelvo_Vector_3 vMin = xBox.Vector3("min"), vMax = xBox.Vector3("max");
	if (!(vMin.x < vMax.x && vMin.y < vMax.y && vMin.z < vMax.z))
		xBox.Field("max").Fail("each of x, y and z must be greater than in \"min\"");
	const s16 sMaterial = ReadMaterialIndex(xBox, rxWorld);
	const s32 iTag = ReadTag(xBox, 251);
	xBox.Finish();
	rxWorld.AddStep(vMin.x, vMax.x, vMin.z, vMax.z, vMin.y, vMax.y, sMaterial);
	rxVisible.AddBox(vMin, vMax, u32(sMaterial), iTag);
}

// A room of the visible world: its box, kind, regions and links (indexes of other rooms).
Tool_VisibleWorldWriter::Room ReadRoom(const Tool_DiscValue& rxSource, size_t uRooms)
{
	Tool_DiscObject xSource = rxSource.Object();
	Tool_VisibleWorldWriter::Room xRoom;
	xRoom.m_xName = xSource.String("name");
	const Kelvo_Vector_3 vMin = xSource.Vector3("min"), vMax = xSource.Vector3("max");
	if (!(vMin.x < vMax.x && vMin.y < vMax.y && vMin.z < vMax.z))
		xSource.Field("max").Fail("each of x, y and z must be greater than in \"min\"");
	xRoom.m_xBox = Kelvo_Bounding_Box(vMin.x, vMax.x, vMin.y, vMax.y, vMin.z, vMax.z);
	xRoom.m_uFlags = (xSource.Bool("exterior", false) ? 4u : 0u) | (xSource.Bool("scenery", false) ? 2u : 0u);
	xRoom.m_uRegion = u32(xSource.Has("region") ? xSource.Field("region").Integer(0, 31) : 0);
	xRoom.m_uReqdRegions = xSource.U32("required regions", 0);
	for (const Tool_DiscValue& rxLink : xSource.Array("links"))
		xRoom.m_auLinks.push_back(u32(rxLink.Integer(0, s64(uRooms) - 1)));
	xSource.Finish();
	return xRoom;
}

// Every face must lie in a room; quads are numbered first, then the boxes' five faces each.
void CheckFacesInRooms(Tool_DiscObject& rxEntry, const Tool_VisibleWorldWriter& rxVisible, size_t uQuads)
{
	for (size_t i = 0; i < rxVisible.m_axFaces.size(); ++i)
		if (rxVisible.RoomOf(rxVisible.m_axFaces[i]) < 0)
		{
			const bool bQuad = i < uQuads;
			const size_t uIndex = bQuad ? i : (i - uQuads) / 5;
			rxEntry.Field(bQuad ? "quads" : "boxes").Fail("[" + std::to_string(uIndex) + "] lies in no room");
		}
}
} // namespace

// The level's static collision world, MTRL then PHEN: one sector of quads and boxes; before them the
// texture names the materials' textures index, when there are any; after them, when the world has
// rooms, its visible world from the same quads and boxes: a module per room and the meshes (version 1,
// finished display lists and normals).
void Tool_WriteDiscStaticWorld(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	World xWorld;
	Tool_VisibleWorldWriter xVisible;
	xWorld.m_axMaterials.clear();
	std::vector<std::string> axTextures;
	for (const Tool_DiscValue& rxTexture : rxEntry.Array("textures"))
		axTextures.push_back(rxTexture.String());
	for (const Tool_DiscValue& rxMaterial : rxEntry.Array("materials", 1, TOOL_DISC_MAX_MATERIALS))
		xWorld.m_axMaterials.push_back(ReadMaterial(rxMaterial));
	const std::vector<Tool_DiscValue> axQuads = rxEntry.Array("quads");
	for (const Tool_DiscValue& rxQuad : axQuads)
		ReadQuad(rxQuad, xWorld, xVisible);
	for (const Tool_DiscValue& rxBox : rxEntry.Array("boxes"))
		ReadBox(rxBox, xWorld, xVisible);
	const std::vector<Tool_DiscValue> axRooms = rxEntry.Array("rooms");
	for (const Tool_DiscValue& rxRoom : axRooms)
		xVisible.m_axRooms.push_back(ReadRoom(rxRoom, axRooms.size()));
	const std::string xEnvironment = rxEntry.Has("environment") ? rxEntry.String("environment") : "world";
	if (!xVisible.m_axRooms.empty())
		CheckFacesInRooms(rxEntry, xVisible, axQuads.size());
	rxEntry.Finish();
	if (!axTextures.empty())
		Tool_TextureNamesChunkWriter::Write(rxOut, axTextures);
	xWorld.WriteMaterials(rxOut);
	xWorld.Write(rxOut);
	if (!xVisible.m_axRooms.empty())
		xVisible.Write(rxOut, xEnvironment.c_str(), 1,
					   Tool_EnvironmentMeshWriter::kuFlagFinishedLists | Tool_EnvironmentMeshWriter::kuFlagNormals);
}
