#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <iterator>
#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_BeamWriter.h"
#include "Tools/Lib/Tool_CoronaChunkWriter.h"
#include "Tools/Lib/Tool_FragmentChunkWriter.h"
#include "Tools/Lib/Tool_NameForHash.h"
#include "Tools/Lib/Tool_SkyBoxChunkWriter.h"

namespace
{
// The most records a source gives each of these chunks.
constexpr size_t MAX_CORONAS = 1024, MAX_SKY_OBJECTS = 256, MAX_FRAGMENT_ENTRIES = 256, MAX_TILES = 128;

// Three numbers into afOut, left as they are when the field is absent.
void ReadThree(Tool_DiscObject& rxEntry, const char* szName, f32 (&afOut)[3])
{
	if (!rxEntry.Has(szName))
		return;
	const Kelvo_Vector_3 v = rxEntry.Vector3(szName);
	afOut[0] = v.x, afOut[1] = v.y, afOut[2] = v.z;
}

// A plain name's hash, or 0 when the field is absent.
u32 HashOf(Tool_DiscObject& rxEntry, const char* szName)
{
	return rxEntry.Has(szName) ? Kelvo_GetHashID(Tool_DiscPlainName(rxEntry.Field(szName), true).c_str()) : 0u;
}

struct Flag
{
	const char* m_szName;
	u32 m_uMask;
};
const Flag s_axCoronaFlags[] = {
	{"use direction effect", Tool_CoronaChunkWriter::kuUseDirectionEffect},
	{"dont fade with distance", Tool_CoronaChunkWriter::kuDontFadeWithDistance},
	{"dont fade near", Tool_CoronaChunkWriter::kuDontFadeNear},
	{"use module linking", Tool_CoronaChunkWriter::kuUseModuleLinking},
};

u32 CoronaFlags(Tool_DiscObject& rxCorona)
{
	u32 uFlags = 0;
	for (const Tool_DiscValue& rxFlag : rxCorona.Array("flags", 0, std::size(s_axCoronaFlags)))
	{
		const std::string xName = rxFlag.String();
		u32 uMask = 0;
		for (const Flag& rx : s_axCoronaFlags)
			uMask = xName == rx.m_szName ? rx.m_uMask : uMask;
		if (!uMask)
			rxFlag.Fail("unknown flag \"" + xName + "\"");
		uFlags |= uMask;
	}
	return uFlags;
}
} // namespace

// The level's static coronas (CRNA, version 3 unless given): each with its colour (white), radius
// (0.5), texture (its index in the file's texture list, required; -1 none), position, direction
// (+Z), flags by name and name.
void Tool_WriteDiscCoronas(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = rxEntry.Has("version") ? s32(rxEntry.Field("version").Integer(0, 3)) : 3;
	std::vector<Tool_StaticCorona> axCoronas;
	for (const Tool_DiscValue& rxValue : rxEntry.Array("coronas", 1, MAX_CORONAS))
	{
		Tool_DiscObject xCorona = rxValue.Object();
		Tool_StaticCorona x;
		ReadThree(xCorona, "colour", x.m_afColour);
		x.m_fRadius = xCorona.F32("radius", 0.5f);
		x.m_iTexture = s32(xCorona.Field("texture").Integer(-1, TOOL_DISC_MAX_MATERIALS));
		const Kelvo_Vector_3 vPosition = xCorona.Vector3("position");
		x.m_afPosition[0] = vPosition.x, x.m_afPosition[1] = vPosition.y, x.m_afPosition[2] = vPosition.z;
		ReadThree(xCorona, "direction", x.m_afDirection);
		x.m_uFlags = CoronaFlags(xCorona);
		if (xCorona.Has("name"))
			x.m_xName = Tool_DiscPlainName(xCorona.Field("name"), false);
		xCorona.Finish();
		axCoronas.push_back(x);
	}
	rxEntry.Finish();
	Tool_CoronaChunkWriter::Write(rxOut, iVersion, axCoronas);
}

