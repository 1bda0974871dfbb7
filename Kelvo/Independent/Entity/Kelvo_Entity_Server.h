#pragma once
// The base of every server entity (game logic). Its constructor files it, in this order, in the
// registry of all server entities (by GUID and by classification), in the periodic client-update list
// in mode always and in the updateable list, whose entities the entity system updates every frame.
//
// Every server entity has an event table read from its level data: rows of (event, static message
// block), of which SendMessagesForEvent fires the matching ones. Its chunk data begins with the common
// head, big-endian: a version word (written 0, skipped on reading), the event count n and n rows of
// u16 event, u16 block (0xFFFF: none); the derived class's own data follows. The chunk operations
// read that data through a bounded cursor: a read past the end fails the cursor, and the chunk's owner
// (the factory, the save loader) refuses the entity.
//
// Message 2 destroys the entity and tells its client twins to die.
#include "Kelvo/Independent/Core/Kelvo_Classified_List.h"
#include "Kelvo/Independent/Core/Kelvo_Combined_List.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity.h"

class Kelvo_BE_Cursor;
class Kelvo_Chunk_Stream;

// One row of a server entity's event table.
struct Kelvo_EventAndMessage
{
	u16 m_usEventID;
	u16 m_usMessageBlockID; // 0xFFFF: none
};

class Kelvo_Entity_Server : public Kelvo_Entity
{
public:
	static constexpr u32 HASH_SIZE = 32;
	static constexpr u16 NO_MESSAGE_BLOCK = 0xFFFF;
	// The common head without its rows: the version word and the count.
	static constexpr u32 HEAD_SIZE = 8;
	static constexpr u32 EVENT_ROW_SIZE = 4;

	// A GUID of 999 takes the next game-created GUID. Classes holding this as a virtual base (the
	// physical objects) build it so unless their most derived class names a GUID.
	explicit Kelvo_Entity_Server(u32 uGuid = NO_GUID);
	~Kelvo_Entity_Server() override;

	// Message 2 destroys this entity and its client twins; other messages are not handled here.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;

	virtual void PostLoadInitialise() {}
	// True: an in-game save stores the chunk-buffer form; false: the stream form.
	virtual bool IsFilledFromChunkBuffer() const { return true; }
	virtual bool CanBeSavedToChunk() const { return false; }
	// The bytes FillInChunkBuffer writes: the common head here.
	virtual u32 GetChunkBufferSize();
	// Writes the data at the cursor and moves it past them.
	virtual void FillInChunkBuffer(char*& rpcCursor);
	virtual void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor);
	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;
	// True: the saved chunk makes no client entity.
	virtual bool IsChunkBufferServerOnly() const { return false; }
	virtual bool GetCanBeQuicksaved() const { return true; }
	virtual bool IsDestroyedOnQuickload() const { return true; }
	// A class with a client twin builds and sends its client-update message here.
	virtual void MakeClientUpdateMessage() {}

	// The periodic client-update list: mode always (true) or a burst (false); off the list; a burst;
	// the mode (-1 when not listed).
	void SetAlwaysUpdateClient(bool bAlways);
	void SetNeverUpdateClient();
	void RequestClientUpdate();
	int GetClientUpdateMode() const;

	// True takes the entity off the updateable list (only marking its node during a walk); false puts
	// it back unless a live node of its GUID is there already.
	void SetNeverUpdates(bool bNever);
	// Marks this entity destroyed and sends its client twins one guaranteed message 2.
	void SetThisAndClientsAsDestroyed();
	// Sends the static message block of every row of the event, in table order.
	void SendMessagesForEvent(int iEvent);

	// The event count and its rows (no version word); a non-zero count replaces the table.
	void ReadEventsFromChunkBuffer(Kelvo_BE_Cursor& rxCursor);
	// Step over a common head.
	static void SkipDataInChunkBuffer(Kelvo_BE_Cursor& rxCursor);
	static void SkipDataInChunkStream(Kelvo_Chunk_Stream& rxStream);

	s32 GetNumberOfEvents() const { return m_iNumberOfEvents; }
	const Kelvo_EventAndMessage* GetEvents() const { return m_pxEvents; }

	static Kelvo_Combined_List<Kelvo_Entity_Server> s_xList;
	static Kelvo_Classified_List<Kelvo_Entity_Server> s_xUpdateableList;

protected:
	s32 m_iNumberOfEvents = 0;
	Kelvo_EventAndMessage* m_pxEvents = nullptr; // heap-owned; null when empty

private:
	// The count, and a new table of the rows (big-endian at pucRows) when the count is not 0.
	void ReplaceEvents(u32 uCount, const u8* pucRows);
};
