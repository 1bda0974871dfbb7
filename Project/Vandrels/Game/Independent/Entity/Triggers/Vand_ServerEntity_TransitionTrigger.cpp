/*
 * Turns one message into a change of level. HandleMessage lets only that message through to
 * ChangeLevel, which checks the name, stores it as pending, saves, and then requests the
 * transition state, in that order. The name is read from the record unchecked, so the check before
 * its use is what keeps a bad name out of the settings. IsTriggered is constantly false, so the
 * change is started by a message and not by the trigger's own test.
 */
#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_TransitionTrigger.h"

#include <cstring>
#include <initializer_list>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_ChunkBuffer_Stream.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_LoadRefusal.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_TransitionData.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_LoadAndSave.h"

namespace
{
Kelvo_Entity_Server* CreateTransitionTrigger(Kelvo_Entity_ChunkData& rxData)
{
	return Vand_ServerEntity_TransitionTrigger::CreateFromChunkBuffer(rxData);
}
} // namespace
KELVO_REGISTER_ENTITY_CREATOR(Kelvo_Chunk_Entity::s_xProjectServerCreators, Vand_ServerEntity_TransitionTrigger::CLASSIFICATION,
							  CreateTransitionTrigger);

Vand_ServerEntity_TransitionTrigger::Vand_ServerEntity_TransitionTrigger(u32 uGuid) : Kelvo_ServerEntity_Trigger(uGuid), m_xLevelName("")
{
	Classification = CLASSIFICATION;
}

Kelvo_Entity_Server* Vand_ServerEntity_TransitionTrigger::CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
{
	auto* pxTrigger = new Vand_ServerEntity_TransitionTrigger(rxData.GetGuid());
	pxTrigger->InitialiseFromChunkBuffer(rxData.Cursor());
	pxTrigger->SetNeverUpdates(true);
	pxTrigger->SetNeverUpdateClient();
	return pxTrigger;
}

void Vand_ServerEntity_TransitionTrigger::InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor)
{
	Kelvo_Chunk_ChunkBuffer_Stream xStream(rxCursor);
	ReadFromChunkStream(xStream);
	if (xStream.HasReadFailed())
		rxCursor.Fail();
}

void Vand_ServerEntity_TransitionTrigger::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream)
{
	u32 uVersion = 0;
	// The value goes unused, but the word must be read to bring the stream to the engine trigger's
	// part.
	rxStream >> uVersion;
	Kelvo_ServerEntity_Trigger::ReadFromChunkStream(rxStream);
	rxStream.ReadString(&m_xLevelName);
}

void Vand_ServerEntity_TransitionTrigger::WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const
{
	rxStream << kuVersion;
	Kelvo_ServerEntity_Trigger::WriteToChunkStream(rxStream);
	rxStream << m_xLevelName;
}

bool Vand_ServerEntity_TransitionTrigger::IsPlainLevelName(const char* szName)
{
	const size_t uLength = std::strlen(szName);
	// A name of 64 characters passes and one of 65 does not. Two dots together are refused
	// anywhere, so "a..b" fails while "a.b" passes.
	if (uLength > kuMaxLevelNameLength || std::strstr(szName, ".."))
		return false;
	for (size_t i = 0; i < uLength; ++i)
	{
		// Where char is signed, a byte of 0x80 or more would be negative and fall under the 0x20
		// test; as unsigned it passes.
		const unsigned char ucChar = static_cast<unsigned char>(szName[i]);
		if (ucChar < 0x20 || ucChar == 0x7F || ucChar == '/' || ucChar == '\\' || ucChar == ':')
			return false;
	}
	return true;
}

// Works whether or not the trigger is active: the message is the level's way out.
bool Vand_ServerEntity_TransitionTrigger::HandleMessage(const Kelvo_Message* pxMsg)
{
	// Other messages end here and are not handed on to the base class.
	if (!pxMsg || pxMsg->GetMsgID() != MSG_TRIGGER)
		return false;
	return ChangeLevel();
}

bool Vand_ServerEntity_TransitionTrigger::ChangeLevel()
{
	// The name check runs strlen and strstr, which need a real string, so a null buffer is
	// replaced first.
	const char* szName = m_xLevelName.Buffer ? m_xLevelName.Buffer : "";
	// Refusing here comes before any change: the pending name, the saves and the game state stay
	// as they were.
	if (!IsPlainLevelName(szName))
	{
		Kelvo_LoadRefusal::Log("Transition trigger %u: the level name is not a plain level name; no transition\n", GetGuid());
		return false;
	}
	Vand_Settings::SetPendingLevelName(szName);
	// An ordinary level leaves inside this block and keeps the players' respawn points.
	if (!Kelvo_StringUtil::StartsWith(szName, "wm", true))
	{
		Vand_Settings::s_xTransitionData.SaveData();
		Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
		return true;
	}
	// A mini-game level: the players start it afresh rather than at the respawn points they reached.
	for (u32 uGuid : {kuFirstPlayerGuid, kuSecondPlayerGuid})
		if (Vand_ServerEntity_Player* pxPlayer = Vand_ServerEntity_Player::s_xList.Find(uGuid))
			pxPlayer->m_uRespawnGuid = NO_GUID;
	// Saving comes after the loop above, so whatever it takes from the players is taken with their
	// respawn points already cleared.
	Vand_LoadAndSave::DoSave(true, true);
	Vand_Core::RequestState(VAND_GAMESTATE_TRANSITION);
	return true;
}
