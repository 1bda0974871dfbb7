#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_Skin.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_FogChunkWriter.h"
#include "Tools/Lib/Tool_FontFileWriter.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/Lib/Tool_GameChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_LightingChunkWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"
#include "Tools/Lib/Tool_ModuleListChunkWriter.h"
#include "Tools/Lib/Tool_ShapeChunkWriter.h"
#include "Tools/Lib/Tool_PhysicsEnvironmentWriter.h"
#include "Tools/Lib/Tool_StartPositionChunkWriter.h"
#include "Tools/Lib/Tool_TextureNamesChunkWriter.h"
#include "Tools/Lib/Tool_VisibleWorldWriter.h"

namespace
{
typedef Tool_PhysicsEnvironmentWriter World;

// A sector holds at most this many faces, and its vertex indices stop below the "no fourth vertex"
// mark; material indices are 16-bit.
constexpr size_t MAX_FACES = 32768;
constexpr size_t MAX_MATERIALS = 32767;
// Fonts: names as the FONT chunk's 100-byte fields hold them, sizes FreeType renders sensibly, and
// pages that fit a texture.
constexpr size_t MAX_NAME = 100;
constexpr s64 MIN_PIXEL_SIZE = 6, MAX_PIXEL_SIZE = 128;
constexpr size_t MAX_FONT_PAGES = 16;
constexpr s64 MAX_PAGE_CHARS = 1024;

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
	xQuad.Finish();
	rxWorld.AddQuad(axCorners[0].Vector3(), axCorners[1].Vector3(), axCorners[2].Vector3(), axCorners[3].Vector3(),
					usFlags, sMaterial);
	rxVisible.AddQuad(axCorners[0].Vector3(), axCorners[1].Vector3(), axCorners[2].Vector3(), axCorners[3].Vector3(),
					  u32(sMaterial));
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
	xBox.Finish();
	rxWorld.AddStep(vMin.x, vMax.x, vMin.z, vMax.z, vMin.y, vMax.y, sMaterial);
	rxVisible.AddBox(vMin, vMax, u32(sMaterial));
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

// The level's static collision world, MTRL then PHEN: one sector of quads and boxes; before them the
// texture names the materials' textures index, when there are any; after them, when the world has
// rooms, its visible world from the same quads and boxes: a module per room and the meshes (version 1,
// finished display lists and normals).
void WriteStaticWorld(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	World xWorld;
	Tool_VisibleWorldWriter xVisible;
	xWorld.m_axMaterials.clear();
	std::vector<std::string> axTextures;
	for (const Tool_DiscValue& rxTexture : rxEntry.Array("textures"))
		axTextures.push_back(rxTexture.String());
	for (const Tool_DiscValue& rxMaterial : rxEntry.Array("materials", 1, MAX_MATERIALS))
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

// The level's fog: on or off, graph fog on or off, and from version 1 its values.
void WriteFog(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = static_cast<s32>(rxEntry.Has("version") ? rxEntry.Field("version").Integer(0, 1) : 1);
	const u32 uFlags = (rxEntry.Bool("fog", true) ? Tool_FogChunkWriter::kuFlagFog : 0u) |
					   (rxEntry.Bool("graph fog", false) ? Tool_FogChunkWriter::kuFlagGraphFog : 0u);
	Tool_FogValues xValues;
	if (iVersion == 1)
	{
		const std::vector<Tool_DiscValue> axColour = rxEntry.Array("colour", 3, 4);
		for (size_t i = 0; i < axColour.size(); ++i)
			xValues.m_afColour[i] = axColour[i].F32();
		xValues.m_fNearPlane = rxEntry.F32("near");
		xValues.m_fFarPlane = rxEntry.F32("far");
		xValues.m_fValueAtFarPlane = rxEntry.F32("far value", 1.0f);
		xValues.m_fSkyboxBlendFactor = rxEntry.F32("skybox blend", 0.0f);
		if (rxEntry.Has("graph point"))
		{
			const std::vector<Tool_DiscValue> axPoint = rxEntry.Array("graph point", 2, 2);
			xValues.m_afGraphPoint[0] = axPoint[0].F32();
			xValues.m_afGraphPoint[1] = axPoint[1].F32();
		}
	}
	rxEntry.Finish();
	Tool_FogChunkWriter::Write(rxOut, iVersion, uFlags, xValues);
}

void WriteGameStats(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = rxEntry.S32("version", 1);
	const f32 fTimer = rxEntry.F32("level timer");
	const u32 uDeaths = rxEntry.U32("deaths");
	rxEntry.Finish();
	Tool_GameChunkWriter::WriteGameStats(rxOut, fTimer, uDeaths, iVersion);
}

void WriteIgnored(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = rxEntry.S32("version", 0);
	const u32 uFlags = rxEntry.U32("flags", 0);
	std::vector<u8> aucBody;
	for (const Tool_DiscValue& rxByte : rxEntry.Array("body"))
		aucBody.push_back(rxByte.U8());
	rxEntry.Finish();
	Tool_GameChunkWriter::WriteIgnored(rxOut, aucBody, iVersion, uFlags);
}

// A place where a player starts: its position, its orientation as a 3 x 3 matrix row by row
// (unturned by default), from version 2 its index in the environment's table (the game takes 0 to
// 255) and from version 3 its team. A field that the version does not write is refused rather than
// dropped unseen.
void WriteStartPosition(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = static_cast<s32>(rxEntry.Has("version") ? rxEntry.Field("version").Integer(1, 3) : 3);
	const Kelvo_Vector_3 vPosition = rxEntry.Vector3("position");
	f32 afOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
	if (rxEntry.Has("orientation"))
	{
		const std::vector<Tool_DiscValue> axElements = rxEntry.Array("orientation", 9, 9);
		for (size_t i = 0; i < 9; ++i)
			afOrientation[i] = axElements[i].F32();
	}
	const struct
	{
		const char* m_szName;
		s32 m_iFromVersion;
	} axVersioned[] = {{"index", 2}, {"team", 3}};
	for (const auto& rxField : axVersioned)
		if (iVersion < rxField.m_iFromVersion && rxEntry.Has(rxField.m_szName))
			rxEntry.Field(rxField.m_szName).Fail("version " + std::to_string(iVersion) + " writes no " + rxField.m_szName);
	const s32 iIndex = iVersion >= 2 ? static_cast<s32>(rxEntry.Field("index").Integer(0, 255)) : 0;
	const s32 iTeam = iVersion >= 3 ? rxEntry.S32("team") : 0;
	rxEntry.Finish();
	const f32 afPosition[3] = {vPosition.x, vPosition.y, vPosition.z};
	Tool_StartPositionChunkWriter::Write(rxOut, iVersion, afOrientation, afPosition, iIndex, iTeam);
}

// A plain name of letters, digits, '_', '-' (and '.' when bDot): no folders, nothing that changes a path.
std::string PlainName(const Tool_DiscValue& rxValue, bool bDot)
{
	const std::string xName = rxValue.String();
	const bool bPlain = !xName.empty() && xName.size() < MAX_NAME && xName.front() != '.' &&
						std::all_of(xName.begin(), xName.end(), [bDot](char c) {
							return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || (bDot && c == '.');
						});
	if (!bPlain)
		rxValue.Fail(std::string("expected a plain name of at most 99 letters, digits, '_', '-'") + (bDot ? " or '.'" : ""));
	return xName;
}

// Each page's first and last character; a page holds at most 1024 characters.
std::vector<std::pair<u16, u16>> ReadPages(Tool_DiscObject& rxEntry)
{
	std::vector<std::pair<u16, u16>> axPages = Tool_FontSpec().m_axRanges;
	if (!rxEntry.Has("pages"))
		return axPages;
	axPages.clear();
	for (const Tool_DiscValue& rxPage : rxEntry.Array("pages", 1, MAX_FONT_PAGES))
	{
		const std::vector<Tool_DiscValue> axEnds = rxPage.Array(2, 2);
		const u16 usFirst = static_cast<u16>(axEnds[0].Integer(1, 0xFFFF));
		const u16 usLast = static_cast<u16>(axEnds[1].Integer(usFirst, std::min<s64>(0xFFFF, usFirst + MAX_PAGE_CHARS - 1)));
		axPages.push_back({usFirst, usLast});
	}
	return axPages;
}

// A font made from a TrueType face: its FONT chunk and, when the face kerns any pair, its FNTK chunk;
// or only a texture-names chunk naming its pages. Its page textures become files of the disc.
void WriteFont(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext)
{
	Tool_FontSpec xSpec;
	xSpec.m_xName = PlainName(rxEntry.Field("name"), false);
	const Tool_DiscValue xFace = rxEntry.Field("face");
	xSpec.m_xFacePath = rxContext.m_xFontFolder + "/" + PlainName(xFace, true);
	xSpec.m_iPixelSize = int(rxEntry.Field("pixel size").Integer(MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
	xSpec.m_axRanges = ReadPages(rxEntry);
	const bool bTextureNamesOnly = rxEntry.Bool("texture names only", false);
	rxEntry.Finish();
	Tool_FontData xFont;
	std::string xError;
	if (!Tool_MakeFont(xSpec, xFont, xError))
		xFace.Fail(xError);
	if (bTextureNamesOnly)
		Tool_WriteFontTextureNamesChunk(rxOut, xFont);
	else
	{
		Tool_WriteFontChunk(rxOut, xFont);
		if (!xFont.m_ausKerning.empty())
			Tool_WriteFontKerningChunk(rxOut, xFont);
	}
	for (const Tool_FontPage& rxPage : xFont.m_axPages)
		rxContext.m_axFiles.push_back({Tool_FontTexturePath(rxPage), rxPage.m_aucTexture});
}

// A shape of one box, by name: SHAP with the box as its line-of-sight mesh, SHPD with its flags (bit 0
// gives it the box as its collision box) and its mesh, a box of the file's material given.
void WriteShape(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const std::string xName = rxEntry.String("name");
	const Kelvo_Vector_3 xMin = rxEntry.Vector3("min"), xMax = rxEntry.Vector3("max");
	const s32 iMaterial = static_cast<s32>(rxEntry.Field("material").Integer(-1, MAX_MATERIALS - 1));
	const u32 uFlags = rxEntry.U32("flags", 0);
	rxEntry.Finish();
	const u32 uHash = Kelvo_GetHashID(xName.c_str());
	const Kelvo_Bounding_Box xBox(xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z);
	Tool_ShapeChunkWriter::Shape xShape{uHash, Tool_ModuleListChunkWriter::BoxMesh(xBox)};
	Tool_ShapeChunkWriter::WriteShape(rxOut, xShape);
	Tool_ShapeChunkWriter::WriteShapeData(rxOut, uHash, uFlags, (uFlags & 1) ? &xBox : nullptr);
	Tool_ShapeChunkWriter::WriteMesh(rxOut, xName.c_str(), Tool_ShapeChunkWriter::BoxMesh(uHash, iMaterial, xBox));
}

// The level's light: the world's ambient colour (20 a channel when not given), the entities' ambient
// colour and the lights, each with its position, colour, brightness (0 to 255) and range, lighting
// entities and the world.
void WriteLights(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	Tool_LightingChunkWriter::Lights xLights;
	const auto ReadColour = [&](const char* szName, f32* pfOut) {
		if (rxEntry.Has(szName))
		{
			const std::vector<Tool_DiscValue> axColour = rxEntry.Array(szName, 3, 3);
			for (size_t i = 0; i < 3; ++i)
				pfOut[i] = axColour[i].F32();
		}
	};
	ReadColour("ambient", xLights.m_afAmbient);
	ReadColour("entity ambient", xLights.m_afEntityAmbient);
	for (const Tool_DiscValue& rxSource : rxEntry.Array("lights", 0, 2048))
	{
		Tool_DiscObject xSource = rxSource.Object();
		Tool_LightingChunkWriter::Light xLight;
		xLight.m_xPosition = xSource.Vector3("position");
		const std::vector<Tool_DiscValue> axColour = xSource.Array("colour", 3, 3);
		for (size_t i = 0; i < 3; ++i)
			xLight.m_afColour[i] = axColour[i].F32();
		xLight.m_fBrightness = xSource.F32("brightness", 255.0f);
		xLight.m_fRange = xSource.F32("range");
		xLight.m_uFlags = 0x20000000 | 0x10000000; // lights entities and the world
		xSource.Finish();
		xLights.m_axLights.push_back(xLight);
	}
	rxEntry.Finish();
	Tool_LightingChunkWriter::WriteLights(rxOut, xLights);
}

// A box from its two corners, each of min no larger than max's.
Kelvo_Bounding_Box ReadBox(const Tool_DiscValue& rxSource)
{
	Tool_DiscObject xSource = rxSource.Object();
	const Kelvo_Vector_3 xMin = xSource.Vector3("min"), xMax = xSource.Vector3("max");
	xSource.Finish();
	if (!(xMin.x <= xMax.x && xMin.y <= xMax.y && xMin.z <= xMax.z))
		rxSource.Fail("expected min no larger than max");
	return Kelvo_Bounding_Box(xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z);
}

// A whole number from -1 or 0 to one below the count, for indexes into the skeleton.
s32 ReadIndex(Tool_DiscObject& rxSource, const char* szName, s64 iFirst, size_t uCount)
{
	return static_cast<s32>(rxSource.Field(szName).Integer(iFirst, s64(uCount) - 1));
}

// A quaternion turning fDegrees about the axis (made unit length).
Kelvo_Quat AboutAxis(const Tool_DiscValue& rxAxis, f32 fDegrees)
{
	Kelvo_Vector_3 xAxis = rxAxis.Vector3();
	const f32 fLength = xAxis.Magnitude();
	if (!(fLength > 0.0f))
		rxAxis.Fail("expected an axis of some length");
	xAxis *= 1.0f / fLength;
	const f32 fHalf = fDegrees * 3.14159265f / 360.0f;
	const f32 s = std::sin(fHalf);
	return Kelvo_Quat(xAxis.x * s, xAxis.y * s, xAxis.z * s, std::cos(fHalf));
}

// A clip of the character's skeleton: per bone its keys, each turning the bone about an axis at its
// rest offset (a bone without keys keeps its rest pose).
Tool_HierarchyWriter::Anim ReadClip(const Tool_DiscValue& rxSource, const Tool_HierarchyWriter::Skin& rxSkin)
{
	Tool_DiscObject xSource = rxSource.Object();
	Tool_HierarchyWriter::Anim xClip;
	xClip.m_xName = PlainName(xSource.Field("name"), false);
	xClip.m_fDuration = xSource.F32("duration");
	if (!(xClip.m_fDuration > 0.0f))
		xSource.Field("duration").Fail("expected a duration above 0");
	const std::vector<Tool_DiscValue> axBones = xSource.Array("bones", 0, rxSkin.m_axBones.size());
	xClip.m_axTracks.resize(rxSkin.m_axBones.size());
	for (size_t b = 0; b < axBones.size(); ++b)
	{
		f32 fLast = -1.0f;
		for (const Tool_DiscValue& rxKeySource : axBones[b].Array(0, 1024))
		{
			Tool_DiscObject xKey = rxKeySource.Object();
			const Tool_DiscValue xTime = xKey.Field("time");
			const f32 fTime = xTime.F32();
			if (!(fTime >= 0.0f && fTime <= xClip.m_fDuration && fTime > fLast))
				xTime.Fail("expected a time after the last key's, from 0 to the duration");
			fLast = fTime;
			const Kelvo_Quat xTurn = AboutAxis(xKey.Field("about"), xKey.F32("degrees"));
			xKey.Finish();
			xClip.m_axTracks[b].m_axKeys.push_back({fTime, xTurn, rxSkin.m_axBones[b].m_xPosition});
		}
	}
	if (xSource.Has("box"))
		xClip.m_xBox = ReadBox(xSource.Field("box"));
	xSource.Finish();
	return xClip;
}

// An animated character: its skeleton (HSKN, each bone after its parent), its markers (HMPT), its
// bones' boxes (HSBB), its clips (HANM), a table of them (ATEX) and a smooth skin: a tube around a
// chain of its bones in the rest pose, its rings at the chain's bones and one past the last, each ring
// between two bones weighed half to each.
void WriteCharacter(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	typedef Tool_HierarchyWriter H;
	H::Skin xSkin;
	xSkin.m_xName = PlainName(rxEntry.Field("name"), false);
	const std::vector<Tool_DiscValue> axBones = rxEntry.Field("bones").Array(1, Kelvo_Hierarchy_Skin::kiMaxBones);
	std::vector<Kelvo_Vector_3> axRest; // model-space rest positions (rest turns are none)
	for (size_t b = 0; b < axBones.size(); ++b)
	{
		Tool_DiscObject xBone = axBones[b].Object();
		H::Bone xOut;
		xOut.m_iParent = b == 0 ? static_cast<s32>(xBone.Field("parent").Integer(-1, -1)) : ReadIndex(xBone, "parent", 0, b);
		xOut.m_xPosition = xBone.Vector3("position");
		xBone.Finish();
		axRest.push_back(b == 0 ? xOut.m_xPosition : axRest[size_t(xOut.m_iParent)] + xOut.m_xPosition);
		xSkin.m_axBones.push_back(xOut);
	}
	const size_t uBones = xSkin.m_axBones.size();

	std::vector<H::Marker> axMarkers;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("markers", 0, 256))
	{
		Tool_DiscObject xMarker = rxSource.Object();
		H::Marker xOut;
		xOut.m_xName = PlainName(xMarker.Field("name"), false);
		xOut.m_iBone = ReadIndex(xMarker, "bone", -1, uBones);
		xOut.m_xPosition = xMarker.Vector3("position");
		xMarker.Finish();
		axMarkers.push_back(xOut);
	}
	std::vector<H::SectionBox> axBoxes(uBones, H::SectionBox{Kelvo_Bounding_Box(0, 0, 0, 0, 0, 0), 0});
	for (const Tool_DiscValue& rxSource : rxEntry.Array("boxes", 0, uBones))
	{
		Tool_DiscObject xBox = rxSource.Object();
		const s32 iBone = ReadIndex(xBox, "bone", 0, uBones);
		axBoxes[size_t(iBone)] = {ReadBox(xBox.Field("box")), 0x80000000u};
		xBox.Finish();
	}
	std::vector<H::Anim> axClips;
	for (const Tool_DiscValue& rxSource : rxEntry.Array("clips", 0, 64))
		axClips.push_back(ReadClip(rxSource, xSkin));

	Tool_DiscObject xTable = rxEntry.Field("table").Object();
	const u32 uTableHash = Kelvo_GetHashID(PlainName(xTable.Field("name"), false).c_str());
	Tool_AnimTableWriter::Page xPage;
	xPage.m_iPrimaryStates = static_cast<s32>(xTable.Field("primary states").Integer(1, 256));
	xPage.m_iSecondaryStates = static_cast<s32>(xTable.Field("secondary states").Integer(1, 256));
	const size_t uEntries = size_t(xPage.m_iPrimaryStates) * size_t(xPage.m_iSecondaryStates);
	for (const Tool_DiscValue& rxName : xTable.Field("animations").Array(uEntries, uEntries))
		xPage.m_auHashes.push_back(Kelvo_GetHashID(PlainName(rxName, false).c_str()));
	xTable.Finish();

	Tool_DiscObject xMesh = rxEntry.Field("mesh").Object();
	const s32 iMaterial = static_cast<s32>(xMesh.Field("material").Integer(0, MAX_MATERIALS - 1));
	const f32 fRadius = xMesh.F32("radius");
	const u32 uSides = u32(xMesh.Field("sides").Integer(3, 64));
	std::vector<Tool_ModelMeshWriter::TubeRing> axRings;
	const std::vector<Tool_DiscValue> axChain = xMesh.Field("chain").Array(1, uBones);
	for (size_t i = 0; i < axChain.size(); ++i)
	{
		const u8 ucBone = static_cast<u8>(axChain[i].Integer(0, s64(uBones) - 1));
		if (i == 0)
			axRings.push_back({axRest[ucBone], {{ucBone, 255}}});
		else
			axRings.push_back({axRest[ucBone], {{axRings.back().m_axBones.back().first, 128}, {ucBone, 127}}});
	}
	const u8 ucLast = axRings.back().m_axBones.back().first;
	axRings.push_back({axRings.back().m_xCentre + xMesh.Vector3("end"), {{ucLast, 255}}});
	xMesh.Finish();
	if (!(fRadius > 0.0f))
		rxEntry.Field("mesh").Fail("expected a radius above 0");
	rxEntry.Finish();

	const u32 uHash = Kelvo_GetHashID(xSkin.m_xName.c_str());
	const Tool_ModelMeshWriter::Skin xTube = Tool_ModelMeshWriter::Tube(uHash, iMaterial, axRings, fRadius, uSides);
	xSkin.m_iVertices = s32(xTube.m_axVertices.size());
	H::WriteSkin(rxOut, xSkin);
	H::WriteMarkerPoints(rxOut, xSkin.m_xName.c_str(), axMarkers);
	H::WriteSectionBBs(rxOut, xSkin.m_xName.c_str(), axBoxes);
	for (const H::Anim& rxClip : axClips)
		H::WriteAnim(rxOut, 14, rxClip);
	Tool_AnimTableWriter::WriteATEX(rxOut, 1, uTableHash, xPage.m_iPrimaryStates, xPage.m_iSecondaryStates, {xPage});
	Tool_ModelMeshWriter::WriteSkin(rxOut, xSkin.m_xName.c_str(), xTube);
}

const struct
{
	const char* m_szName;
	void (*m_pfnWrite)(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext);
} s_axKinds[] = {
	{"static world", WriteStaticWorld},
	{"stat", WriteGameStats},
	{"ignr", WriteIgnored},
	{"start position", WriteStartPosition},
	{"fog", WriteFog},
	{"font", WriteFont},
	{"shape", WriteShape},
	{"lights", WriteLights},
	{"character", WriteCharacter},
};
} // namespace

std::vector<u8> Tool_MakeDiscDebugFont(Tool_DiscObject& rxSource, const Tool_DiscChunkContext& rxContext)
{
	const Tool_DiscValue xFace = rxSource.Field("face");
	const std::string xFacePath = rxContext.m_xFontFolder + "/" + PlainName(xFace, true);
	const int iPixelSize = int(rxSource.Field("pixel size").Integer(MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
	rxSource.Finish();
	std::vector<u8> aucTexture;
	std::string xError;
	if (!Tool_MakeDebugFontAtlas(xFacePath, iPixelSize, aucTexture, xError))
		xFace.Fail(xError);
	return aucTexture;
}

void Tool_WriteDiscChunk(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext& rxContext)
{
	const Tool_DiscValue xKind = rxEntry.Field("kind");
	const std::string xName = xKind.String();
	std::string xKnown;
	for (const auto& rxKind : s_axKinds)
	{
		if (xName == rxKind.m_szName)
			return rxKind.m_pfnWrite(rxEntry, rxOut, rxContext);
		xKnown += std::string(xKnown.empty() ? "" : ", ") + "\"" + rxKind.m_szName + "\"";
	}
	xKind.Fail("unknown kind \"" + xName + "\" (known: " + xKnown + ")");
}
