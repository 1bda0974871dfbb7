// "texture": one texture carried inside a chunk file (an RSCF resource of kind 2), registered under its
// "name" or, for a texture the game knows only by its hash, under a name made to have that "hash"; its
// "image" is described as an image source's fields are.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ResourceFile.h"
#include "Tools/DiscBuilder/Tool_DiscChunkKinds.h"
#include "Tools/DiscBuilder/Tool_DiscSource.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_ResourceChunkWriter.h"

void Tool_WriteDiscTexture(Tool_DiscObject& rxEntry, Tool_ChunkWriter& rxOut, Tool_DiscChunkContext&)
{
	if (rxEntry.Has("hash") && rxEntry.Has("name"))
		rxEntry.Value().Fail("expected either name or hash");
	const std::string xName = rxEntry.Has("hash") ? Tool_HierarchyWriter::NameWithHash("t_", rxEntry.U32("hash"))
												  : Tool_DiscPlainName(rxEntry.Field("name"), false);
	Tool_DiscObject xImage = rxEntry.Field("image").Object();
	const std::vector<u8> aucTPL = Tool_MakeDiscImage(xImage);
	rxEntry.Finish();
	// The loader drops the path's first nine characters, the folder the textures were made in.
	Tool_ResourceChunkWriter::WriteResourceFile(rxOut, KELVO_RESOURCEFILE_TEXTURE, 0, ("graphics\\" + xName).c_str(), aucTPL);
}
