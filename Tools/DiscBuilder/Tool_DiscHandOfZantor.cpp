#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <string>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_EntityChunkWriter.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_HandOfZantorWriter.h"

namespace
{
typedef Tool_HandOfZantorWriter W_DiscHandOfZantor;
constexpr u16 kusPortClassification = 0x8018;
constexpr u32 kuHandExternallyControlled = 3;
constexpr u32 kuHandUsableActive = 0x80000000u;
// The interactive's event on a use, and a heading tolerance that takes every heading.
constexpr u16 kusEventUsed = 2;
constexpr f32 kfHandAnyHeading = 3.1415927f;
} // namespace

// The hand power's level entity (classification 0x8014; its client half is made from its first
// update): its GUID (not 999), the place it starts from (orientation row by row, unturned by default),
// whether it starts active, the height its display hand hovers over the ground (10 m), and the save
// flags: a fixed camera rotation and carrying objects as they are, unlevelled. Written as version 3.
void Tool_WriteDiscHandOfZantor(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscHandOfZantor::Hand xHand;
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	Tool_DiscPlace(rxEntry, xHand.m_afPosition, xHand.m_afOrientation);
	xHand.m_bActive = rxEntry.Bool("active", true);
	xHand.m_fHoverHeight = rxEntry.F32("hover height", 10.0f);
	xHand.m_uSaveFlags = (rxEntry.Bool("fixed camera rotation", false) ? 0x80000000u : 0u) |
						 (rxEntry.Bool("no object rotation", false) ? 0x40000000u : 0u);
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, W_DiscHandOfZantor::kusHandClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										W_DiscHandOfZantor::HandRecord(xHand));
}

// A snap-to point (classification 0x8019, server only): its GUID (not 999), place, the GUIDs of the
// objects it takes (any object when none), the distance within which it takes one (1 m), whether it
// keeps an object for good, whether it starts active, and the boxes that take an object in place of
// the distance (each "min", "max" and optional "turn" [x, y, z, w]). Written as version 6.
void Tool_WriteDiscSnapPoint(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscHandOfZantor::SnapPoint xPoint;
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	Tool_DiscPlace(rxEntry, xPoint.m_afPosition, xPoint.m_afOrientation);
	for (const Tool_DiscValue& rxObject : rxEntry.Array("objects", 0, 1024))
		xPoint.m_auGuids.push_back(rxObject.U32());
	xPoint.m_fSnapDistance = rxEntry.F32("snap distance", 1.0f);
	xPoint.m_uFlags = 0x80000000u | (rxEntry.Bool("permanent", false) ? 0x40000000u : 0u) |
					  (rxEntry.Bool("active", true) ? 0x10000000u : 0u);
	for (const Tool_DiscValue& rxValue : rxEntry.Array("volumes", 0, 256))
	{
		Tool_DiscObject xVolume = rxValue.Object();
		W_DiscHandOfZantor::Volume xBox;
		const Kelvo_Vector_3 vMin = xVolume.Vector3("min");
		const Tool_DiscValue xMaxValue = xVolume.Field("max");
		const Kelvo_Vector_3 vMax = xMaxValue.Vector3();
		if (!(vMax.x > vMin.x && vMax.y > vMin.y && vMax.z > vMin.z))
			xMaxValue.Fail("each of x, y and z must be greater than in \"min\"");
		xBox.m_afMin[0] = vMin.x, xBox.m_afMin[1] = vMin.y, xBox.m_afMin[2] = vMin.z;
		xBox.m_afMax[0] = vMax.x, xBox.m_afMax[1] = vMax.y, xBox.m_afMax[2] = vMax.z;
		if (xVolume.Has("turn"))
		{
			const std::vector<Tool_DiscValue> axTurn = xVolume.Array("turn", 4, 4);
			for (size_t i = 0; i < 4; ++i)
				xBox.m_afTurn[i] = axTurn[i].F32();
		}
		xVolume.Finish();
		xPoint.m_axVolumes.push_back(xBox);
	}
	if (!xPoint.m_axVolumes.empty())
		xPoint.m_uFlags |= 0x20000000u;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, W_DiscHandOfZantor::kusSnapPointClassification, Tool_EntityChunkWriter::kuFlagNoClient,
										W_DiscHandOfZantor::SnapPointRecord(xPoint));
}

