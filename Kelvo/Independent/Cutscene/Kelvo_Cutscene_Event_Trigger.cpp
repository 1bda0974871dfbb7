#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event_Trigger.h"

#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene.h"
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Actor.h"
#include "Kelvo/Independent/Entity/Kelvo_StaticMessage_System.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"

void Kelvo_Cutscene_Event_Trigger::Trigger(Kelvo_Cutscene* pxCutscene)
{
	if (m_sMessageBlock != kusNoMessageBlock && Kelvo_Network::s_pfnProject_ServerMessageHandler &&
		!pxCutscene->m_bSkipMessagesAfterLoad)
		Kelvo_StaticMessage_System::s_xHandler.SendMessages(m_sMessageBlock, Kelvo_Cutscene_Actor::kuNoGuid, 0.0f);
	MarkTriggered();
}

void Kelvo_Cutscene_Event_Trigger::PreDestructionCleanup(Kelvo_Cutscene*)
{
	Kelvo_StaticMessage_System::s_xHandler.DeleteMessageBlock(m_sMessageBlock);
	m_sMessageBlock = kusNoMessageBlock;
}
