#pragma once
// Installs a game chunk parser in the loader for a test's length, putting back the one it replaced.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"

class Test_ScopedParser
{
public:
	explicit Test_ScopedParser(Kelvo_ProjectSpecificChunkParser pfnParser)
		: m_pfnPrevious(Kelvo_ChunkLoading_System::GetProjectSpecificChunkParser())
	{
		SetProjectSpecificChunkParser(pfnParser);
	}
	~Test_ScopedParser() { SetProjectSpecificChunkParser(m_pfnPrevious); }
	Test_ScopedParser(const Test_ScopedParser&) = delete;
	Test_ScopedParser& operator=(const Test_ScopedParser&) = delete;

private:
	Kelvo_ProjectSpecificChunkParser m_pfnPrevious;
};
