#pragma once
// Switches one attachment of the target hierarchy actor by its id: on (id 6), off (7) or off and on
// again (11, a restart: an active attachment starts anew, an inactive one is only switched on).
#include "Kelvo/Independent/Cutscene/Kelvo_Cutscene_Event.h"


class Kelvo_Cutscene_Event_Attachment : public Kelvo_Cutscene_Event
{
public:
	// The commands of an attachment-control entry.
	enum
	{
		COMMAND_ACTIVATE = 1,
		COMMAND_DEACTIVATE = 2,
		COMMAND_RESTART = 3,
	};

	Kelvo_Cutscene_Event_Attachment(Kelvo_Cutscene* pxCutscene, int iType) : Kelvo_Cutscene_Event(pxCutscene, iType) {}

	// Applies one command to the attachment of the id of the actor, when it is a hierarchy actor;
	// other commands do nothing.
	static void ApplyCommand(Kelvo_Cutscene_Actor* pxActor, u32 uAttachmentID, u32 uCommand);

	void Trigger(Kelvo_Cutscene* pxCutscene) override;

	u32 m_uAttachmentID = 0;

protected:
	u32 PayloadSize() override;
	bool LoadPayload(int iVersion, Kelvo_Cutscene_ChunkReader& rxIn) override;
	void WritePayload(Kelvo_Cutscene_ChunkWriter& rxOut) const override;
};