// The level's sky box (SKYB, version 10 unless given): the sky colour (40 a channel), the turn about
// the vertical axis, the face textures by slot (up to eight names: six faces and two cloud layers),
// the cloud and mirror flags, the objects (a shape, or a skin with an animation, placed from the
// camera) with their colour (255 a channel) and the sky box's name.
void Tool_WriteDiscSkyBox(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iVersion = rxEntry.Has("version") ? s32(rxEntry.Field("version").Integer(1, 10)) : 10;
	Tool_SkyBox xSky;
	ReadThree(rxEntry, "colour", xSky.m_afColour);
	xSky.m_fOrientation = rxEntry.F32("orientation", 0.0f);
	for (const Tool_DiscValue& rxName : rxEntry.Array("faces", 0, Tool_SkyBoxChunkWriter::NumberOfNames(iVersion)))
		xSky.m_axNames.push_back(rxName.String().empty() ? std::string() : Tool_DiscPlainName(rxName, true));
	xSky.m_uCloudFlags = (rxEntry.Bool("clouds", true) ? Tool_SkyBoxChunkWriter::kuClouds : 0u) |
						 (rxEntry.Bool("back is front", false) ? Tool_SkyBoxChunkWriter::kuBackIsFront : 0u) |
						 (rxEntry.Bool("right is left", false) ? Tool_SkyBoxChunkWriter::kuRightIsLeft : 0u);
	const std::vector<Tool_DiscValue> axObjects = rxEntry.Array("objects", 0, MAX_SKY_OBJECTS);
	if (!axObjects.empty() && iVersion < 7)
		rxEntry.Field("objects").Fail("version " + std::to_string(iVersion) + " writes no objects");
	for (const Tool_DiscValue& rxValue : axObjects)
	{
		Tool_DiscObject xObject = rxValue.Object();
		Tool_SkyBoxObject x;
		ReadThree(xObject, "position", x.m_afPosition);
		if (xObject.Has("orientation"))
		{
			const std::vector<Tool_DiscValue> axElements = xObject.Array("orientation", 9, 9);
			for (size_t i = 0; i < 9; ++i)
				x.m_afOrientation[i] = axElements[i].F32();
		}
		x.m_uShapeOrSkin = Kelvo_GetHashID(Tool_DiscPlainName(xObject.Field("shape"), true).c_str());
		x.m_uAnimation = HashOf(xObject, "animation");
		x.m_iAnimFlags = xObject.S32("animation flags", 0);
		x.m_uFlags = xObject.Bool("full bright", false) ? Tool_SkyBoxChunkWriter::kuFullBright : 0u;
		xObject.Finish();
		xSky.m_axObjects.push_back(x);
	}
	ReadThree(rxEntry, "object colour", xSky.m_afObjectColour);
	if (rxEntry.Has("name"))
		xSky.m_xName = Tool_DiscPlainName(rxEntry.Field("name"), false);
	rxEntry.Finish();
	Tool_SkyBoxChunkWriter::Write(rxOut, iVersion, xSky);
}

// A fragment type (FRAG) by the name whose hash shapes carry: animated or not, and its entries, each
// a shape with its quantity (1), a fixed place when "position" is given, or the object's destroyed
// shape.
void Tool_WriteDiscFragmentType(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const u32 uHash = Kelvo_GetHashID(Tool_DiscPlainName(rxEntry.Field("name"), true).c_str());
	const u32 uFlags = rxEntry.Bool("animated", false) ? Tool_FragmentChunkWriter::kuAnimated : 0u;
	std::vector<Tool_FragmentEntry> axEntries;
	for (const Tool_DiscValue& rxValue : rxEntry.Array("entries", 0, MAX_FRAGMENT_ENTRIES))
	{
		Tool_DiscObject xEntry = rxValue.Object();
		Tool_FragmentEntry x;
		x.m_uShapeHash = Kelvo_GetHashID(Tool_DiscPlainName(xEntry.Field("shape"), true).c_str());
		if (xEntry.Has("position"))
		{
			ReadThree(xEntry, "position", x.m_afPosition);
			x.m_uFlags |= Tool_FragmentChunkWriter::kuFixedPlace;
		}
		if (xEntry.Bool("destroyed shape", false))
			x.m_uFlags |= Tool_FragmentChunkWriter::kuDestroyedShape;
		x.m_iQuantity = s32(xEntry.Has("quantity") ? xEntry.Field("quantity").Integer(0, 1000) : 1);
		xEntry.Finish();
		axEntries.push_back(x);
	}
	rxEntry.Finish();
	Tool_FragmentChunkWriter::Write(rxOut, uHash, uFlags, axEntries);
}

// The tiles of a texture (TTXT): the texture's name and each tile's name (or, for a tile the game
// finds by hash, that hash, written under a name of it: "t_" and seven characters), corners
// [u1, v1, u2, v2] (the whole texture by default) and the size it is tiled to [width, height].
void Tool_WriteDiscTiles(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const std::string xTexture = Tool_DiscPlainName(rxEntry.Field("texture"), true);
	std::vector<Tool_Tile> axTiles;
	for (const Tool_DiscValue& rxValue : rxEntry.Array("tiles", 1, MAX_TILES))
	{
		Tool_DiscObject xTile = rxValue.Object();
		Tool_Tile x;
		if (xTile.Has("hash"))
		{
			if (xTile.Has("name"))
				xTile.Value().Fail("expected either name or hash");
			x.m_xName = Tool_NameForHash::Make("t_", xTile.U32("hash"));
		}
		else
			x.m_xName = Tool_DiscPlainName(xTile.Field("name"), true);
		if (xTile.Has("corners"))
		{
			const std::vector<Tool_DiscValue> axCorners = xTile.Array("corners", 4, 4);
			x.m_fU1 = axCorners[0].F32(), x.m_fV1 = axCorners[1].F32(), x.m_fU2 = axCorners[2].F32(), x.m_fV2 = axCorners[3].F32();
		}
		const std::vector<Tool_DiscValue> axSize = xTile.Field("size").Array(2, 2);
		x.m_fWidth = axSize[0].F32(), x.m_fHeight = axSize[1].F32();
		xTile.Finish();
		axTiles.push_back(x);
	}
	rxEntry.Finish();
	Tool_BeamWriter::WriteTiles(rxOut, xTexture, axTiles);
}
