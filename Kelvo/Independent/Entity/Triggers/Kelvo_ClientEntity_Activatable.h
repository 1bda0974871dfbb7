#pragma once
// The client counterpart of the activatable: an active flag that messages 3 and 4 switch, and
// messages 5, 10 and 2 that reach the operations of a derived class. It reads the server's
// activatable head: the version, from version 3 the common head (skipped), then the active word, for
// every version (there is no version-1 case on the client).
#include "Kelvo/Independent/Entity/Kelvo_Entity_Client.h"

class Kelvo_BE_Cursor;
class Kelvo_Chunk_Stream;

class Kelvo_ClientEntity_Activatable : public Kelvo_Entity_Client
{
public:
	// Inactive.
	explicit Kelvo_ClientEntity_Activatable(u32 uGuid);
	Kelvo_ClientEntity_Activatable(u32 uGuid, Kelvo_BE_Cursor& rxCursor);

	// The version, the common head skipped from version 3, the active word; no operation is called.
	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	// As on the server, without the updateable list.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	virtual void OnActivation() {}
	virtual void OnDeactivation() {}
	virtual void OnTrigger() {}
	virtual void OnUnTrigger() {}
	virtual void OnDestruction() { SetAsDestroyed(); }

	bool IsActive() const { return m_bActive; }
	// Switches the entity on or off for another entity that claims it (the hand power its camera
	// volume), without the activation handlers.
	void SetActive(bool bActive) { m_bActive = bActive; }

protected:
	bool m_bActive = false;
};
