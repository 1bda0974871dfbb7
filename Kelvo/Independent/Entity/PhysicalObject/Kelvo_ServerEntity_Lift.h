#pragma once
// A moving platform: a physical object whose externally controlled body travels along a chain of lift
// splines from lift node to lift node, forwards or backwards, stopping at stop nodes or at a node it
// is sent to, testing the way ahead before each move, and carrying what stands on it (its body is a
// rest frame). Designers drive it with messages; its client twin only shows it.
//
// The lift's own block (flags, progress, spline, target node, collision proxy) serves level data and
// saves; the deriving class places the server entity's head and the physical object's record around
// it and passes the physical object's messages on.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicalObject.h"

class Kelvo_ServerNode_LiftNode;
class Kelvo_ServerNode_LiftSpline;

// Message 71: the option mask. Message 82: the node to go to, in the second word.
struct Kelvo_Message_Lift_Options
{
	Kelvo_BE<u32> m_uMask;
};
static_assert(sizeof(Kelvo_Message_Lift_Options) == 4);
struct Kelvo_Message_Lift_GotoNode
{
	Kelvo_BE<u32> m_uUnused;
	Kelvo_BE<u32> m_uNodeGuid;
};
static_assert(sizeof(Kelvo_Message_Lift_GotoNode) == 8);

class Kelvo_ServerEntity_Lift : public virtual Kelvo_ServerEntity_PhysicalObject
{
public:
	static constexpr u16 CLASSIFICATION = 21;

	// m_uLiftFlags, from the most significant bit.
	static constexpr u32 kuFlagActive = 0x80000000u;
	static constexpr u32 kuFlagReversing = 0x40000000u;
	static constexpr u32 kuFlagAutoReverse = 0x20000000u;
	static constexpr u32 kuFlagPauseOnCollide = 0x10000000u;
	static constexpr u32 kuFlagCollideEnv = 0x08000000u;
	static constexpr u32 kuFlagCollideStatic = 0x04000000u;
	static constexpr u32 kuFlagCollideDynamic = 0x02000000u;
	static constexpr u32 kuFlagRunning = 0x01000000u;
	static constexpr u32 kuFlagJustStarted = 0x00800000u;

	static constexpr u16 MSG_ACTIVATE = 3;
	static constexpr u16 MSG_DEACTIVATE = 4;
	static constexpr u16 MSG_START = 68;
	static constexpr u16 MSG_STOP = 69;
	static constexpr u16 MSG_REVERSE = 70;
	static constexpr u16 MSG_SET_OPTIONS = 71;
	static constexpr u16 MSG_GOTO_NODE = 82;

	static constexpr u32 kuBlockVersion = 2;
	static constexpr u32 kuHashSize = 32;

	// The virtual bases are built here only when the lift is the most derived class.
	Kelvo_ServerEntity_Lift();
	~Kelvo_ServerEntity_Lift() override;

	// 3, 4, 68 to 71 and 82 (71 and 82 with a shorter payload change nothing); others answer false.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The lift's block, then its active state applied without a client update. A collision proxy
	// outside 0 to 3 refuses the lift (the stream marked failed, the cursor failed).
	void InitialiseFromChunkBuffer(Kelvo_BE_Cursor& rxCursor) override;
	void ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream) override;
	void WriteToChunkStream(Kelvo_Chunk_Stream& rxStream) const override;
	void Update() override;
	virtual bool IsActive() const { return (m_uLiftFlags & kuFlagActive) != 0; }
	// Message 90 at every request.
	void MakeClientUpdateMessage() override;

	void SetActive(bool bActive, bool bSendMessages);
	void GotoNode(u32 uGuid);
	// The enabled lift spline that continues the track from the spline's target node (forward) or
	// leads into its source node (backward), first in registry order; null for none.
	static const Kelvo_ServerNode_LiftSpline* GetNextSpline(const Kelvo_ServerNode_LiftSpline* pxSpline, bool bForward);
	// One frame of travel on the copies; true when the lift is to stop.
	static bool UpdateLift(u32& ruSpline, f32& rfProgress, bool& rbReverse, bool bAutoReverse, Kelvo_Vector_3& rxPos,
						   Kelvo_Matrix_3x3& rxOri, u32 uGotoNodeGuid, Kelvo_ServerNode_LiftNode** ppxNodeArrivedAt,
						   bool bJustStarted);

	bool HasFlag(u32 uFlag) const { return (m_uLiftFlags & uFlag) != 0; }

	u32 m_uLiftFlags = kuFlagActive;
	f32 m_fProgress = 0.0f;
	u32 m_uSpline = NO_GUID;
	u32 m_uGotoNodeGuid = NO_GUID;

	static Kelvo_Hashed_List<Kelvo_ServerEntity_Lift> s_xList;

private:
	void SetFlag(u32 uFlag, bool bSet) { m_uLiftFlags = bSet ? m_uLiftFlags | uFlag : m_uLiftFlags & ~uFlag; }
	// Whether the body at the new pose meets what the collide options name.
	bool IsWayBlocked(const Kelvo_Vector_3& xPos, const Kelvo_Matrix_3x3& xOri) const;
};
