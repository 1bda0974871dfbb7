/*
 * Saves and restores the upgrade state held in the static members of Vand_PlayerUpgrades, as five
 * words without padding. Reading goes through a local array, so a short body cannot leave new
 * flags beside old levels.
 */
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_PlayerUpgrades.h"

#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_ChunkLoading_System.h"
#include "Project/Vandrels/Game/Independent/ChunkSystem/Vand_Chunk_SaveFields.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"

using namespace Vand_Chunk_SaveFields;

void Vand_Chunk_PlayerUpgrades::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	rxStream.WriteChunk_Start(VAND_CHUNK_PLAYERUPGRADES, kiVersion, 0);
	rxStream << Vand_PlayerUpgrades::m_xFlags.m_uAllFlags << Vand_PlayerUpgrades::m_uHaldaMobLevel
			 << Vand_PlayerUpgrades::m_uJorvSlingshotLevel << Vand_PlayerUpgrades::m_uJorvGlideLevel
			 << Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel;
	rxStream.WriteChunk_End();
}

bool Vand_Chunk_PlayerUpgrades::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	if (Version != kiVersion)
		return Refuse(rxStream, *this, "this game reads version 1");
	u32 auWords[5] = {};
	// A single check after the loop covers all five words, since none of them is used before it.
	for (u32& ru : auWords)
		rxStream >> ru;
	if (rxStream.HasReadFailed())
		return Refuse(rxStream, *this, "its body is cut short");
	// The indices follow the order of the writer's << chain; an upgrade added or moved there must
	// be matched here.
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = auWords[0];
	Vand_PlayerUpgrades::m_uHaldaMobLevel = auWords[1];
	Vand_PlayerUpgrades::m_uJorvSlingshotLevel = auWords[2];
	Vand_PlayerUpgrades::m_uJorvGlideLevel = auWords[3];
	Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = auWords[4];
	return true;
}
