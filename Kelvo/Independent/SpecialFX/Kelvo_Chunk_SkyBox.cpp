/*
 * Reads a sky box chunk in two stages. Process decodes the whole body into a SkyBody through a
 * cursor that remembers failure, and only when every read has succeeded does it set the sky colour
 * and let Apply write the rest to Kelvo_Skybox's static state. A refused chunk therefore leaves
 * the current sky as it was. Version 1 takes a short path of its own, which sets the colour and
 * clears the orientation and textures.
 */
#include "Kelvo/Independent/SpecialFX/Kelvo_Chunk_SkyBox.h"

#include <new>
#include <string>
#include <vector>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Body.h"
#include "Kelvo/Independent/FileAccess/Kelvo_PaddedString.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Skybox.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_SkyBox, KELVO_CHUNK_SKYBOX);

namespace
{
constexpr u32 kuCloudsFlag = 1u << 0, kuBackIsFrontFlag = 1u << 1, kuRightIsLeftFlag = 1u << 2;
constexpr u32 kuStringLimit = 512;

struct ObjectRecord
{
	f32 m_afValues[12]; // position, then the orientation row by row
	u32 m_uShapeOrSkinID, m_uAnimID, m_uFlags;
	s32 m_iAnimFlags;
};

// What the body holds, read before any of it is applied.
struct SkyBody
{
	f32 m_fOrientation = 0.0f;
	std::vector<std::string> m_axNames;
	bool m_bHasCloudFlags = false;
	u32 m_uCloudFlags = 0;
	std::vector<ObjectRecord> m_axObjects;
	bool m_bHasObjectColour = false;
	// Apply sets the object colour for every version it handles, so bodies below version 8, which
	// carry none, use this default.
	f32 m_afObjectColour[3] = {255.0f, 255.0f, 255.0f};
};

u32 NumberOfNames(s32 iVersion)
{
	if (iVersion == 2)
		return 6;
	if (iVersion == 3 || iVersion == 4)
		return 7;
	return iVersion >= 5 && iVersion <= 10 ? 8 : 0;
}

// Reads one padded string in groups of four bytes. A failure is also recorded in the cursor, which
// is why Process can ignore the result and test the cursor once at the end. A null pxName steps
// over the string without keeping it.
bool ReadName(Kelvo_BE_Cursor& rxCursor, std::string* pxName)
{
	char acName[kuStringLimit];
	u32 uLength = 0, uGroups = 0;
	if (!Kelvo_ReadPaddedString(acName, kuStringLimit, [&](u8* pucGroup) { return rxCursor.ReadBytes(pucGroup, 4); }, uLength,
								uGroups))
	{
		rxCursor.Fail();
		return false;
	}
	if (pxName)
		*pxName = Kelvo_IsNullStringMarker(acName) ? std::string() : std::string(acName, uLength);
	return true;
}

void ReadObject(Kelvo_BE_Cursor& rxCursor, s32 iVersion, ObjectRecord& rxObject)
{
	for (f32& rfValue : rxObject.m_afValues)
		rfValue = rxCursor.ReadF32();
	rxObject.m_uShapeOrSkinID = rxCursor.ReadU32();
	rxObject.m_uAnimID = rxCursor.ReadU32();
	// The animation flags are in the body only when the animation ID is not 0, so records differ
	// in size: at version 9 an object takes 60 bytes without an animation and 64 with one.
	rxObject.m_iAnimFlags = rxObject.m_uAnimID != 0 ? rxCursor.ReadS32() : 0;
	rxObject.m_uFlags = iVersion >= 9 ? rxCursor.ReadU32() : 0;
}

void Apply(s32 iVersion, const SkyBody& rxBody)
{
	typedef Kelvo_Skybox S;
	S::SetOrientationAroundYAxis(rxBody.m_fOrientation);
	for (u32 uSlot = 0; uSlot < S::kuNumberOfSlots; ++uSlot)
	{
		u32 uName = uSlot;
		// Slot 2 takes name 5 - 2 = 3 and slot 3 takes name 5 - 3 = 2.
		if (iVersion < 6 && (uSlot == 2 || uSlot == 3))
			uName = 5 - uSlot; // the third and fourth names swap slots
		// A slot with no name in the body is given the empty name, so version 2, with six names,
		// clears any slot from 6 up.
		S::SetTexture(uName < rxBody.m_axNames.size() ? rxBody.m_axNames[uName].c_str() : "", uSlot);
	}
	if (rxBody.m_bHasCloudFlags)
	{
		// Below version 6 the whole word is one switch, later it is a set of bits: a value of 2
		// draws clouds at version 5, but at version 6 it only sets the back texture flag.
		S::s_bDrawClouds = iVersion < 6 ? rxBody.m_uCloudFlags != 0 : (rxBody.m_uCloudFlags & kuCloudsFlag) != 0;
		if (iVersion >= 6)
		{
			S::SetBackTextureIsFrontUpsideDown((rxBody.m_uCloudFlags & kuBackIsFrontFlag) != 0);
			S::SetRightTextureIsLeftUpsideDown((rxBody.m_uCloudFlags & kuRightIsLeftFlag) != 0);
		}
	}
	// This has to follow both the texture loop and the flags, because it clears cloud textures
	// that the loop has just set.
	if (!S::s_bDrawClouds)
		for (u32 uSlot = S::kuFirstCloudSlot; uSlot < S::kuNumberOfSlots; ++uSlot)
			S::SetTexture("", uSlot);
	for (const ObjectRecord& rxRecord : rxBody.m_axObjects)
	{
		if (rxRecord.m_uShapeOrSkinID == 0)
			continue;
		S::SkyboxObject* pxObject = new (std::nothrow) S::SkyboxObject();
		if (!pxObject)
			continue; // its bytes were read with the others
		const f32* v = rxRecord.m_afValues;
		pxObject->m_xPosition = Kelvo_Vector_3(v[0], v[1], v[2]);
		pxObject->m_xOrientation = Kelvo_Matrix_3x3(v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
		pxObject->m_uShapeOrSkinID = rxRecord.m_uShapeOrSkinID;
		pxObject->m_uAnimID = rxRecord.m_uAnimID;
		pxObject->m_iAnimFlags = rxRecord.m_iAnimFlags;
		pxObject->m_uFlags = rxRecord.m_uFlags;
		S::AddSkyboxObject(pxObject);
	}
	const f32* c = rxBody.m_afObjectColour;
	S::SetObjectColours(c[0], c[1], c[2]);
}
} // namespace

bool Kelvo_Chunk_SkyBox::Process(int iFileHandle) const
{
	Kelvo_Chunk_Body xBody(iFileHandle, *this, sizeof(*this), "SKYB");
	if (!xBody.IsValid())
		return false;
	const s32 iVersion = Version;
	if (iVersion == 1)
	{
		Kelvo_Skybox::SetColours(m_fRed, m_fGreen, m_fBlue);
		Kelvo_Skybox::SetOrientationAroundYAxis(0.0f);
		for (u32 uSlot = 0; uSlot < Kelvo_Skybox::kuNumberOfSlots; ++uSlot)
			Kelvo_Skybox::SetTexture("", uSlot);
		return true;
	}

	Kelvo_BE_Cursor& rxCursor = xBody.Cursor();
	SkyBody xSky;
	xSky.m_fOrientation = rxCursor.ReadF32();
	xSky.m_axNames.resize(NumberOfNames(iVersion));
	for (std::string& rxName : xSky.m_axNames)
		ReadName(rxCursor, &rxName);
	if (iVersion >= 4)
	{
		xSky.m_bHasCloudFlags = true;
		xSky.m_uCloudFlags = rxCursor.ReadU32();
	}
	if (iVersion >= 7)
	{
		const u32 uCount = rxCursor.ReadU32();
		// Twelve floats and two IDs make 14 * 4 = 56 bytes. With 600 bytes left at version 9, at
		// most 600 / 60 = 10 objects are accepted. Testing before the resize keeps a corrupt count
		// from asking for a huge allocation, and dividing avoids an overflowing product. Objects
		// with animation flags can still run past the end, which the final check catches.
		const u32 uLeast = 56 + (iVersion >= 9 ? 4 : 0); // an object without animation flags
		if (rxCursor.Ok() && uCount > rxCursor.Remaining() / uLeast)
			return xBody.Refuse("its %d objects do not fit the %u bytes left", s32(uCount), u32(rxCursor.Remaining()));
		xSky.m_axObjects.resize(uCount);
		for (ObjectRecord& rxObject : xSky.m_axObjects)
			ReadObject(rxCursor, iVersion, rxObject);
	}
	if (iVersion >= 8)
		for (f32& rfChannel : xSky.m_afObjectColour)
			rfChannel = rxCursor.ReadF32();
	if (iVersion >= 10)
		ReadName(rxCursor, nullptr);
	// One test covers all the reads above, names included, and it must stay ahead of the first
	// call that changes the sky box.
	if (rxCursor.Failed())
		return xBody.Refuse("its version-%d body of %u bytes is cut short", iVersion, xBody.GetSize());
	Kelvo_Skybox::SetColours(m_fRed, m_fGreen, m_fBlue);
	Apply(iVersion, xSky);
	return true;
}
