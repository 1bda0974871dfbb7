/*
 * Wraps engine guard-zone and guard-point records in the game's own data: a version word in front
 * where the version calls for one, and the game's fields behind. The engine bytes come ready-made
 * from the other writers and are appended unchanged.
 */
#include "Tools/Lib/Tool_GuardZoneWriter.h"

#include <cstring>

namespace
{
typedef Tool_GuardZoneWriter::Bytes Bytes;

// Most significant byte first, whatever the host's order: 1002 becomes 00 00 03 EA.
void Word(Bytes& raucOut, u32 uValue)
{
	for (int i = 3; i >= 0; --i)
		raucOut.push_back(u8(uValue >> (8 * i)));
}
// Copies the bits instead of converting the value, so 3.0f becomes 40 40 00 00.
void Float(Bytes& raucOut, f32 fValue)
{
	u32 uBits;
	std::memcpy(&uBits, &fValue, sizeof(uBits));
	Word(raucOut, uBits);
}
void Append(Bytes& raucOut, const Bytes& aucMore) { raucOut.insert(raucOut.end(), aucMore.begin(), aucMore.end()); }
} // namespace

Bytes Tool_GuardZoneWriter::GuardZoneRecord(const GuardZone& rxZone)
{
	Bytes aucOut;
	if (rxZone.m_uVersion >= 1000)
		Word(aucOut, rxZone.m_uVersion);
	Append(aucOut, Tool_GamesceneWriter::GuardZoneRecord(rxZone.m_xZone));
	// Versions above 1002 get their word and the engine record but none of these fields.
	if (rxZone.m_uVersion == 1001 || rxZone.m_uVersion == 1002)
		Word(aucOut, rxZone.m_uFlags);
	if (rxZone.m_uVersion == 1002)
	{
		Float(aucOut, rxZone.m_fMinWaitTime);
		Float(aucOut, rxZone.m_fMaxWaitTime);
	}
	return aucOut;
}

Bytes Tool_GuardZoneWriter::GuardPointRecord(const GuardPoint& rxPoint)
{
	Bytes aucOut;
	if (rxPoint.m_uVersion >= 1000)
		Word(aucOut, rxPoint.m_uVersion);
	Append(aucOut, Tool_NodeWriter::OrientedNodeRecord(0, rxPoint.m_xNode, rxPoint.m_afAngles));
	if (rxPoint.m_uVersion == 1000)
	{
		Word(aucOut, u32(rxPoint.m_iLinks));
		for (u32 uGuid : rxPoint.m_auLinks)
			Word(aucOut, uGuid);
	}
	return aucOut;
}
