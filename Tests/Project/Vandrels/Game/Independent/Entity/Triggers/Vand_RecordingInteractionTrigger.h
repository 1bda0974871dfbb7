#pragma once
// An interaction trigger that notes the interaction of each firing by the engine trigger's poll in a
// shared list, which outlives the trigger. Made with new, it belongs to the entity system like a loaded
// one: the next reset frees it.
#include <vector>

#include "Project/Vandrels/Game/Independent/Entity/Triggers/Vand_ServerEntity_InteractionTrigger.h"

class Vand_RecordingInteractionTrigger : public Vand_ServerEntity_InteractionTrigger
{
public:
	using Vand_ServerEntity_InteractionTrigger::Vand_ServerEntity_InteractionTrigger;

	void OnTrigger() override
	{
		Vand_ServerEntity_InteractionTrigger::OnTrigger();
		s_auFired.push_back(u32(m_eInteraction));
	}

	// Every recording trigger's firings, in order; the tests clear it.
	static inline std::vector<u32> s_auFired;
};
