#pragma once
// A node of a brain's behaviour trees. Every behaviour is one: the managers, the gamescene behaviour
// and the game's behaviours. A brain keeps a stack of roots (m_pxStackChild leads down it); each root
// owns a tree of children through a first-child link and next-sibling links. The driving operations
// (Do...) walk the subtree in fixed orders and call the per-node hooks that subclasses override:
// pausing visits children before their parent, resuming the parent first; both updates run children
// before their parent; debug drawing runs the parent first; messages reach every activated node.
//
// The flags word, from the most significant bit: activated, paused, a deprecated bit (set, never
// read, saved), finished, in error, eleven unused bits, then the 16-bit type. Its record: version 1
// and the whole word; reading it restores the state bits without calling a hook.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Chunk_Stream;
class Kelvo_Message;

class Quor_Behaviour
{
public:
	static constexpr u32 TYPE_GAMESCENE = 5;

	// m_uBehaviourFlags
	static constexpr u32 kuActivateCalled = 0x80000000u;
	static constexpr u32 kuIsPaused = 0x40000000u;
	static constexpr u32 kuDeprecated = 0x20000000u;
	static constexpr u32 kuIsFinished = 0x10000000u;
	static constexpr u32 kuIsInError = 0x08000000u;
	static constexpr u32 kuUnusedBits = 0x07FF0000u;
	static constexpr u32 kuTypeMask = 0x0000FFFFu;

	static constexpr s32 kiRecordVersion = 1;

	// The type in the low 16 bits; a new ID from the brains' counter. The unused bits keep what the
	// storage held (a pool block's last tenant's, say): nothing reads them, but a save carries them.
	explicit Quor_Behaviour(u32 uType);
	virtual ~Quor_Behaviour() = 0;
	Quor_Behaviour(const Quor_Behaviour&) = delete;
	Quor_Behaviour& operator=(const Quor_Behaviour&) = delete;

	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;
	virtual bool HandleMessage(const Kelvo_Message*) { return false; }
	virtual bool Activate() { return true; }
	virtual void Deactivate() {}
	virtual void Pause() {}
	virtual void Unpause() {}
	virtual void PerFrameUpdate(float) {}
	virtual void Update(float) {}
	virtual void RenderDebugInfo() {}

	// Activation of the subtree: nothing for an activated node, a resume for a paused one; a node
	// whose Activate fails stays marked activated with none of its children activated.
	bool DoActivate();
	void DoDeactivate();
	void DoPause();
	void DoUnpause();
	void DoPerFrameUpdate(float fTimeslice);
	void DoUpdate(float fTimeslice);
	void DoRenderDebugInfo();
	// To every activated node of the subtree (every node when bAlwaysHandle, which only a creation
	// message uses); whether any handled it.
	bool DoHandleMessage(const Kelvo_Message* pxMessage, bool bAlwaysHandle);

	void LinkSibling(Quor_Behaviour* pxBehaviour);
	void LinkChild(Quor_Behaviour* pxBehaviour);
	Quor_Behaviour* GetSiblingWithType(u32 uType) const;
	// Under pxStartBehaviour (not itself): its direct children first, then, with bFullTreeSearch,
	// under each child in turn.
	static Quor_Behaviour* GetChildWithType(const Quor_Behaviour* pxStartBehaviour, u32 uBehaviourType,
											bool bFullTreeSearch);
	bool UnlinkSibling(Quor_Behaviour* pxBehaviour);
	// Anywhere under this node; the child keeps its own children.
	bool UnlinkChild(Quor_Behaviour* pxChildBehaviour);
	Quor_Behaviour* UnlinkSiblingWithType(u32 uType);
	static Quor_Behaviour* UnlinkChildWithType(Quor_Behaviour* pxStartBehaviour, u32 uBehaviourType,
											   bool bFullTreeSearch);

	u32 GetType() const { return m_uBehaviourFlags & kuTypeMask; }
	u32 GetID() const { return m_uID; }
	bool IsActivated() const { return HasFlag(kuActivateCalled); }
	bool IsPaused() const { return HasFlag(kuIsPaused); }
	bool IsFinished() const { return HasFlag(kuIsFinished); }
	bool IsInError() const { return HasFlag(kuIsInError); }
	bool HasFlag(u32 uFlag) const { return (m_uBehaviourFlags & uFlag) != 0; }
	void SetFlag(u32 uFlag, bool bSet) { m_uBehaviourFlags = bSet ? m_uBehaviourFlags | uFlag : m_uBehaviourFlags & ~uFlag; }
	void SetFinished(bool bSet) { SetFlag(kuIsFinished, bSet); }
	void SetInError(bool bSet) { SetFlag(kuIsInError, bSet); }

	u32 m_uID;
	u32 m_uBehaviourFlags;
	Quor_Behaviour* m_pxSibling = nullptr;
	Quor_Behaviour* m_pxChild = nullptr;
	Quor_Behaviour* m_pxStackChild = nullptr;

private:
	void DeactivateChildrenAndSelf();
};
