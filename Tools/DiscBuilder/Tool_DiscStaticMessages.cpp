#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_GameObjectWriter.h"
#include "Tools/Lib/Tool_StaticMessageChunkWriter.h"

namespace
{
// A projectile's launch as the payload of its creation message: "type" (the kind, 0 to 28), "target"
// (a GUID, 999 none), "position", "direction" (not of length 0, made unit length), "speed" and "power".
std::vector<u8> ReadLaunch(Tool_DiscObject xLaunch)
{
	Tool_GameObjectWriter::Launch x;
	x.m_uType = static_cast<u32>(xLaunch.Field("type").Integer(0, 28));
	x.m_uTarget = xLaunch.U32("target", 999);
	const Kelvo_Vector_3 vPosition = xLaunch.Vector3("position");
	const Tool_DiscValue xDirection = xLaunch.Field("direction");
	const Kelvo_Vector_3 vDirection = xDirection.Vector3();
	const f32 fLength = std::sqrt(vDirection.x * vDirection.x + vDirection.y * vDirection.y + vDirection.z * vDirection.z);
	if (!(fLength > 1e-6f))
		xDirection.Fail("expected a direction of some length");
	const f32 afPosition[3] = {vPosition.x, vPosition.y, vPosition.z};
	const f32 afDirection[3] = {vDirection.x / fLength, vDirection.y / fLength, vDirection.z / fLength};
	std::copy(afPosition, afPosition + 3, x.m_afPosition);
	std::copy(afDirection, afDirection + 3, x.m_afDirection);
	x.m_fSpeed = xLaunch.F32("speed");
	x.m_fPower = xLaunch.F32("power", 1.0f);
	xLaunch.Finish();
	return Tool_GameObjectWriter::WriteLaunch(x);
}
} // namespace

// One message: its ID, the GUID it goes to, and its delay, probability and payload: bytes, or a
// projectile's launch.
Tool_StaticMessageChunkWriter::Message Tool_ReadDiscStaticMessage(Tool_DiscObject xMessage)
{
	Tool_StaticMessageChunkWriter::Message xOut;
	xOut.m_usMsgID = xMessage.Field("message").U16();
	xOut.m_uSendTo = xMessage.U32("to");
	xOut.m_fDelay = xMessage.F32("delay", 0.0f);
	xOut.m_fProbability = xMessage.F32("probability", 1.0f);
	if (xMessage.Has("launch"))
	{
		if (xMessage.Has("data"))
			xMessage.Field("data").Fail("expected only one of \"data\" and \"launch\"");
		xOut.m_aucData = ReadLaunch(xMessage.Field("launch").Object());
	}
	const std::vector<Tool_DiscValue> axData = xMessage.Array("data", 0, 0xFFFF);
	for (const Tool_DiscValue& rxByte : axData)
		xOut.m_aucData.push_back(rxByte.U8());
	xMessage.Finish();
	return xOut;
}

// The level's static message blocks (SMSG, format 6, the entity set unless given): each block a list of
// messages that level logic sends together, by the block's index.
void Tool_WriteDiscStaticMessages(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	const s32 iSet = rxEntry.S32("set", 0);
	std::vector<Tool_StaticMessageChunkWriter::Block> axBlocks;
	for (const Tool_DiscValue& rxBlock : rxEntry.Field("blocks").Array(1, 0xFFFF))
	{
		Tool_StaticMessageChunkWriter::Block axMessages;
		for (const Tool_DiscValue& rxMessage : rxBlock.Array(0, 255))
			axMessages.push_back(Tool_ReadDiscStaticMessage(rxMessage.Object()));
		axBlocks.push_back(axMessages);
	}
	rxEntry.Finish();
	Tool_StaticMessageChunkWriter::Write(rxOut, 6, true, false, iSet, axBlocks);
}
