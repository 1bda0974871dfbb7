#pragma once
// The AI framework's brain: what one non-player character thinks with. It keeps a stack of root
// behaviours of which only the top one runs; pushing pauses the old top and popping a finished or
// failed one resumes the root below. It registers its behaviour update (every 0.1 s) with the AI
// system's behaviour scheduler, and messages that reach it while its top behaviour updates are
// copied into a queue and handled, oldest first, once the update is over, so that the stack never
// changes under a running update. The factory that makes behaviours by type is the game brain's.
//
// The flags word, from the most significant bit: updating behaviours, paused, active, callbacks
// registered. Its record: version 4, the flags word, the number of roots, then for each root from the
// top its type and its own record; versions 1 to 3 are read too.
#include "Kelvo/Independent/Core/Kelvo_List.h"
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Blueprint;
class Kelvo_Chunk_Stream;
class Kelvo_Message;
class Quor_Behaviour;

class Quor_Brain
{
public:
	// m_uBrainFlags
	static constexpr u32 kuUpdatingBehaviours = 0x80000000u;
	static constexpr u32 kuPaused = 0x40000000u;
	static constexpr u32 kuActive = 0x20000000u;
	static constexpr u32 kuCallbacksRegistered = 0x10000000u;

	static constexpr s32 kiRecordVersion = 4;
	static constexpr f32 kfBehaviourUpdatePeriod = 0.1f;

	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_MANAGER = 41;
	static constexpr u16 MSG_PAUSE = 42;
	static constexpr u16 MSG_GAMESCENE_PATHFIND_TARGET = 58;
	static constexpr u16 MSG_GAMESCENE_TELEPORT_TO_NODE = 62;
	static constexpr u16 MSG_GAMESCENE_ATTRACTOR_PULSE = 63;
	static constexpr u16 MSG_GAMESCENE_GO_TO_NODE = 79;

	// Joins the head of the AI system's brain list.
	explicit Quor_Brain(u32 uOwnerGuid);
	// Leaves the list and releases every queued message. The owner shuts the brain down first.
	virtual ~Quor_Brain();
	Quor_Brain(const Quor_Brain&) = delete;
	Quor_Brain& operator=(const Quor_Brain&) = delete;

	virtual void Initialise();
	virtual void PostLoadInitialise() {}
	virtual void Shutdown();
	// Once a frame: the top behaviour's per-frame update, then the queue.
	virtual void DoPerFrameUpdate(float fTimeslice);
	virtual void DoRenderDebugInfo();
	virtual void InitialiseFromBlueprint(const Kelvo_Blueprint&) {}
	// A root whose type cannot be made fails the stream (its record has no length, so nothing after it
	// could be read): the roots made so far are destroyed.
	virtual void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream);
	virtual void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const;
	virtual float EvaluateBehaviour(unsigned int) { return 0.0f; }
	// The factory: a behaviour of the type, neither activated nor linked, having read the creation
	// message when one is given; null for an unknown type or an exhausted pool.
	virtual Quor_Behaviour* CreateBehaviour(unsigned int uType, const Kelvo_Message* pxMessage) = 0;
	// Destroys without deactivating or unlinking (the caller does that first) and nulls the pointer.
	virtual void DestroyBehaviour(Quor_Behaviour*& rpxBehaviour) = 0;
	virtual void RegisterCallbacks();
	virtual void UnregisterCallbacks();
	virtual bool HandleMessage(const Kelvo_Message* pxMessage);
	// The scheduled update: the top's update, one pop of a finished or failed top, then the queue.
	virtual void UpdateBehaviours(float fTimeslice);

	// Every message to the brain comes in here: queued while the behaviours update, else handled.
	void DoHandleMessage(const Kelvo_Message* pxMessage);
	// Pauses the old top and activates the new one; a failed activation deactivates it, resumes the
	// old top and leaves the behaviour to the caller. False for null.
	bool PushBehaviour(Quor_Behaviour* pxBehaviour);
	void DestroyAllBehaviours();
	void DoBehaviourUpdate(float fTimeslice) { UpdateBehaviours(fTimeslice); }
	u32 GetOwnerGuid() const { return m_uOwnerGuid; }
	// The block size the framework's own behaviours need of the behaviour pool.
	static u32 GetLargestCoreBehaviourSize();

	bool HasFlag(u32 uFlag) const { return (m_uBrainFlags & uFlag) != 0; }
	void SetFlag(u32 uFlag, bool bSet) { m_uBrainFlags = bSet ? m_uBrainFlags | uFlag : m_uBrainFlags & ~uFlag; }
	bool IsActive() const { return HasFlag(kuActive); }
	bool IsPaused() const { return HasFlag(kuPaused); }
	int GetNumQueuedMessages() const { return m_xMessageQueue.GetNumEntries(); }

	static u32 s_uCurrentBehaviourID;

	u32 m_uOwnerGuid;
	s32 m_iBehaviourUpdateHandle = -1;
	Quor_Behaviour* m_pxFirstBehaviour = nullptr;
	u32 m_uBrainFlags = 0;
	Kelvo_List<Kelvo_Message> m_xMessageQueue;

protected:
	// Deactivates the top, resumes the root below and destroys the top; nothing on an empty stack.
	void PopBehaviour();
	// The top's tree handles the message; whether any activated node of it did.
	bool PassToBehaviours(const Kelvo_Message* pxMessage);
	// Handles the queued copies, oldest first, releasing each.
	void DeliverQueue();

private:
	bool HandlePause(const Kelvo_Message* pxMessage);
	bool HandleManager(const Kelvo_Message* pxMessage);
	bool HandleGamescene(const Kelvo_Message* pxMessage);
	void DestroyRestoredRoots();
	bool ReadRoots(Kelvo_Chunk_Stream& rxStream, s32 iVersion, s32 iCount);
	// Makes a root of the type and appends it below the lowest root; null when it cannot be made.
	Quor_Behaviour* AppendRoot(u32 uType);
};
