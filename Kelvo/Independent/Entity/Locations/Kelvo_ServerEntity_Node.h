#pragma once
// The placed locations of a level: points that splines join, that characters walk between and take
// cover at, that lifts stop at. A node is a server entity with no client twin and no update of its
// own; every node of every class is in s_xNodeList, and a class with a registry of its own (lift
// nodes, lift splines) keeps it beside that one. Nodes are level data kept in the in-game save
// through their stream operations.
//
// Every node registry finds an object by GUID the same way (FindLive): GUID 999 finds nothing, and an
// object marked destroyed is passed over while its entry is still in the list.
#include "Kelvo/Independent/ChunkSystem/Kelvo_Entity_ChunkData.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"

class Kelvo_ServerEntity_Node : public Kelvo_Entity_Server
{
public:
	static constexpr u16 CLASSIFICATION = 53;
	static constexpr u32 kuHashSize = 4;

	// m_uNodeFlags, from the most significant bit.
	static constexpr u32 kuFlagActive = 0x80000000u;
	static constexpr u32 kuFlagOccupied = 0x40000000u;
	static constexpr u32 kuMaskSplittingPlane = 0x30000000u;
	static constexpr u32 kuMaskNumberOfSplines = 0x0FF00000u;
	static constexpr u32 kuShiftNumberOfSplines = 20;
	static constexpr u32 kuFlagSmoothOverNode = 0x00080000u;
	static constexpr u32 kuFlagValid = 0x00040000u;
	static constexpr u32 kuNewFlags = kuFlagActive | kuFlagValid;

	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;

	explicit Kelvo_ServerEntity_Node(u32 uGuid);
	~Kelvo_ServerEntity_Node() override;

	// The factory's creator of every node class: the class made with the chunk's GUID, then its
	// record read through the chunk-buffer stream (a read past the body fails it, and the factory
	// refuses the entity).
	template <class Node> static Kelvo_Entity_Server* CreateFromChunkBuffer(Kelvo_Entity_ChunkData& rxData)
	{
		Node* pxNode = new Node(rxData.GetGuid());
		pxNode->ReadFromChunkStream(rxData.Stream());
		return pxNode;
	}
	// The live object of the registry with the GUID: none for 999 or an object marked destroyed.
	template <class T> static T* FindLive(const Kelvo_Hashed_List<T>& rxList, u32 uGuid)
	{
		if (uGuid == NO_GUID)
			return nullptr;
		return rxList.Find(uGuid, [](const T& rx) { return !rx.IsReadyToBeDestroyed(); });
	}
	static Kelvo_ServerEntity_Node* FindNode(u32 uGuid) { return FindLive(s_xNodeList, uGuid); }

	// 3 and 4 switch the node on and off (calling their hook only on a change) and are handled either
	// way; other messages go to the server entity.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool IsFilledFromChunkBuffer() const override { return false; }
	bool CanBeSavedToChunk() const override { return true; }
	// Version 1 (0 read too: no common head): the flags, the position and the spline GUIDs.
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;

	virtual void OnActivation() {}
	virtual void OnDeactivation() {}
	virtual bool IsAvailable() const { return IsNodeActive() && !(m_uNodeFlags & kuFlagOccupied); }

	bool IsNodeActive() const { return (m_uNodeFlags & kuFlagActive) != 0; }
	u32 GetNumberOfSplines() const { return (m_uNodeFlags & kuMaskNumberOfSplines) >> kuShiftNumberOfSplines; }
	const Kelvo_Vector_3& GetPosition() const { return m_xPosition; }

	u32 m_uNodeFlags = kuNewFlags;
	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	u32* m_puSplines = nullptr; // owned; GetNumberOfSplines() GUIDs

	static Kelvo_Hashed_List<Kelvo_ServerEntity_Node> s_xNodeList;

	// Whether a count of rows of the size, read from the stream, fits in its data; marks the stream
	// failed when not (a negative count included).
	static bool Holds(Kelvo_Chunk_Stream& rxStream, s64 iCount, u32 uRowSize);

protected:
	static constexpr s32 kiVersion = 1;

private:
	void FreeSplines();
};
