#pragma once
// Installs a game chunk parser (and its in-place form, when given) in the loader for a test's length,
// putting back the ones it replaced.
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"

class Test_ScopedParser
{
public:
	explicit Test_ScopedParser(Kelvo_ProjectSpecificChunkParser pfnParser,
							   Kelvo_ProjectSpecificInPlaceChunkParser pfnInPlaceParser = nullptr)
		: m_pfnPrevious(Kelvo_ChunkLoading_System::GetProjectSpecificChunkParser()),
		  m_pfnPreviousInPlace(Kelvo_ChunkLoading_System::GetProjectSpecificInPlaceChunkParser())
	{
		SetProjectSpecificChunkParser(pfnParser, pfnInPlaceParser);
	}
	~Test_ScopedParser() { SetProjectSpecificChunkParser(m_pfnPrevious, m_pfnPreviousInPlace); }
	Test_ScopedParser(const Test_ScopedParser&) = delete;
	Test_ScopedParser& operator=(const Test_ScopedParser&) = delete;

private:
	Kelvo_ProjectSpecificChunkParser m_pfnPrevious;
	Kelvo_ProjectSpecificInPlaceChunkParser m_pfnPreviousInPlace;
};
