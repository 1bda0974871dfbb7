/*
 * Lists the whole record as words, then turns them into bytes, highest first.
 */
#include "Tools/Lib/Tool_BrainWriter.h"

Tool_BrainWriter::Bytes Tool_BrainWriter::GameBrainRecord(const GameBrain& rxBrain)
{
	// The bits of 1.0f, since the list holds only integers.
	const u32 kuOne = 0x3F800000u;
	std::vector<u32> auWords = {3, 4, rxBrain.m_uBrainFlags, u32(rxBrain.m_axRoots.size())};
	for (const Root& rxRoot : rxBrain.m_axRoots)
		auWords.insert(auWords.end(), {rxRoot.m_uType, 1, rxRoot.m_uBehaviourFlags});
	// These 14 words close the record: without roots it is 18 words, 72 bytes, and each root adds
	// 12 bytes.
	auWords.insert(auWords.end(), {rxBrain.m_uStartGamesceneNode, rxBrain.m_uGuardZone, 1, 1, 0, 0, kuOne, 0, 0, kuOne, 0, 0,
								   kuOne, 0});
	Bytes aucOut;
	for (u32 uWord : auWords)
		for (int i = 3; i >= 0; --i)
			aucOut.push_back(u8(uWord >> (8 * i)));
	return aucOut;
}
