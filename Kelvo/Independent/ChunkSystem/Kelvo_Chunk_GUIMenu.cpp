/*
 * Checks that the chunk holds a menu page of a version that can be read, then creates the page and
 * lets it read itself from the stream.
 */
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_GUIMenu.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkDispatch.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_LoadLog.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"

KELVO_REGISTER_CHUNK_READER(Kelvo_Chunk_GUIMenu, KELVO_CHUNK_GUIMENU_MENUPAGE);

bool Kelvo_Chunk_GUIMenu::Process(int iFileHandle) const
{
	if (Version > 0)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk UIMP refused: version %d is not 0", s32(Version));
		return false;
	}
	Kelvo_Chunk_File_Stream xStream = Kelvo_Chunk_File_Stream::ForChunkBody(iFileHandle, *this, sizeof(*this));
	u32 uVersion = 0;
	u32 uType = 0;
	// This version is the page's own, apart from the chunk's, which was checked above. Both words
	// are used up here, so the page is given its version as an argument and reads on from after
	// them.
	xStream >> uVersion >> uType;
	if (xStream.HasReadFailed() || uType != KELVO_GUIMENU_TYPE_MENU_PAGE)
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk UIMP skipped: its object is of type %u, not a page", uType);
		return false;
	}
	if (!Kelvo_GUIMenu_Root::CheckVersionNumber(uVersion, uType))
	{
		Kelvo_LogChunkFault(iFileHandle, "chunk UIMP refused: page version %u is past %u", uVersion,
							Kelvo_GUIMenu_Menu_Page::HIGHEST_VERSION);
		return false;
	}
	// Nothing here keeps or frees the page, and pxPage must not be used once the read returns.
	Kelvo_GUIMenu_Menu_Page* pxPage = new Kelvo_GUIMenu_Menu_Page();
	// The page may be deleted as its record ends (a listed page of its name kept instead).
	pxPage->ReadFromChunkStream(xStream, nullptr, uVersion);
	return true;
}
