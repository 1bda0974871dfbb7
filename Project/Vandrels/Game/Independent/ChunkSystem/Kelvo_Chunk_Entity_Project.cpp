// The game's entity factory tables, consulted before the engine's: the game's own classifications
// (0x8001 and up) and the engine classifications it takes over with classes of its own (7, 9, 17, 20,
// 21, 22, 51, 54 and 57 on the server; 33 and 51 on the client). Rows are filled where each game class
// is defined; a classification the game has a creator for never reaches the engine's table.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"

Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ServerCreator> Kelvo_Chunk_Entity::s_xProjectServerCreators;
Kelvo_Entity_CreatorTable<Kelvo_Chunk_Entity::ClientCreator> Kelvo_Chunk_Entity::s_xProjectClientCreators;

namespace
{
// The game's particle-effect client is made with no GUID of its own.
constexpr u16 CLASSIFICATION_PFX_EFFECT = 33;
} // namespace

bool Kelvo_Chunk_Entity::Project_Process(Kelvo_Entity_ChunkData& rxData) const
{
	ServerCreator pfnCreate = s_xProjectServerCreators.Get(Classification);
	if (!pfnCreate)
		return false;
	rxData.SetCreated(pfnCreate(rxData));
	return true;
}

bool Kelvo_Chunk_Entity::Project_ProcessClientEntities(Kelvo_Entity_ChunkData& rxData) const
{
	ClientCreator pfnCreate = s_xProjectClientCreators.Get(Classification);
	if (!pfnCreate)
		return false;
	if (Classification == CLASSIFICATION_PFX_EFFECT)
		Kelvo_Entity_System::NextClientGuid = Guid;
	rxData.SetCreated(pfnCreate(rxData));
	return true;
}
