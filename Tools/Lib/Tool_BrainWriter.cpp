#include "Tools/Lib/Tool_BrainWriter.h"

Tool_BrainWriter::Bytes Tool_BrainWriter::GameBrainRecord(const GameBrain& rxBrain)
{
	const u32 kuOne = 0x3F800000u;
	const u32 auWords[] = {3, 4, rxBrain.m_uBrainFlags, 0, rxBrain.m_uStartGamesceneNode, rxBrain.m_uGuardZone,
						   1, 1, 0, 0, kuOne, 0, 0, kuOne, 0, 0, kuOne, 0};
	Bytes aucOut;
	for (u32 uWord : auWords)
		for (int i = 3; i >= 0; --i)
			aucOut.push_back(u8(uWord >> (8 * i)));
	return aucOut;
}
