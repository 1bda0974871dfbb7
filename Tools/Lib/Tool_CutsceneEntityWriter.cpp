/*
 * Builds one controller's record in a local writer and returns its bytes; the version gates the
 * fields, and events are ignored before version 7.
 */
#include "Tools/Lib/Tool_CutsceneEntityWriter.h"

Tool_CutsceneEntityWriter::Bytes Tool_CutsceneEntityWriter::ControllerRecord(const Controller& rxController)
{
	Tool_ChunkWriter xOut;
	const u32 v = rxController.m_uVersion;
	xOut.U32(v);
	if (v >= 7)
		Tool_EntityChunkWriter::WriteServerHead(xOut, rxController.m_axEvents);
	xOut.String(rxController.m_szName);
	if (v >= 1)
		xOut.U32(rxController.m_uStateFlags);
	if (v >= 4)
		xOut.F32(rxController.m_fTimer);
	if (v >= 5)
		xOut.U32(rxController.m_uEnabledEvents);
	return xOut.Body();
}
