#pragma once
// The root of every entity: its GUID (shared by the server and client halves; 999 means none), its
// classification (0 while unclassified) and the mark that it is ready to be destroyed, after which
// updates, searches and message delivery pass it over.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Message;

class Kelvo_Entity
{
public:
	static constexpr u16 FLAG_READY_TO_BE_DESTROYED = 0x8000;

	Kelvo_Entity() = default;
	virtual ~Kelvo_Entity() = default;
	Kelvo_Entity(const Kelvo_Entity&) = delete;
	Kelvo_Entity& operator=(const Kelvo_Entity&) = delete;

	virtual void SetAsDestroyed();
	// Message 2 marks the entity destroyed and is handled; every other message is not.
	virtual bool HandleMessage(const Kelvo_Message* pxMsg);
	virtual void Update() {}
	virtual bool AllowOverwriteOnLoad() const { return false; }

	u32 GetGuid() const { return Guid; }
	u16 GetClassification() const { return Classification; }
	bool IsReadyToBeDestroyed() const { return (m_usFlags & FLAG_READY_TO_BE_DESTROYED) != 0; }

protected:
	u32 Guid = 999;
	u16 Classification = 0;
	u16 m_usFlags = 0;
};
