/*
 * Sets the default reverb type and the types of single modules in the reverb handler. The body is
 * checked against the module count before the handler is touched. CheckNumberOfModules has to run
 * before the ConvertIndex calls, and ClearArray ends the conversion on both successful paths.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ModuleReverb.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_BodyBuffer.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/Rendering/Kelvo_ModuleIndex_Conversion.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Kelvo/Independent/Sound/Kelvo_ModuleReverb_System.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_ModuleReverb, KELVO_CHUNK_MODULEREVERB);

bool Kelvo_Chunk_ModuleReverb::Process(int iFileHandle) const
{
	const Kelvo_Chunk_BodyBuffer xBody(iFileHandle, *this, sizeof(*this));
	Kelvo_BE_Cursor xCursor = xBody.GetCursor();
	const s32 iModules = m_iNumberOfModules;
	if (!xBody.IsValid() || iModules < 0 || u64(iModules) * 4 > xBody.GetSize())
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk MRVB refused: the types of its %d modules do not fit its %u bytes",
							iModules, xBody.GetSize());
		return false;
	}
	Kelvo_ModuleReverb_Handler& rxHandler = Kelvo_ModuleReverb_System::s_xHandler;
	if (iModules != 0)
	{
		const s32 iLevelModules = Kelvo_Module_System::s_xHandler.NumberOfModules;
		Kelvo_ModuleIndex_Conversion::CheckNumberOfModules(iModules, iLevelModules);
		// Sized by the level's own count, since the converted indexes refer to the level's modules
		// and not to the file's.
		rxHandler.AllocateModuleData(iLevelModules);
		rxHandler.m_xDefaultReverb.m_iReverbType = m_iDefaultReverb;
		for (s32 i = 0; i < iModules; ++i)
		{
			// Read before the index is tested, so that a dropped module still uses up its word.
			const s32 iType = xCursor.ReadS32();
			const int iModule = Kelvo_ModuleIndex_Conversion::ConvertIndex(i);
			if (iModule >= 0)
				rxHandler.SetModuleReverbType(iModule, iType);
		}
	}
	else
		rxHandler.m_xDefaultReverb.m_iReverbType = m_iDefaultReverb;
	Kelvo_ModuleIndex_Conversion::ClearArray();
	return true;
}