// A loose crate the hand may pick up (a game physics object, classification 7): its GUID (not 999),
// position and the shape it shows and collides as (by name), a dynamic body of unit mass; the game
// object's flag lets a hand take it.
void Tool_WriteDiscPickableCrate(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	W_DiscHandOfZantor::LooseObject xCrate;
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	const Kelvo_Vector_3 vPosition = rxEntry.Vector3("position");
	xCrate.m_xRecord.m_afPosition[0] = vPosition.x;
	xCrate.m_xRecord.m_afPosition[1] = vPosition.y;
	xCrate.m_xRecord.m_afPosition[2] = vPosition.z;
	xCrate.m_xRecord.m_uFileID = Kelvo_GetHashID(Tool_DiscPlainName(rxEntry.Field("shape"), false).c_str());
	xCrate.m_xRecord.m_uPhysicalObjectFlags = 0x1u;
	xCrate.m_xGame.m_uFlags = W_DiscHandOfZantor::kuCanBePickedUpByHand;
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, W_DiscHandOfZantor::kusPhysicsObjectClassification, 0, W_DiscHandOfZantor::LooseObjectRecord(xCrate));
}

// The hand port (an interactive object, classification 0x8018): its GUID (not 999), position, the shape
// it shows and collides as (by name), an externally controlled body; an active usable object that the
// characters of "characters" (a mask, bit i for Jorv, Tovik, Wenn, Tillow, Halda; all by default) use
// from within "use radius" (1.5 m) of its use origin, "use from" ([0, 0, 0]: the offset from the port,
// where the user walks to), facing any way; "used" names the static message block its
// use fires (event 2), which is how the level starts the hand power. Written as version 2.
void Tool_WriteDiscHandPort(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	typedef Tool_GameObjectWriter G;
	G::Bases xBases;
	const u32 uGuid = Tool_DiscEntityGuid(rxEntry);
	const Kelvo_Vector_3 vPosition = rxEntry.Vector3("position");
	xBases.m_xRecord.m_afPosition[0] = vPosition.x;
	xBases.m_xRecord.m_afPosition[1] = vPosition.y;
	xBases.m_xRecord.m_afPosition[2] = vPosition.z;
	xBases.m_xBlock.m_uType = kuHandExternallyControlled;
	xBases.m_xRecord.m_uFileID = Kelvo_GetHashID(Tool_DiscPlainName(rxEntry.Field("shape"), false).c_str());
	xBases.m_xRecord.m_uPhysicalObjectFlags = 0x1u;
	G::Interactive xPort;
	if (rxEntry.Has("characters"))
		xPort.m_uVandrels = static_cast<u32>(rxEntry.Field("characters").Integer(0, 0x1F));
	xPort.m_fUseRadius = rxEntry.F32("use radius", 1.5f);
	if (!(xPort.m_fUseRadius > 0.0f))
		rxEntry.Field("use radius").Fail("expected a radius above 0");
	xPort.m_fUseAngleTolerance = kfHandAnyHeading;
	if (rxEntry.Has("use from"))
	{
		const Kelvo_Vector_3 vFrom = rxEntry.Vector3("use from");
		xPort.m_afOriginOffset[0] = vFrom.x;
		xPort.m_afOriginOffset[1] = vFrom.y;
		xPort.m_afOriginOffset[2] = vFrom.z;
	}
	xPort.m_xUsable.m_uFlags = kuHandUsableActive;
	if (rxEntry.Has("used"))
		xBases.m_xRecord.m_axEvents.push_back({kusEventUsed, static_cast<u16>(rxEntry.Field("used").Integer(0, 0xFFFE))});
	rxEntry.Finish();
	Tool_EntityChunkWriter::WriteEntity(rxOut, uGuid, kusPortClassification, 0, G::WriteInteractive(2, xPort, xBases));
}
